// SPDX-License-Identifier: MIT
// Any bytes through the demo reader, in two pieces split where the input's
// first byte says: refused with one line, or taken, and then the demo taken
// is exactly the text the writer would give it (the reader guesses nothing).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/demo/demo_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::demo;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = data[0] % (text.size() + 1);
    Reader reader;
    reader.Feed(text.substr(0, split));
    reader.Feed(text.substr(split));
    Demo demo;
    if (!reader.Finish(&demo)) {
        if (reader.error().empty() || reader.error().find('\n') != std::string::npos) std::abort();
        return 0;
    }
    std::string again = HeaderLine();
    for (size_t i = 0; i < demo.keys.size(); ++i) again += FrameLine(demo.keys[i], demo.checks[i]);
    again += EndLines(static_cast<uint32_t>(demo.keys.size()), demo.view);
    if (again != text) std::abort();
    return 0;
}
