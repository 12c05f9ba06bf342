// SPDX-License-Identifier: MIT
#include "platform/d3d8/frame_record.h"

#include <cstring>
#include <new>

namespace d3d8 {

bool operator==(const ClearCall& a, const ClearCall& b) {
    return a.flags == b.flags && a.colour == b.colour && a.z == b.z && a.rect.left == b.rect.left &&
           a.rect.top == b.rect.top && a.rect.right == b.rect.right &&
           a.rect.bottom == b.rect.bottom;
}

// The states compare bit for bit: every field is a 32-bit word, with no
// padding, and a matrix of other bits may draw other pixels.
bool operator==(const DrawCall& a, const DrawCall& b) {
    return a.textureKey == b.textureKey && a.streamKey == b.streamKey &&
           a.streamOffset == b.streamOffset && a.stride == b.stride && a.type == b.type &&
           a.primitiveCount == b.primitiveCount &&
           std::memcmp(&a.state, &b.state, sizeof a.state) == 0;
}

void FrameRecord::Configure(DWORD flags, int targetWidth, int targetHeight) {
    fullClear = flags;
    width = targetWidth;
    height = targetHeight;
    lastValid = false;
}

void FrameRecord::SetKeeping(bool keep) {
    keeping = keep;
    Forget();
}

bool FrameRecord::IsFullClear(const FrameCall& call) const {
    const ClearCall* clear = std::get_if<ClearCall>(&call);
    return clear != nullptr && (clear->flags & fullClear) == fullClear && clear->rect.left == 0 &&
           clear->rect.top == 0 && clear->rect.right == width && clear->rect.bottom == height;
}

bool FrameRecord::Add(const FrameCall& call) {
    if (!keeping) return false;
    const bool first = calls++ == 0;
    const bool startsFromClear = first && IsFullClear(call);
    oneClear = first ? startsFromClear : oneClear && !std::holds_alternative<ClearCall>(call);
    const size_t index = current.size();
    // Only a frame that starts from a cleared back buffer draws a picture
    // that its calls alone decide.
    if (first && !startsFromClear) currentValid = false;
    if (index >= kMaxCalls) currentValid = false;
    const bool matches = holding && index < last.size() && last[index] == call;
    if (currentValid) {
        try {
            current.push_back(call);
        } catch (const std::bad_alloc&) {
            currentValid = false;
        }
    }
    if (!matches || !currentValid) {
        holding = false;
        return false;
    }
    ++held;
    return true;
}

std::span<const FrameCall> FrameRecord::TakeHeld() {
    const std::span<const FrameCall> calls(current.data(), held);
    // Once some calls ran, the rest of the frame runs too.
    if (held != 0) holding = false;
    held = 0;
    return calls;
}

bool FrameRecord::Unchanged() const {
    return keeping && lastValid && holding && currentValid && held == current.size() &&
           current.size() == last.size();
}

void FrameRecord::EndFrame() {
    if (!Unchanged()) {
        // `last` is this frame's picture from now on, or nothing known.
        if (currentValid) last.swap(current);
        lastValid = keeping && currentValid;
    }
    current.clear();
    currentValid = true;
    oneClear = false;
    calls = 0;
    held = 0;
    holding = keeping && lastValid;
}

void FrameRecord::Forget() {
    lastValid = false;
    currentValid = false;
    oneClear = false;
    holding = false;
    held = 0;
}

}  // namespace d3d8
