// SPDX-License-Identifier: MIT
// The files the replay tool writes for its caller (the trace, the pictures):
// opened without waiting on anything, and only when they are a plain file or
// a device such as /dev/null. A pipe would stall the run (or the tool before
// it) until someone read it, so it is refused with a reason.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace replay {

// `path` opened for writing from its start and emptied; null with why not
// ("is a pipe", "Permission denied") in `why`. A file refused is left as it was.
FILE* OpenOutputFile(const std::filesystem::path& path, std::string* why);

// A file written from its start to its end and named only once whole: a
// plain file (or none yet) is written as "PATH.part" beside it and renamed
// over it by Commit, so that a write the disk refuses, or a run that never
// gets there, leaves what was at PATH; a part never committed is removed. A
// device such as /dev/null, a link (/dev/stdout), or a name beside which no
// file can be made (Windows' NUL), is written as it is, and whatever
// OpenOutputFile refuses is refused.
class WholeOutput {
public:
    WholeOutput() = default;
    ~WholeOutput();
    WholeOutput(const WholeOutput&) = delete;
    WholeOutput& operator=(const WholeOutput&) = delete;

    bool Open(const std::filesystem::path& path, std::string* why);
    FILE* file() const { return file_; }
    // Closes the file and names it; false with why when a write failed.
    bool Commit(std::string* why);

private:
    FILE* file_ = nullptr;
    std::filesystem::path path_, part_;  // part_ empty: written in place
};

// `bytes` as the file at `path`, whole or not at all (WholeOutput).
bool WriteWholeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes,
                    std::string* why);

// True when `a` and `b` name one file, whether or not it exists yet: through
// links, another name of it, or `..` in the path.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace replay
