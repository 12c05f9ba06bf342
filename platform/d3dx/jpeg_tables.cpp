#include "platform/d3dx/jpeg_tables.h"

namespace d3dx {

namespace {

// The file's segments in the order stb_image meets them. Where stb_image
// would stop with an error, the walk may go on: it checks more, never less.
struct Walk {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool defined[2][4] = {};  // [DC, AC][slot]: a DHT table seen
    bool progressive = false;

    int Next() { return at < size ? data[at++] : 0; }  // stb_image reads zeros past the end
    int Next16() {
        const int high = Next();
        return high << 8 | Next();
    }
    // The marker after 0xFF and any fill bytes; -1 at the end. Before the
    // frame header stb_image skips other bytes on the way to a 0xFF.
    int Marker(bool skipPadding) {
        while (at < size && data[at] != 0xFF) {
            if (!skipPadding) return -1;
            ++at;
        }
        while (at < size && data[at] == 0xFF) ++at;
        return at < size ? data[at++] : -1;
    }
    bool Tables() {  // a DHT segment
        long left = Next16() - 2;
        while (left > 0) {
            const int classAndSlot = Next();
            const int kind = classAndSlot >> 4, slot = classAndSlot & 15;
            if (kind > 1 || slot > 3) return true;  // stb_image stops here
            int codes = 0;
            for (int i = 0; i < 16; ++i) codes += Next();
            if (codes > 256) return false;
            defined[kind][slot] = true;
            at += static_cast<size_t>(codes);
            left -= 17 + codes;
        }
        return true;
    }
    // An SOS segment's header, then its entropy-coded data.
    bool Scan() {
        const size_t start = at;  // the length counts its own two bytes
        const size_t end = start + static_cast<size_t>(Next16());
        const int components = Next();
        const size_t selectors = at;
        at += 2 * static_cast<size_t>(components);
        const int spectralStart = Next();
        Next();
        const int approximationHigh = Next() >> 4;
        for (int i = 0; i < components; ++i) {
            const int tables = selectors + 2 * i + 1 < size ? data[selectors + 2 * i + 1] : 0;
            const int dc = tables >> 4, ac = tables & 15;
            if (dc > 3 || ac > 3) return true;  // refused by stb_image
            // A progressive scan decodes DC (its first pass only) or AC.
            const bool needsDc = progressive ? spectralStart == 0 && approximationHigh == 0 : true;
            const bool needsAc = progressive ? spectralStart != 0 : true;
            if ((needsDc && !defined[0][dc]) || (needsAc && !defined[1][ac])) return false;
        }
        at = end;
        // The data ends at a 0xFF followed by a marker other than a restart
        // (0xFF 0x00 is a stuffed 0xFF; fill bytes 0xFF may come between).
        for (; at + 1 < size; ++at) {
            if (data[at] != 0xFF) continue;
            size_t next = at + 1;
            while (next < size && data[next] == 0xFF) ++next;
            if (next < size && data[next] != 0 && (data[next] < 0xD0 || data[next] > 0xD7))
                return true;
            at = next;
        }
        at = size;
        return true;
    }
};

}  // namespace

bool HuffmanTablesFit(const uint8_t* data, size_t size) {
    Walk walk{data, size};
    if (walk.Marker(false) != 0xD8) return true;  // no start of image: not a JPEG to stb_image
    bool framed = false;
    for (;;) {
        const int marker = walk.Marker(!framed);
        switch (marker) {
            case -1:
            case 0xD9: return true;  // the end, or the end of image
            case 0xC4:
                if (!walk.Tables()) return false;
                break;
            case 0xDA:
                if (!walk.Scan()) return false;
                break;
            case 0xC0:
            case 0xC1:
            case 0xC2:
                framed = true;
                walk.progressive = marker == 0xC2;
                [[fallthrough]];
            default: {  // skipped whole, as stb_image reads it
                const int length = walk.Next16();
                if (length < 2) return true;  // refused by stb_image
                walk.at += static_cast<size_t>(length) - 2;
            }
        }
    }
}

}  // namespace d3dx
