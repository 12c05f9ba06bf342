#include "platform/d3dx/bmp_decode.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace d3dx {

namespace {

uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t high = 0;  // the largest value the mask holds

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (mask == 0) return;
        shift = std::countr_zero(mask);
        high = (1ull << std::popcount(mask)) - 1;
    }
    uint32_t Scale(uint32_t pixel, uint32_t absent) const {
        if (mask == 0) return absent;
        const uint32_t value = std::min((pixel & mask) >> shift, high);
        return static_cast<uint32_t>((uint64_t{value} * 255 + high / 2) / high);
    }
};

struct Layout {
    uint32_t width = 0;
    uint32_t height = 0;
    bool topDown = false;
    uint32_t bitsPerPixel = 0;
    uint32_t compression = kRgb;
    Channel red, green, blue, alpha;
    std::vector<uint32_t> palette;  // ARGB
    size_t pixelOffset = 0;
};

bool FitsDevice(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// Everything but the pixels, each field checked to lie inside the file.
bool ReadLayout(const uint8_t* data, size_t size, Layout* layout) {
    if (size < 18 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t infoSize = Le32(data + 14);
    if (infoSize < 12 || infoSize > size - 14) return false;
    // A field of the info header, 0 where the header is too short to hold it.
    auto field = [&](size_t at, int bytes) -> uint32_t {
        if (at - 14 + bytes > infoSize) return 0;
        return bytes == 2 ? Le16(data + at) : Le32(data + at);
    };

    int64_t width = 0, height = 0;
    uint32_t planes = 0, colours = 0;
    size_t entryBytes = 4;
    if (infoSize == 12) {  // OS/2 1.x: unsigned 16-bit sides, 3-byte palette entries
        width = Le16(data + 18);
        height = Le16(data + 20);
        planes = Le16(data + 22);
        layout->bitsPerPixel = Le16(data + 24);
        entryBytes = 3;
    } else {
        if (infoSize < 16) return false;
        width = static_cast<int32_t>(Le32(data + 18));
        height = static_cast<int32_t>(Le32(data + 22));
        planes = Le16(data + 26);
        layout->bitsPerPixel = Le16(data + 28);
        layout->compression = field(30, 4);
        colours = field(46, 4);
    }
    layout->topDown = height < 0;
    if (height < 0) height = -height;
    if (!FitsDevice(width, height) || planes != 1) return false;
    layout->width = static_cast<uint32_t>(width);
    layout->height = static_cast<uint32_t>(height);

    // OS/2 2.x headers (any size Windows never wrote) use 3 and 4 for
    // Huffman and 24-bit run lengths, which we do not read.
    const bool windowsHeader =
        infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124;
    const uint32_t bits = layout->bitsPerPixel;
    size_t paletteAt = 14 + size_t{infoSize};
    switch (layout->compression) {
        case kRgb:
            if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 &&
                bits != 32)
                return false;
            if (bits == 16) {
                layout->red = Channel(0x7C00), layout->green = Channel(0x03E0);
                layout->blue = Channel(0x001F);
            } else if (bits == 32) {
                layout->red = Channel(0xFF0000), layout->green = Channel(0xFF00);
                layout->blue = Channel(0xFF);
            }
            break;
        case kRle8:
        case kRle4:
            if (bits != (layout->compression == kRle8 ? 8u : 4u) || layout->topDown) return false;
            break;
        case kBitFields:
        case kAlphaBitFields: {
            if (!windowsHeader || (bits != 16 && bits != 32)) return false;
            // Masks inside a longer header, or just after a 40-byte one.
            const bool withAlpha = layout->compression == kAlphaBitFields || infoSize >= 56;
            const size_t masks = infoSize == 40 ? (withAlpha ? 16 : 12) : 0;
            if (masks > size - paletteAt) return false;
            auto mask = [&](size_t at) { return infoSize == 40 ? Le32(data + at) : field(at, 4); };
            layout->red = Channel(mask(54)), layout->green = Channel(mask(58));
            layout->blue = Channel(mask(62));
            if (withAlpha) layout->alpha = Channel(mask(66));
            paletteAt += masks;
            break;
        }
        default: return false;  // JPEG or PNG inside, or unknown
    }

    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        const uint32_t count = colours == 0 || colours > most ? most : colours;
        if (paletteAt > size || (size - paletteAt) / entryBytes < count) return false;
        layout->palette.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* entry = data + paletteAt + i * entryBytes;
            layout->palette[i] = kOpaqueBlack | (entry[2] << 16) | (entry[1] << 8) | entry[0];
        }
    }
    layout->pixelOffset = Le32(data + 10);
    return layout->pixelOffset < size;
}

uint32_t PaletteColour(const Layout& layout, uint32_t index) {
    return index < layout.palette.size() ? layout.palette[index] : kOpaqueBlack;
}

uint32_t FieldColour(const Layout& layout, uint32_t pixel) {
    return (layout.alpha.Scale(pixel, 0xFF) << 24) | (layout.red.Scale(pixel, 0) << 16) |
           (layout.green.Scale(pixel, 0) << 8) | layout.blue.Scale(pixel, 0);
}

bool DecodeRows(const uint8_t* data, size_t size, const Layout& layout,
                std::vector<uint32_t>* pixels) {
    const uint32_t bits = layout.bitsPerPixel;
    const size_t rowBytes = (size_t{layout.width} * bits + 31) / 32 * 4;
    if ((size - layout.pixelOffset) / rowBytes < layout.height) return false;
    for (uint32_t row = 0; row < layout.height; ++row) {
        const uint8_t* in = data + layout.pixelOffset + row * rowBytes;
        const uint32_t y = layout.topDown ? row : layout.height - 1 - row;
        uint32_t* out = pixels->data() + size_t{y} * layout.width;
        for (uint32_t x = 0; x < layout.width; ++x) {
            if (bits <= 8) {
                const size_t bit = size_t{x} * bits;
                const uint32_t index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                out[x] = PaletteColour(layout, index);
            } else if (bits == 16) {
                out[x] = FieldColour(layout, Le16(in + x * 2));
            } else if (bits == 24) {
                const uint8_t* p = in + x * 3;
                out[x] = kOpaqueBlack | (p[2] << 16) | (p[1] << 8) | p[0];
            } else {
                out[x] = FieldColour(layout, Le32(in + x * 4));
            }
        }
    }
    return true;
}

// Run-length encoded rows, bottom up. Pixels the runs never reach stay
// black; runs past the right edge are cut, and the stream ends at its
// end-of-bitmap mark, at the top row or at the end of the file.
void DecodeRunLengths(const uint8_t* data, size_t size, const Layout& layout,
                      std::vector<uint32_t>* pixels) {
    const bool four = layout.compression == kRle4;
    uint32_t x = 0, y = 0;  // y counts rows from the bottom
    auto put = [&](uint32_t index) {
        if (x < layout.width && y < layout.height)
            (*pixels)[size_t{layout.height - 1 - y} * layout.width + x] =
                PaletteColour(layout, index);
        ++x;
    };
    // The i-th index of a byte run: two to a byte for RLE4, high half first.
    auto nth = [four](const uint8_t* bytes, uint32_t i) -> uint32_t {
        if (!four) return bytes[i];
        return i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 0x0F;
    };
    size_t at = layout.pixelOffset;
    while (y < layout.height && size - at >= 2) {
        const uint32_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {  // `count` pixels of one index (RLE4: of two, in turn)
            for (uint32_t i = 0; i < count; ++i)
                put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0) {  // end of row
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // move right and up
            if (size - at < 2) return;
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {  // `value` indices stored as they are, padded to whole 16-bit words
            const size_t bytes = four ? (value + 1) / 2 : value;
            if (size - at < bytes) return;
            for (uint32_t i = 0; i < value; ++i) put(nth(data + at, i));
            at += std::min(size - at, (bytes + 1) / 2 * 2);
        }
    }
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* image) {
    Layout layout;
    if (data == nullptr || image == nullptr || !ReadLayout(data, size, &layout)) return false;
    std::vector<uint32_t> pixels(size_t{layout.width} * layout.height, kOpaqueBlack);
    if (layout.compression == kRle8 || layout.compression == kRle4) {
        DecodeRunLengths(data, size, layout, &pixels);
    } else if (!DecodeRows(data, size, layout, &pixels)) {
        return false;
    }
    image->width = layout.width;
    image->height = layout.height;
    image->pixels = std::move(pixels);
    return true;
}

}  // namespace d3dx
