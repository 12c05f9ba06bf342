// SPDX-License-Identifier: MIT
// The replay tool's command line.
#pragma once

#include <windows.h>
#include <d3d8.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/simulated_platform.h"

namespace replay {

// A key held from frame `first` to frame `last`, both included, frames
// counted from 1 as the program counts them.
struct KeyHold {
    WPARAM key = 0;
    unsigned first = 0;
    unsigned last = 0;
};

struct Options {
    std::filesystem::path dir;  // empty: where the tool was started
    std::vector<KeyHold> keys;
    unsigned frames = 100;
    unsigned pngEvery = 0;  // 0: not every K-th frame
    std::set<unsigned> pngFrames;
    std::filesystem::path out;    // empty: where the tool was started
    std::filesystem::path trace;  // empty: no trace
    std::filesystem::path demo;   // --demo or --timedemo: the walk's keys and frames
    bool timedemo = false;        // unpaced and timed; no pictures, trace or video
    std::filesystem::path video;  // empty: no video
    unsigned videoWidth = 800, videoHeight = 600;
    // --modes, --depth, --fail-create and --no-d3d
    platform::SimulatedPlatform platform;
    bool help = false;
    bool version = false;
};

extern const char kUsage[];

enum class VideoFormat { WebP, Mp4, WebM };
// By the file name's extension, in any case; none for another.
std::optional<VideoFormat> VideoKind(const std::filesystem::path& path);

// False, with what is wrong in one line, for anything the tool does not
// understand or could not do (a picture asked for past the last frame).
bool ParseOptions(int argc, const char* const* argv, Options* options, std::string* error);

// False, with why, when a picture asked for lies past options.frames.
bool PicturesWithinFrames(const Options& options, std::string* error);

}  // namespace replay
