// SPDX-License-Identifier: MIT
// SDL's video, started at the first need on a driver that shows something:
// SDL would otherwise settle for its invisible "offscreen" driver, and a
// program nobody can see or stop would run for ever. Ends SDL when it goes.
#pragma once

#include <string>

namespace platform::sdl {

class VideoStart {
public:
    VideoStart() = default;
    ~VideoStart();
    VideoStart(const VideoStart&) = delete;
    VideoStart& operator=(const VideoStart&) = delete;

    // Starts the video at the first call; false, with Error() set, where no
    // display can be had.
    bool Ready();
    const std::string& Error() const { return error_; }

private:
    bool tried_ = false;
    bool ready_ = false;
    std::string error_;
};

// The screen that an X11 DISPLAY value names ("host:display.screen"), 0 when
// it names none; -1 for a value of another form.
int X11ScreenNumber(const char* display);

}  // namespace platform::sdl
