// SPDX-License-Identifier: MIT
// The demo file: a walk kept as the key flags each frame's motion read, and
// the view matrix the walk ends at. A text file of LF-ended lines:
//
//   tarvisk-demo 1
//   u..l 3a5c1f20        one line per frame, from frame 1: the flags held
//   ....  9b2e44d1       (u d l r, or '.') and a check of the view after it
//   frames 2
//   view 3f800000 00000000 ... (16 words: the matrix's floats' bits by rows)
//   end
//
// A file without its "end" line was cut short and is refused, as is
// anything else that is not exactly this: the reader never guesses.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform::demo {

// Flag bits of a frame's keys.
enum : uint8_t { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

constexpr int kVersion = 1;
constexpr uint32_t kMostFrames = 10'000'000;
constexpr size_t kLongestLine = 200;  // bytes, without its LF

struct ViewBits {
    uint32_t word[16] = {};
    bool operator==(const ViewBits&) const = default;
};

struct Demo {
    std::vector<uint8_t> keys;     // per frame, from frame 1
    std::vector<uint32_t> checks;  // ViewCheck of the view after each frame
    ViewBits view;                 // after the last frame
};

// The view before the first frame.
ViewBits IdentityView();

// The bits of a matrix of 16 floats, by rows.
ViewBits BitsOf(const float (&m)[4][4]);

// FNV-1a over the matrix's 64 bytes, little-endian words: a frame's check.
uint32_t ViewCheck(const ViewBits& view);

// The text of the file, piece by piece.
std::string HeaderLine();
std::string FrameLine(uint8_t keys, uint32_t check);
std::string EndLines(uint32_t frames, const ViewBits& view);

// Reads a demo line by line; fed the file's bytes in any pieces. Stops at the
// first fault, kept in error() as one line (with its line number).
class Reader {
public:
    void Feed(std::string_view bytes);
    // After the last byte: true when the demo is whole.
    bool Finish(Demo* demo);
    const std::string& error() const { return error_; }

private:
    void Line(std::string_view line);
    bool Fail(const std::string& what);

    enum class Expect { Header, FrameOrCount, View, End, Nothing } expect_ = Expect::Header;
    std::string pending_;  // the line so far
    size_t lineNumber_ = 0;
    bool sawAnything_ = false;
    uint32_t frames_ = 0;
    Demo demo_;
    std::string error_;
};

// The whole file through a Reader; false with the reason (the path not in it).
bool ReadDemoFile(const char* path, Demo* demo, std::string* error);

}  // namespace platform::demo
