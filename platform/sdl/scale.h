// SPDX-License-Identifier: MIT
// The letterbox and the nearest-neighbour scaler that fills it: the picture
// as large as the output allows with its shape kept and centred, each output
// pixel taking the source pixel under its centre.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::sdl {

// Where a frame goes in an output of the given size, in output pixels: the
// backends' letterbox (platform/backend/letterbox.h) as an SDL rectangle.
SDL_Rect Letterbox(int outputWidth, int outputHeight, int frameWidth, int frameHeight);

// For each of `count` outputs spread over `sourceCount` sources, the source
// under the output's centre.
std::vector<int32_t> NearestMap(int sourceCount, int count);

// A frame's pixels as 32-bit 0x??RRGGBB rows: the frame's own when it has
// that layout, otherwise unpacked into `store`. Null for a frame without
// pixels; `pitch` in bytes.
const uint32_t* XrgbPixels(const FrameImage& frame, std::vector<uint32_t>* store, int* pitch);

// Scales 32-bit pixels. The maps are made once per pair of sizes; each
// source row is scaled once. With AVX2 into rows 32-byte aligned, it goes
// straight into every output row that shows it, past the caches (the program
// never reads the picture back, and the X server's copy of a large one comes
// from memory either way); otherwise it is scaled into the first and copied
// to the rest, which is faster with ordinary stores. Pitches are in bytes.
class Scaler {
public:
    // `wide`: eight pixels a step with AVX2; by default where the processor has it.
    explicit Scaler(bool wide = CanScaleWide()) : wide_(wide) {}
    static bool CanScaleWide();

    // Writes the output rows that show source rows [sourceTop, sourceBottom)
    // (all of them by default) and returns which: [first, second). With
    // `columns`, only the output columns it gives for each source row
    // (indexed from row 0; none where empty), as OutputColumns makes them.
    std::pair<int, int> Scale(const uint32_t* source, ptrdiff_t sourcePitch, int sourceWidth,
                              int sourceHeight, uint32_t* target, ptrdiff_t targetPitch, int width,
                              int height, int sourceTop = 0,
                              int sourceBottom = std::numeric_limits<int>::max(),
                              const ColumnSpan* columns = nullptr);

    // The maps for a pair of sizes; Scale makes them too.
    void Prepare(int sourceWidth, int sourceHeight, int width, int height);
    // The output columns that show source columns `source`, widened to whole
    // groups of eight (which keeps streamed rows aligned). After Prepare.
    ColumnSpan OutputColumns(ColumnSpan source) const;
    // The source row an output row shows. After Prepare.
    int SourceRow(int outputRow) const { return rows_[outputRow]; }

private:
    // Columns [from, to) of `copies` output rows from `target` on, one pitch
    // apart; more than one only when `streamed`. `from` is a multiple of 8.
    void ScaleRow(const uint32_t* source, uint32_t* target, ptrdiff_t targetPitch, int copies,
                  bool streamed, int from, int to) const;

    int sourceWidth_ = 0, sourceHeight_ = 0, width_ = 0, height_ = 0;
    std::vector<int32_t> columns_, rows_;
    // For eight-wide steps: per group of eight output columns, the first
    // source column of one load that holds all eight sources (-1 where they
    // lie further apart, or the load would pass the row's end), and each
    // column's place in that load.
    std::vector<int32_t> groupStart_, groupLanes_;
    bool wide_;
};

// The eight-wide row step, for processors with AVX2 (scale_avx2.cpp): groups
// [firstGroup, endGroup) of eight pixels of one output row, or, `streamed`
// (target and pitch 32-byte aligned), of `copies` rows with streaming stores.
void ScaleRowAvx2(const uint32_t* source, uint32_t* target, ptrdiff_t targetPitch, int copies,
                  bool streamed, int firstGroup, int endGroup, const int32_t* columns,
                  const int32_t* groupStart, const int32_t* groupLanes);

}  // namespace platform::sdl
