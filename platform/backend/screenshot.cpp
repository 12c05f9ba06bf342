// SPDX-License-Identifier: MIT
#include "platform/backend/screenshot.h"

#include <stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "platform/backend/frame_convert.h"
#include "platform/backend/numbered_file.h"

namespace platform {
namespace {

// Pictures waiting beyond this many are refused: each holds a frame.
constexpr size_t kMostWaiting = 8;

void AppendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* first = static_cast<const unsigned char*>(data);
    try {
        bytes->insert(bytes->end(), first, first + size);
    } catch (const std::bad_alloc&) {
        bytes->clear();
        bytes->shrink_to_fit();
        bytes->push_back(0);  // marks the file as lost: no PNG is one byte long
    }
}

// The writer yields to the frame's thread wherever the two share a core.
void LowerThisThreadsPriority() {
#ifdef _WIN32
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#else
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);  // Linux: this thread alone
#endif
}

void Report(const std::string& name, const std::string& why) {
    if (!name.empty())
        std::fprintf(stderr, "tarvisk: screenshot saved as %s\n", name.c_str());
    else
        std::fprintf(stderr, "tarvisk: screenshot not saved: %s\n", why.c_str());
}

}  // namespace

std::vector<unsigned char> EncodePng(const FrameImage& frame) try {
    const std::vector<uint32_t> pixels = ToXrgb8888(frame);
    if (pixels.empty() || pixels.size() != static_cast<size_t>(frame.width) * frame.height)
        return {};
    std::vector<unsigned char> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3 + 0] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
    }
    std::vector<unsigned char> png;
    if (stbi_write_png_to_func(&AppendBytes, &png, frame.width, frame.height, 3, rgb.data(),
                               frame.width * 3) == 0 ||
        png.size() <= 1)
        return {};
    return png;
} catch (const std::bad_alloc&) {
    return {};
}

void ScreenshotWriter::Save(const FrameImage& shown) {
    const int rowBytes = shown.width * BytesPerPixel(shown.format);
    if (shown.pixels == nullptr || rowBytes <= 0 || shown.height <= 0) {
        Report("", "no picture is on the screen yet");
        return;
    }
    Picture picture;
    try {
        picture.pixels.resize(static_cast<size_t>(rowBytes) * shown.height);
    } catch (const std::bad_alloc&) {
        Report("", "no memory");
        return;
    }
    const auto* source = static_cast<const unsigned char*>(shown.pixels);
    for (int y = 0; y < shown.height; ++y)
        std::memcpy(&picture.pixels[static_cast<size_t>(y) * rowBytes],
                    source + static_cast<ptrdiff_t>(y) * shown.pitch, rowBytes);
    picture.width = shown.width;
    picture.height = shown.height;
    picture.pitch = rowBytes;
    picture.format = shown.format;

    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_.size() >= kMostWaiting) {
        Report("", "too many pictures are still being written");
        return;
    }
    try {
        if (!thread_.joinable()) {
            finishing_ = false;
            thread_ = std::thread(&ScreenshotWriter::Run, this);
        }
        waiting_.push_back(std::move(picture));
    } catch (const std::exception&) {  // no thread, or no memory
        Report("", "it cannot be written now");
        return;
    }
    wake_.notify_one();
}

void ScreenshotWriter::Finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) return;
        finishing_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// Writes the pictures in the order they were taken; ends once asked to and
// none is left.
void ScreenshotWriter::Run() {
    LowerThisThreadsPriority();
    for (;;) {
        Picture picture;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Timed waits, which the C++ library has inline: its untimed
            // wait is newer than the oldest one the Linux release runs on.
            while (!wake_.wait_for(lock, std::chrono::seconds(1),
                                   [this] { return finishing_ || !waiting_.empty(); })) {
            }
            if (waiting_.empty()) return;
            picture = std::move(waiting_.front());
            waiting_.pop_front();
        }
        FrameImage frame;
        frame.pixels = picture.pixels.data();
        frame.width = picture.width;
        frame.height = picture.height;
        frame.pitch = picture.pitch;
        frame.format = picture.format;
        try {
            const std::vector<unsigned char> png = EncodePng(frame);
            std::string why = "the picture could not be encoded";
            const std::string name =
                png.empty() ? "" : SaveNumbered(kScreenshotPrefix, kScreenshotSuffix, png, &why);
            Report(name, why);
        } catch (const std::exception&) {  // no memory for a name: not the end of the run
            Report("", "no memory");
        }
    }
}

}  // namespace platform
