// SPDX-License-Identifier: MIT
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
    bool quantised[4] = {};   // a DQT table seen, by slot
    bool progressive = false;
    // The frame's components: their ids and quantisation table slots.
    int components = 0;
    int ids[4] = {}, slots[4] = {};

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
    void Quantisers() {  // a DQT segment
        long left = Next16() - 2;
        while (left > 0) {
            const int precisionAndSlot = Next();
            const int precision = precisionAndSlot >> 4, slot = precisionAndSlot & 15;
            if (precision > 1 || slot > 3) return;  // stb_image stops here
            quantised[slot] = true;
            const int bytes = precision ? 128 : 64;
            at += static_cast<size_t>(bytes);
            left -= 1 + bytes;
        }
    }
    void Frame() {  // an SOF segment: the components' quantisation slots
        const size_t end = at + static_cast<size_t>(Next16());
        at += 5;  // precision, height and width
        const int count = Next();
        components = count <= 4 ? count : 0;  // more: refused by stb_image
        for (int i = 0; i < components; ++i) {
            ids[i] = Next();
            Next();
            slots[i] = Next() & 3;  // a slot over 3 is refused by stb_image
        }
        at = end;
    }
    // Whether the frame component with `id` has its quantisation table; a
    // component the frame lacks is refused by stb_image.
    bool Quantised(int id) const {
        for (int i = 0; i < components; ++i)
            if (ids[i] == id) return quantised[slots[i]];
        return true;
    }
    // Progressive scans are dequantised at the end of the image.
    bool AllQuantised() const {
        for (int i = 0; i < components; ++i)
            if (!quantised[slots[i]]) return false;
        return true;
    }
    // An SOS segment's header, then its entropy-coded data.
    bool Scan() {
        const size_t start = at;  // the length counts its own two bytes
        const size_t end = start + static_cast<size_t>(Next16());
        const int scanned = Next();
        const size_t selectors = at;
        at += 2 * static_cast<size_t>(scanned);
        const int spectralStart = Next();
        Next();
        const int approximationHigh = Next() >> 4;
        for (int i = 0; i < scanned; ++i) {
            const size_t selector = selectors + 2 * i;
            const int id = selector < size ? data[selector] : 0;
            const int tables = selector + 1 < size ? data[selector + 1] : 0;
            const int dc = tables >> 4, ac = tables & 15;
            if (dc > 3 || ac > 3) return true;  // refused by stb_image
            // A progressive scan decodes DC (its first pass only) or AC.
            const bool needsDc = progressive ? spectralStart == 0 && approximationHigh == 0 : true;
            const bool needsAc = progressive ? spectralStart != 0 : true;
            if ((needsDc && !defined[0][dc]) || (needsAc && !defined[1][ac])) return false;
            // A baseline scan dequantises as it decodes.
            if (!progressive && !Quantised(id)) return false;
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

bool JpegTablesSound(const uint8_t* data, size_t size) {
    Walk walk{data, size};
    if (walk.Marker(false) != 0xD8) return true;  // no start of image: not a JPEG to stb_image
    bool framed = false;
    for (;;) {
        const int marker = walk.Marker(!framed);
        switch (marker) {
            case -1:
            case 0xD9:  // the end, or the end of image
                return !walk.progressive || walk.AllQuantised();
            case 0xC4:
                if (!walk.Tables()) return false;
                break;
            case 0xDB: walk.Quantisers(); break;
            case 0xDA:
                if (!walk.Scan()) return false;
                break;
            case 0xC0:
            case 0xC1:
            case 0xC2:
                framed = true;
                walk.progressive = marker == 0xC2;
                walk.Frame();
                break;
            default: {  // skipped whole, as stb_image reads it
                const int length = walk.Next16();
                if (length < 2) return true;  // refused by stb_image
                walk.at += static_cast<size_t>(length) - 2;
            }
        }
    }
}

}  // namespace d3dx
