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

// `bytes` as the file at `path`, whole or not at all: a plain file (or none
// yet) is written under "PATH.part" beside it and renamed over it, so that a
// write the disk refuses leaves what was there; a device such as /dev/null is
// written as it is, and whatever OpenOutputFile refuses is refused.
bool WriteWholeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes,
                    std::string* why);

// True when `a` and `b` name one file, whether or not it exists yet: through
// links, another name of it, or `..` in the path.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace replay
