// SPDX-License-Identifier: MIT
// The replayed frames as a moving picture, through a well-kept library chosen
// by the file's extension: libwebp's animation encoder for .webp, FFmpeg's
// libraries for .mp4 (H.264) and .webm (VP9). Every frame once, at 60 frames a
// second, scaled to the size asked for. Written to "FILE.part" and renamed at
// the end, so that FILE is whole or as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "tools/replay/options.h"

namespace replay {

class VideoWriter {
public:
    virtual ~VideoWriter() = default;
    // One frame of width × height pixels, 0x00RRGGBB each, rows top first.
    virtual bool Frame(const uint32_t* pixels, int width, int height, std::string* error) = 0;
    // Ends the file and gives it its name.
    virtual bool Finish(std::string* error) = 0;
};

// Null, with why, when the file cannot be started or this build has no
// library for its kind.
std::unique_ptr<VideoWriter> OpenVideo(const std::filesystem::path& path, VideoFormat format,
                                       int width, int height, std::string* error);

// Whether this build writes the kind at all.
bool VideoSupported(VideoFormat format);

}  // namespace replay
