// SPDX-License-Identifier: MIT
#include "platform/demo/demo_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace platform::demo {
namespace {

// Writes and reads the text form of a demo: a version line, a line of keys and check for each
// frame, the frame count, a view matrix as 16 words and an end line. HeaderLine, FrameLine and
// EndLines build the text, to be written in that order. Reader takes the same text in blocks cut
// anywhere, gathers a line in pending_ and lets expect_ decide what that line may be. The first
// failure stays in error_ and stops the reading, and Finish hands the demo over only once the end
// line was seen.
constexpr char kKeyLetters[4] = {'u', 'd', 'l', 'r'};

bool Hex8(std::string_view text, uint32_t* value) {
    if (text.size() != 8) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    // The result needs no test: eight checked digits always parse and fit 32 bits. The check above
    // also keeps out capitals, which from_chars would take.
    std::from_chars(text.data(), text.data() + 8, *value, 16);
    return true;
}

// Plain decimal digits, no sign, no leading zero but for 0 itself.
bool Decimal(std::string_view text, uint64_t* value) {
    // Twelve digits stay far below the 64-bit limit, so from_chars cannot overflow. Refusing "07"
    // leaves each number a single spelling.
    if (text.empty() || text.size() > 12 || (text.size() > 1 && text[0] == '0')) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    std::from_chars(text.data(), text.data() + text.size(), *value);
    return true;
}

std::string Hex(uint32_t value) {
    // Eight digits and the closing null; lower case, as Hex8 demands.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

}  // namespace

ViewBits IdentityView() {
    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    return BitsOf(identity);
}

ViewBits BitsOf(const float (&m)[4][4]) {
    ViewBits bits;
    // The bits are copied, not the values, so every float survives the trip through text exactly,
    // -0 included. Word 6, for example, is m[1][2].
    for (int i = 0; i < 16; ++i) std::memcpy(&bits.word[i], &m[i / 4][i % 4], 4);
    return bits;
}

// An FNV-1a hash of the 64 bytes, the low byte of each word first. Shifts pick the bytes, so the
// check is the same whatever the machine's byte order.
uint32_t ViewCheck(const ViewBits& view) {
    uint32_t hash = 2166136261u;
    for (const uint32_t word : view.word)
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (word >> (8 * byte)) & 0xFF;
            hash *= 16777619u;
        }
    return hash;
}

std::string HeaderLine() { return "tarvisk-demo " + std::to_string(kVersion) + "\n"; }

std::string FrameLine(uint8_t keys, uint32_t check) {
    // Bit i of keys shows as letter i in column i, and a dot stands for a clear bit: keys 5 gives
    // "u.l.". Bits above the fourth are dropped.
    std::string line(4, '.');
    for (int i = 0; i < 4; ++i)
        if ((keys & (1u << i)) != 0) line[i] = kKeyLetters[i];
    return line + " " + Hex(check) + "\n";
}

std::string EndLines(uint32_t frames, const ViewBits& view) {
    std::string text = "frames " + std::to_string(frames) + "\nview";
    for (const uint32_t word : view.word) text += " " + Hex(word);
    return text + "\nend\n";
}

// Keeps only the first message. It returns false so that Finish can pass the failure straight on.
bool Reader::Fail(const std::string& what) {
    if (error_.empty()) error_ = "line " + std::to_string(lineNumber_) + ": " + what;
    expect_ = Expect::Nothing;
    return false;
}

void Reader::Feed(std::string_view bytes) {
    if (!error_.empty()) return;
    if (!bytes.empty()) sawAnything_ = true;
    for (const char c : bytes) {
        if (!error_.empty()) return;
        if (c == '\n') {
            // Counted before the line is parsed, so a failure names this line and not the one
            // before. The failures below count for themselves, as their line never reaches its LF.
            ++lineNumber_;
            Line(pending_);
            pending_.clear();
            continue;
        }
        // Tested ahead of the range check below, which would report it as just a stray byte.
        if (c == '\r') {
            ++lineNumber_;
            Fail("a CR byte: the file has CR LF line ends (a demo's lines end with LF alone)");
            return;
        }
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E) {
            ++lineNumber_;
            char what[64];
            std::snprintf(what, sizeof what, "a stray byte 0x%02x", byte);
            Fail(what);
            return;
        }
        // Tested before the byte is added, so a file without line ends cannot make pending_ grow
        // past the limit.
        if (pending_.size() == kLongestLine) {
            ++lineNumber_;
            Fail("longer than " + std::to_string(kLongestLine) + " bytes");
            return;
        }
        pending_ += c;
    }
}

void Reader::Line(std::string_view line) {
    switch (expect_) {
        case Expect::Header: {
            constexpr std::string_view kMagic = "tarvisk-demo ";
            uint64_t version = 0;
            if (!line.starts_with(kMagic)) {
                Fail("not a demo file (it does not begin with \"tarvisk-demo\")");
            } else if (!Decimal(line.substr(kMagic.size()), &version)) {
                Fail("a malformed version");
            } else if (version != kVersion) {
                Fail("a demo of version " + std::to_string(version) + "; this reads version " +
                     std::to_string(kVersion));
            } else {
                expect_ = Expect::FrameOrCount;
            }
            return;
        }
        case Expect::FrameOrCount: {
            // No frame line can start this way, since its first column holds only 'u' or a dot.
            if (line.starts_with("frames ")) {
                uint64_t count = 0;
                if (!Decimal(line.substr(7), &count)) {
                    Fail("a malformed frame count");
                } else if (count > kMostFrames) {
                    Fail("a frame count of " + std::to_string(count) + ", past the most, " +
                         std::to_string(kMostFrames));
                } else if (count != demo_.keys.size()) {
                    Fail("a frame count of " + std::to_string(count) + " after " +
                         std::to_string(demo_.keys.size()) + " frame lines");
                } else {
                    frames_ = static_cast<uint32_t>(count);
                    expect_ = Expect::View;
                }
                return;
            }
            uint8_t keys = 0;
            uint32_t check = 0;
            // The length comes first, so that the index and the substr stay inside the line.
            bool good = line.size() == 13 && line[4] == ' ' && Hex8(line.substr(5), &check);
            for (int i = 0; good && i < 4; ++i) {
                if (line[i] == kKeyLetters[i])
                    keys |= static_cast<uint8_t>(1u << i);
                else if (line[i] != '.')
                    good = false;
            }
            if (!good) {
                Fail("neither a frame's keys (such as \"u..l 0123abcd\") nor the frame count");
                return;
            }
            // Refused before the push, so exactly kMostFrames frames still pass.
            if (demo_.keys.size() == kMostFrames) {
                Fail("more than " + std::to_string(kMostFrames) + " frames");
                return;
            }
            demo_.keys.push_back(keys);
            demo_.checks.push_back(check);
            return;
        }
        case Expect::View: {
            // "view", then 16 groups of a space and 8 digits, 148 characters in all. Word 1 has
            // its space at 13 and its digits from 14.
            bool good = line.size() == 4 + 16 * 9 && line.starts_with("view");
            for (int i = 0; good && i < 16; ++i)
                good =
                    line[4 + 9 * i] == ' ' && Hex8(line.substr(5 + 9 * i, 8), &demo_.view.word[i]);
            if (!good) {
                Fail("a malformed view matrix (\"view\" and 16 words of 8 hex digits)");
                return;
            }
            // With no frames checks is empty, and back() must not be called. Otherwise frames_
            // equals the number of checks, as the count line was held against the keys.
            if (frames_ != 0 && ViewCheck(demo_.view) != demo_.checks.back()) {
                Fail("the view matrix is not the one the last frame's check names");
                return;
            }
            expect_ = Expect::End;
            return;
        }
        case Expect::End:
            if (line != "end") {
                Fail("\"end\" expected");
                return;
            }
            expect_ = Expect::Nothing;
            return;
        case Expect::Nothing: Fail("more after \"end\""); return;
    }
}

bool Reader::Finish(Demo* demo) {
    if (!error_.empty()) return false;
    if (!sawAnything_) {
        error_ = "an empty file";
        return false;
    }
    // Even a final "end" needs its LF, because Feed parses a line only when the LF arrives.
    if (!pending_.empty()) {
        ++lineNumber_;
        return Fail("cut short: the last line has no line end");
    }
    if (expect_ != Expect::Nothing) {
        error_ = "cut short after " + std::to_string(demo_.keys.size()) +
                 " frames: no \"end\" line (the recording did not finish)";
        return false;
    }
    *demo = std::move(demo_);
    // Leaves a known empty demo in place of the moved-from one.
    demo_ = Demo();
    return true;
}

bool ReadDemoFile(const char* path, Demo* demo, std::string* error) {
    // Only a plain file: a pipe or a device would be waited on or endless.
    struct stat status;
    if (stat(path, &status) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *error = "not a plain file";
        return false;
    }
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        *error = std::strerror(errno);
        return false;
    }
    Reader reader;
    char buffer[65536];
    size_t got = 0;
    // Stops at the first refused block instead of reading the rest of the file.
    while (reader.error().empty() && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        reader.Feed(std::string_view(buffer, got));
    // Asked before fclose, after which the stream may not be touched. A read error is reported
    // ahead of Finish, which would call the file cut short.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        *error = "cannot be read";
        return false;
    }
    if (!reader.Finish(demo)) {
        *error = reader.error();
        return false;
    }
    return true;
}

}  // namespace platform::demo
