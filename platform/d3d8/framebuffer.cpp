// SPDX-License-Identifier: MIT
#include "platform/d3d8/framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/backend/fill.h"
#include "platform/backend/pixel_formats.h"

namespace d3d8 {
namespace {

constexpr int kRowGroup = 16;  // pixels a row is padded to

// Rounds up to a multiple of 16: 640 stays 640, 641 becomes 656.
int PaddedPixels(int width) { return (width + kRowGroup - 1) / kRowGroup * kRowGroup; }

// Fills rows [top, bottom) from byte offset `from` to `to` with a word
// repeated; one run when the rows are whole.
void FillRows(uint8_t* base, int pitch, int rowBytes, const PixelRect& rect, int bytesPerPixel,
              uint32_t word) {
    const size_t from = static_cast<size_t>(rect.left) * bytesPerPixel;
    const size_t to = static_cast<size_t>(rect.right) * bytesPerPixel;
    if (from == 0 && to >= static_cast<size_t>(rowBytes)) {
        // Whole rows: the padding may take the colour too.
        platform::FillWords(base + static_cast<ptrdiff_t>(rect.top) * pitch,
                            static_cast<size_t>(rect.bottom - rect.top) * pitch, word);
        return;
    }
    // Part rows need one call each, because the bytes on either side of [from, to) must keep their
    // contents.
    for (int y = rect.top; y < rect.bottom; ++y)
        platform::FillWords(base + static_cast<ptrdiff_t>(y) * pitch + from, to - from, word);
}

// A clear of whole rows only marks them.
void MarkRows(PendingRows& pending, int height, const PixelRect& rect, uint32_t word) {
    if (pending.rows.size() != static_cast<size_t>(height)) {
        pending.rows.assign(height, 0);
        pending.drawn.assign(height, DrawnPart{});
    }
    pending.word = word;
    for (int y = rect.top; y < rect.bottom; ++y) {
        // Counts only rows not yet pending, so count stays equal to the number of flags set. With
        // rows 0 to 9 pending, marking [5, 15) adds 5, not 10.
        pending.count += pending.rows[y] == 0;
        pending.rows[y] = 1;
        // Whatever spans drew in the row is covered by the new clear, so it is forgotten rather
        // than preserved.
        pending.drawn[y] = DrawnPart{};
    }
}

// Pixels [from, to) of a row. Both ends are whole elements, so the word
// stays in phase (its period, 2 or 4 bytes, divides the element's size).
void FillPixels(uint8_t* row, int element, uint32_t word, int from, int to) {
    if (from < to)
        platform::FillWords(row + static_cast<ptrdiff_t>(from) * element,
                            static_cast<size_t>(to - from) * element, word);
}

// A pending row's pixels outside the part drawn, padding included; then the
// row is off the list.
void FillRow(uint8_t* row, int pitch, int element, PendingRows& pending, int y) {
    // The row must be pending on entry, since count drops unconditionally below. A part whose two
    // ends coincide makes the two fills cover the row from end to end.
    const DrawnPart drawn = pending.drawn[y];
    FillPixels(row, element, pending.word, 0, drawn.begin);
    FillPixels(row, element, pending.word, drawn.end, pitch / element);
    pending.rows[y] = 0;
    pending.drawn[y] = DrawnPart{};
    --pending.count;
}

DrawnPart DrawInto(uint8_t* row, int pitch, int element, PendingRows& pending, int y, int xs,
                   int xe) {
    const DrawnPart was = pending.drawn[y];
    const int pixels = pitch / element;
    // Widened to multiples of 16: a span [70, 75) gives [64, 80). The row is itself padded to a
    // multiple of 16 pixels, so the rounded end stays inside it.
    DrawnPart now{xs & ~15, (xe + 15) & ~15};
    if (was.begin < was.end) {
        now.begin = std::min(now.begin, was.begin);
        now.end = std::max(now.end, was.end);
    }
    // What the part gains, but for the span's own pixels.
    auto fill = [&](int from, int to) {
        FillPixels(row, element, pending.word, from, std::min(to, xs));
        FillPixels(row, element, pending.word, std::max(from, xe), to);
    };
    if (was.begin < was.end) {
        fill(now.begin, was.begin);
        fill(was.end, now.end);
    } else {
        fill(now.begin, now.end);
    }
    if (now.begin == 0 && now.end == pixels) {
        // Drawn whole: nothing is owed.
        pending.rows[y] = 0;
        pending.drawn[y] = DrawnPart{};
        --pending.count;
    } else {
        pending.drawn[y] = now;
    }
    // The old part tells the caller which pixels already held real values; span pixels outside it
    // have not been given the clear value here.
    return was;
}

}  // namespace

void RowSurface::FillPendingRow(int y) { FillRow(Row(y), pitchBytes, pixelBytes, pending, y); }

DrawnPart RowSurface::DrawInto(int y, int xs, int xe) {
    return d3d8::DrawInto(Row(y), pitchBytes, pixelBytes, pending, y, xs, xe);
}

void RowSurface::FillDrawnPendingRows() {
    for (int y = 0; pending.count != 0 && y < height; ++y) {
        const DrawnPart drawn = pending.drawn[y];
        if (pending.rows[y] && drawn.begin < drawn.end) FillPendingRow(y);
    }
}

void RowSurface::FillAllPending() {
    for (int y = 0; pending.count != 0 && y < height; ++y) FillIfPending(y);
}

// The aligned forms of operator new and delete, which every C++ runtime has
// (Windows' C runtime has no aligned_alloc).
constexpr std::align_val_t kSurfaceAlignment{64};

// Memory from the aligned operator new must be released with the same alignment.
void AlignedFree::operator()(void* p) const { ::operator delete(p, kSurfaceAlignment); }

AlignedBytes AllocateAligned(size_t bytes) {
    // Rounds up to whole 64-byte blocks, 100 bytes to 128, and gives a request for nothing one
    // block.
    const size_t rounded = bytes == 0 ? 64 : (bytes + 63) / 64 * 64;
    void* p = ::operator new(rounded, kSurfaceAlignment, std::nothrow);
    if (p != nullptr) std::memset(p, 0, rounded);
    return AlignedBytes(static_cast<uint8_t*>(p));
}

uint32_t DepthSurface::Quantise(float z) const {
    // Worked in double because float cannot hold 0xFFFFFFFF. At 16 bits, 0.5 gives 32767.5, and
    // adding 0.5 before truncation stores 32768.
    const double clamped = std::clamp(static_cast<double>(z), 0.0, 1.0);
    return static_cast<uint32_t>(clamped * MaxValue() + 0.5);
}

bool CreateColourSurface(D3DFORMAT format, int width, int height, ColourSurface* surface) {
    const platform::PixelFormat* found = platform::FindPixelFormat(format);
    if (found == nullptr || width <= 0 || height <= 0) return false;
    const int bytes = found->bytes;
    surface->format = format;
    surface->width = width;
    surface->height = height;
    surface->pixelBytes = bytes;
    surface->pitchBytes = PaddedPixels(width) * bytes;
    surface->pixels = AllocateAligned(static_cast<size_t>(surface->pitchBytes) * height);
    surface->rows = surface->pixels.get();
    return surface->pixels != nullptr;
}

bool CreateDepthSurface(int bits, int width, int height, DepthSurface* surface) {
    if ((bits != 16 && bits != 24 && bits != 32) || width <= 0 || height <= 0) return false;
    surface->bits = bits;
    surface->width = width;
    surface->height = height;
    surface->pixelBytes = bits == 16 ? 2 : 4;
    surface->pitchBytes = PaddedPixels(width) * surface->pixelBytes;
    surface->storage =
        AllocateAligned(static_cast<size_t>(surface->pitchBytes) * height + kDepthOffset);
    surface->rows = surface->storage == nullptr ? nullptr : surface->storage.get() + kDepthOffset;
    return surface->storage != nullptr;
}

void FillColour(ColourSurface& surface, const PixelRect& rect, D3DCOLOR colour) {
    const platform::PixelFormat* format = platform::FindPixelFormat(surface.format);
    if (format == nullptr || rect.left >= rect.right || rect.top >= rect.bottom) return;
    const uint32_t packed = platform::Pack(*format, colour);
    const int rowBytes = surface.width * surface.pixelBytes;
    if (surface.pixelBytes == 3) {
        // A 3-byte pixel does not tile 16 bytes: fill row by row.
        for (int y = rect.top; y < rect.bottom; ++y) {
            uint8_t* p = surface.Row(y) + rect.left * 3;
            for (int x = rect.left; x < rect.right; ++x, p += 3) {
                p[0] = packed & 0xFF;
                p[1] = (packed >> 8) & 0xFF;
                p[2] = (packed >> 16) & 0xFF;
            }
        }
        return;
    }
    const uint32_t word = surface.pixelBytes == 2 ? (packed & 0xFFFF) * 0x10001u : packed;
    if (rect.left == 0 && rect.right >= surface.width) {
        if (surface.pending.word != word) surface.FillAllPending();  // one value pends at a time
        MarkRows(surface.pending, surface.height, rect, word);
        return;
    }
    surface.FillAllPending();
    FillRows(surface.rows, surface.pitchBytes, rowBytes, rect, surface.pixelBytes, word);
}

void FillDepth(DepthSurface& surface, const PixelRect& rect, float z) {
    if (!surface.Present() || rect.left >= rect.right || rect.top >= rect.bottom) return;
    const uint32_t value = surface.Quantise(z);
    const int element = surface.pixelBytes;
    const uint32_t word = element == 2 ? value * 0x10001u : value;
    if (rect.left == 0 && rect.right >= surface.width) {
        if (surface.pending.word != word) surface.FillAllPending();  // one value pends at a time
        MarkRows(surface.pending, surface.height, rect, word);
        return;
    }
    surface.FillAllPending();
    FillRows(surface.rows, surface.pitchBytes, surface.width * element, rect, element, word);
}

}  // namespace d3d8
