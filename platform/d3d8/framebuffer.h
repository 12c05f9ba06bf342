// SPDX-License-Identifier: MIT
// The device's render target and depth buffer: plain pixel arrays whose rows
// are padded to whole groups of 16 pixels, so the span functions may load and
// store four or more pixels at a time without leaving the row.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d8/span.h"

namespace d3d8 {

struct AlignedFree {
    void operator()(void* p) const;
};
using AlignedBytes = std::unique_ptr<uint8_t[], AlignedFree>;
// Zeroed storage aligned to 64 bytes; null when it cannot be had.
AlignedBytes AllocateAligned(size_t bytes);

// Rows that a clear of whole rows has not written yet. Spans into such a
// row write the clear values themselves where they draw, and the pixels
// between what they draw; what is left is filled when something else reads
// the row, and for colour when the frame is presented.
struct PendingRows {
    std::vector<uint8_t> rows;     // 1: still to be filled with `word`
    std::vector<DrawnPart> drawn;  // of each such row, the part spans drew
    uint32_t word = 0;             // the clear value repeated to 32 bits
    int count = 0;
};

// What the colour and the depth surface share: rows of pixels (a colour or
// a depth value each), the rows a whole-row clear left pending, and what is
// done with those rows.
struct RowSurface {
    int width = 0;
    int height = 0;
    int pixelBytes = 0;       // of one pixel's colour, or of its depth value
    int pitchBytes = 0;       // from one row to the next, padding included
    uint8_t* rows = nullptr;  // row 0, in the surface's own storage
    PendingRows pending;

    uint8_t* Row(int y) const { return rows + static_cast<ptrdiff_t>(y) * pitchBytes; }
    bool Pending(int y) const { return pending.count != 0 && pending.rows[y]; }
    void FillIfPending(int y) {
        if (Pending(y)) FillPendingRow(y);
    }
    // Fills a pending row around the part drawn, and takes it off the list.
    void FillPendingRow(int y);
    void FillAllPending();
    // Fills the pending rows that spans have drawn into, around what they drew.
    void FillDrawnPendingRows();
    // For a span that is to draw pixels [xs, xe) of a pending row: fills
    // what lies between them and the part drawn so far, to multiples of 16,
    // and takes them into the part. Returns the part as it was.
    DrawnPart DrawInto(int y, int xs, int xe);
    DrawnPart Drawn(int y) const { return pending.drawn[y]; }
    // Takes a row off the list without writing it: it holds the pending
    // value already (it was filled with it and has not been written since).
    void MarkFilled(int y) {
        if (Pending(y)) {
            pending.rows[y] = 0;
            --pending.count;
        }
    }
};

struct ColourSurface : RowSurface {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    AlignedBytes pixels;
};

// Where the depth buffer starts in its storage. Large allocations start
// alike within their pages, so without it a pixel's colour and its depth
// (four bytes each) would share the low 12 bits of their addresses, and the
// processor would take a depth load for a reload of the colour just stored
// (4K aliasing): half a page apart they never do.
inline constexpr size_t kDepthOffset = 2048;

// Depth values of 2 bytes for 16 bits, 4 otherwise.
struct DepthSurface : RowSurface {
    int bits = 0;  // 0: no depth buffer
    AlignedBytes storage;

    uint8_t* Data() const { return rows; }
    bool Present() const { return bits != 0; }
    // Largest stored value: depth 1.0.
    uint32_t MaxValue() const { return bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }
    uint32_t Quantise(float z) const;
};

bool CreateColourSurface(D3DFORMAT format, int width, int height, ColourSurface* surface);
bool CreateDepthSurface(int bits, int width, int height, DepthSurface* surface);

struct PixelRect {
    int left, top, right, bottom;  // right and bottom exclusive
};

void FillColour(ColourSurface& surface, const PixelRect& rect, D3DCOLOR colour);
void FillDepth(DepthSurface& surface, const PixelRect& rect, float z);

}  // namespace d3d8
