// SPDX-License-Identifier: MIT
// Writes a demo as the walk goes: into "FILE.part" beside it, a frame line at
// a time, and renamed to FILE once its end is written. A run that is killed
// or crashes leaves FILE as it was and a ".part" file without its "end" line,
// which the reader refuses as cut short. Like the log, it is never written
// through a link, into a second name of a file, a pipe or a device; what
// cannot be written is said in one line on stderr, and the run goes on.
#pragma once

#include <cstdint>
#include <string>

#include "platform/demo/demo_file.h"

namespace platform::demo {

class Writer {
public:
    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // False, said on stderr, when `path` cannot be recorded to.
    bool Open(const std::string& path);
    void Frame(uint8_t keys, const ViewBits& view);
    // Writes the end, makes the file whole on disk and gives it its name.
    void Finish();
    bool Recording() const { return handle_ >= 0; }
    uint32_t frames() const { return frames_; }

private:
    bool Write(const std::string& text);
    void Abandon(const std::string& why);

    std::string path_, part_;
    intptr_t handle_ = -1;
    uint32_t frames_ = 0;
    ViewBits last_;
};

}  // namespace platform::demo
