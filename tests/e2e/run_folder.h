// SPDX-License-Identifier: MIT
// What the end-to-end tests share: a run folder with the room's textures,
// the replay tool and the program started in it, and readers for what a run
// leaves behind.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

inline std::vector<std::string> Lines(const std::string& text, const char* end = "\r\n") {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find(end, start)) != std::string::npos;
         start = at + std::strlen(end))
        lines.push_back(text.substr(start, at - start));
    EXPECT_EQ(start, text.size()) << "the text ends in the middle of a line";
    return lines;
}

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A shell command's exit code; -1 if it did not exit by itself.
inline int ExitCode(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A run folder with the room's textures, removed afterwards.
class Run : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tarvisk-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        for (const char* texture : {"1_2.bmp", "11.bmp"}) {
            std::error_code ignored;
            fs::copy_file(fs::path(TARVISK_ASSETS) / texture, dir / texture, ignored);
        }
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The replay tool's exit code, run from the run folder's parent with
    // --dir, so that relative --out and --trace paths are tested too;
    // `prefix` goes before the tool (a limit, a time-out).
    int Replay(const std::string& arguments, const std::string& prefix = "") {
        return ExitCode("cd " + Quoted(dir.parent_path().string()) + " && " + prefix + " " +
                        TARVISK_REPLAY + " --dir " + Quoted(dir.string()) + " " + arguments + " >" +
                        Quoted((dir / "stdout").string()) + " 2>" +
                        Quoted((dir / "stderr").string()));
    }

    std::vector<std::string> Log() { return Lines(ReadFile(dir / "log.txt")); }

    fs::path dir;
};

// The number after `prefix` in `line`, which must be all digits (with a
// sign if `signedValue`); false if the line has another form.
inline bool NumberAfter(const std::string& line, const std::string& prefix, bool signedValue,
                        long long* value) {
    if (line.rfind(prefix, 0) != 0) return false;
    std::string digits = line.substr(prefix.size());
    if (signedValue && !digits.empty() && digits[0] == '-') digits.erase(0, 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    *value = std::stoll(line.substr(prefix.size()));
    return true;
}

// The statistics block, times aside: the frame count exact, the duration in
// whole seconds and the average over the milliseconds (0 for none).
inline void ExpectStatistics(const std::vector<std::string>& block, unsigned frames) {
    ASSERT_EQ(block.size(), 6u);
    EXPECT_EQ(block[0], "Statistics:");
    long long start = 0, end = 0, seconds = 0, average = 0;
    ASSERT_TRUE(NumberAfter(block[1], "\tStart Time (ms): ", true, &start)) << block[1];
    ASSERT_TRUE(NumberAfter(block[2], "\tEnd Time (ms): ", true, &end)) << block[2];
    ASSERT_TRUE(NumberAfter(block[3], "\tDuration (s): ", false, &seconds)) << block[3];
    EXPECT_EQ(block[4], "\tTotal Frame Count: " + std::to_string(frames));
    ASSERT_TRUE(NumberAfter(block[5], "\tAverage FPS: ", false, &average)) << block[5];
    // A run that never started (start time 0, no frame) lasted no time.
    const uint32_t elapsed =
        start == 0 && frames == 0 ? 0 : static_cast<uint32_t>(end) - static_cast<uint32_t>(start);
    EXPECT_EQ(seconds, elapsed / 1000u);
    EXPECT_EQ(average, elapsed == 0 ? 0 : frames * 1000ull / elapsed);
}

}  // namespace e2e
