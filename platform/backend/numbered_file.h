// SPDX-License-Identifier: MIT
// A file saved under the next free name of a numbered series in the working
// folder ("tarvisk-0001.png", "tarvisk-0002.png", ...): one more than the
// highest number there, so that a new file sorts after the others. Written
// whole under a temporary name and then linked or moved to its own, which
// fails rather than replace anything at that name: no file is overwritten,
// none written through a link, and none is ever seen half written.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The number of a name of the series `prefix` + digits (four at least) +
// `suffix`; 0 for any other name.
unsigned long SeriesNumber(const std::string& name, const std::string& prefix,
                           const std::string& suffix);

// The name given, or "" with the reason in `why`.
std::string SaveNumbered(const std::string& prefix, const std::string& suffix,
                         const std::vector<unsigned char>& bytes, std::string* why);

}  // namespace platform
