// SPDX-License-Identifier: MIT
// F12's pictures: the frame on the screen, at the back buffer's own size,
// saved as the next tarvisk-NNNN.png of the working folder. The frame is
// copied at once (the next one is drawn into the same buffer) and encoded
// and written on a thread of its own, so that no frame waits for the file.
// Each picture gets one line on stderr: the file's name, or why it could
// not be written.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend.h"

namespace platform {

class ScreenshotWriter {
public:
    ScreenshotWriter() = default;
    ~ScreenshotWriter() { Finish(); }
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Takes a copy of `shown` (whole rows: no clearedRows) to be written.
    void Save(const FrameImage& shown);
    // Returns once every picture asked for is written or has failed.
    void Finish();

private:
    struct Picture {
        std::vector<unsigned char> pixels;
        int width = 0, height = 0, pitch = 0;
        D3DFORMAT format = D3DFMT_UNKNOWN;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Picture> waiting_;
    bool finishing_ = false;
    std::thread thread_;
};

// The PNG file's bytes for a picture in a back-buffer format; empty when it
// cannot be made (a format without pixels, no memory).
std::vector<unsigned char> EncodePng(const FrameImage& frame);

// The prefix and suffix of the pictures' names.
inline constexpr char kScreenshotPrefix[] = "tarvisk-";
inline constexpr char kScreenshotSuffix[] = ".png";

}  // namespace platform
