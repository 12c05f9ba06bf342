#include "platform/d3dx/jpeg_tables.h"

namespace d3dx {

bool StbTakesForJpeg(const uint8_t* data, size_t size) {
    if (size == 0 || data[0] != 0xFF) return false;
    size_t at = 1;
    while (at < size && data[at] == 0xFF) ++at;
    return at < size && data[at] == 0xD8;
}

// stb_image takes any 0xFF 0xC4 it comes to between segments for a DHT
// segment, and where it comes to them depends on how it reads what lies
// before. So every 0xFF 0xC4 of the file is read here as a DHT segment
// would be, as stb_image reads one: a length, then tables, each a class and
// slot byte (stb_image stops at a bad one), 16 counts and as many values,
// until the length is used up. Past the end of the file it reads zeros.
bool HuffmanCountsFit(const uint8_t* data, size_t size) {
    // Segments may overlap: what is read in all is bounded, not each one.
    size_t budget = 4 * size + 65536;
    for (size_t marker = 0; marker + 1 < size; ++marker) {
        if (data[marker] != 0xFF || data[marker + 1] != 0xC4) continue;
        size_t at = marker + 2;
        auto next = [&]() -> int { return at < size ? data[at++] : 0; };
        const int high = next();
        long left = (high << 8 | next()) - 2;
        while (left > 0) {
            const int classAndSlot = next();
            if ((classAndSlot >> 4) > 1 || (classAndSlot & 15) > 3) break;
            int codes = 0;
            for (int i = 0; i < 16; ++i) codes += next();
            if (codes > 256) return false;
            const size_t read = 17 + static_cast<size_t>(codes);
            if (read > budget) return false;
            budget -= read;
            at += static_cast<size_t>(codes);
            left -= static_cast<long>(read);
        }
    }
    return true;
}

}  // namespace d3dx
