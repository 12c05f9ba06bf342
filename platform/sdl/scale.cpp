// SPDX-License-Identifier: MIT
#include "platform/sdl/scale.h"

#include <algorithm>
#include <cstring>

#include "platform/backend/frame_convert.h"
#include "platform/backend/letterbox.h"

namespace platform::sdl {

// Maps output pixels to source pixels through two ascending index tables, then fills the output in
// runs of rows that show the same source row. Scale calls Prepare, which rebuilds the tables only
// when a size changes; OutputColumns reads whatever tables are there, so it must follow a Prepare
// or Scale for the same sizes. ScaleRow takes whole groups of eight columns first, where AVX2 is
// on, and finishes the rest singly.
SDL_Rect Letterbox(int outputWidth, int outputHeight, int frameWidth, int frameHeight) {
    const PixelBox box = platform::Letterbox(outputWidth, outputHeight, frameWidth, frameHeight);
    return {box.x, box.y, box.width, box.height};
}

std::vector<int32_t> NearestMap(int sourceCount, int count) {
    std::vector<int32_t> map(count > 0 ? static_cast<size_t>(count) : 0);
    // Without sources the map keeps its length and holds zeros. Otherwise 3 sources over 5 outputs
    // give 0, 0, 1, 2, 2.
    if (sourceCount <= 0) return map;
    for (int i = 0; i < count; ++i) {
        // The centre of output i, (i + ½) × sourceCount / count, rounded down.
        const long long source = (2LL * i + 1) * sourceCount / (2LL * count);
        map[i] = static_cast<int32_t>(source < sourceCount ? source : sourceCount - 1);
    }
    return map;
}

const uint32_t* XrgbPixels(const FrameImage& frame, std::vector<uint32_t>* store, int* pitch) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return nullptr;
    if (frame.format == D3DFMT_X8R8G8B8 || frame.format == D3DFMT_A8R8G8B8) {
        *pitch = frame.pitch;
        // These pixels still belong to the frame, so the pointer lasts no longer than they do;
        // `store` is left as it was.
        return static_cast<const uint32_t*>(frame.pixels);
    }
    *store = ToXrgb8888(frame);
    // Rows are read at width × 4 bytes, so a buffer of another size cannot be used as the picture.
    if (store->size() != static_cast<size_t>(frame.width) * frame.height) return nullptr;
    *pitch = frame.width * 4;
    return store->data();
}

bool Scaler::CanScaleWide() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

void Scaler::Prepare(int sourceWidth, int sourceHeight, int width, int height) {
    if (sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && width == width_ &&
        height == height_)
        return;
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    width_ = width;
    height_ = height;
    columns_ = NearestMap(sourceWidth, width);
    rows_ = NearestMap(sourceHeight, height);

    const int groups = width / 8;
    groupStart_.assign(groups, -1);
    groupLanes_.assign(static_cast<size_t>(groups) * 8, 0);
    for (int g = 0; g < groups; ++g) {
        const int32_t first = columns_[g * 8];
        // With 8 source columns over 16 outputs, group 0 starts at 0 with lanes 0, 0, 1, 1, 2, 2,
        // 3, 3; group 1 starts at 4, and as 4 + 8 passes 8 it keeps -1 and is gathered.
        if (columns_[g * 8 + 7] - first >= 8 || first + 8 > sourceWidth) continue;
        groupStart_[g] = first;
        for (int lane = 0; lane < 8; ++lane)
            groupLanes_[g * 8 + lane] = columns_[g * 8 + lane] - first;
    }
}

ColumnSpan Scaler::OutputColumns(ColumnSpan source) const {
    if (source.Empty()) return {};
    // The columns map is ascending: the columns showing the span are one run.
    const auto first = std::lower_bound(columns_.begin(), columns_.end(), source.begin);
    const auto end = std::lower_bound(first, columns_.end(), source.end);
    // With a width of 20, output columns [5, 13) widen to [0, 16), and [17, 19) to [16, 20), cut
    // at the width.
    const int from = static_cast<int>(first - columns_.begin()) / 8 * 8;
    const int to = std::min((static_cast<int>(end - columns_.begin()) + 7) / 8 * 8, width_);
    return from < to ? ColumnSpan{from, to} : ColumnSpan{};
}

void Scaler::ScaleRow(const uint32_t* source, uint32_t* target, ptrdiff_t targetPitch, int copies,
                      bool streamed, int from, int to) const {
    int done = from;
    if (wide_) {
        // For [0, 20) groups 0 and 1 go wide, and the loop below writes columns 16 to 19 into each
        // copy, since Scale does not copy streamed rows afterwards.
        const int endGroup = std::max(to / 8, from / 8);
        ScaleRowAvx2(source, target, targetPitch, copies, streamed, from / 8, endGroup,
                     columns_.data(), groupStart_.data(), groupLanes_.data());
        done = endGroup * 8;
    }
    auto* targetBytes = reinterpret_cast<unsigned char*>(target);
    for (int copy = 0; copy < copies; ++copy) {
        auto* out = reinterpret_cast<uint32_t*>(targetBytes + copy * targetPitch);
        for (int x = done; x < to; ++x) out[x] = source[columns_[x]];
    }
}

std::pair<int, int> Scaler::Scale(const uint32_t* source, ptrdiff_t sourcePitch, int sourceWidth,
                                  int sourceHeight, uint32_t* target, ptrdiff_t targetPitch,
                                  int width, int height, int sourceTop, int sourceBottom,
                                  const ColumnSpan* columns) {
    if (source == nullptr || target == nullptr || sourceWidth <= 0 || sourceHeight <= 0 ||
        width <= 0 || height <= 0)
        return {0, 0};
    Prepare(sourceWidth, sourceHeight, width, height);
    // The rows map is ascending: the rows to write are one run.
    const auto first = std::lower_bound(rows_.begin(), rows_.end(), sourceTop);
    // Searching from `first` makes the run empty when sourceBottom is not above sourceTop. With
    // the rows map 0, 0, 1, 2, 2, source rows [1, 3) give output rows [2, 5).
    const auto end = std::lower_bound(first, rows_.end(), sourceBottom);
    const int top = static_cast<int>(first - rows_.begin());
    const int bottom = static_cast<int>(end - rows_.begin());
    const auto* sourceBytes = reinterpret_cast<const unsigned char*>(source);
    auto* targetBytes = reinterpret_cast<unsigned char*>(target);
    // Streaming stores fault on unaligned addresses. The OR merges the low bits, so address and
    // pitch must both be multiples of 32: a pitch of 2576 leaves 16 and takes the ordinary stores.
    const bool streamed =
        wide_ &&
        (reinterpret_cast<uintptr_t>(target) | static_cast<uintptr_t>(targetPitch)) % 32 == 0;
    for (int y = top; y < bottom;) {
        int copies = 1;
        while (y + copies < bottom && rows_[y + copies] == rows_[y]) ++copies;
        // The spans are indexed by source row, so one span serves the whole run of output rows.
        const ColumnSpan part = columns != nullptr ? columns[rows_[y]] : ColumnSpan{0, width};
        if (!part.Empty()) {
            auto* out = reinterpret_cast<uint32_t*>(targetBytes + y * targetPitch);
            ScaleRow(reinterpret_cast<const uint32_t*>(sourceBytes + rows_[y] * sourcePitch), out,
                     targetPitch, streamed ? copies : 1, streamed, part.begin, part.end);
            // Streamed rows are not read back; others are copied from the cache.
            const size_t bytes = static_cast<size_t>(part.end - part.begin) * 4;
            if (!streamed)
                for (int copy = 1; copy < copies; ++copy)
                    std::memcpy(targetBytes + (y + copy) * targetPitch + part.begin * 4,
                                out + part.begin, bytes);
        }
        y += copies;
    }
    // Rows skipped for an empty span still count in this range.
    return {top, bottom};
}

}  // namespace platform::sdl
