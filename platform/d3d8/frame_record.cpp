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
    fullClear_ = flags;
    width_ = targetWidth;
    height_ = targetHeight;
    lastValid_ = false;
}

void FrameRecord::SetKeeping(bool keep) {
    keeping_ = keep;
    Forget();
}

bool FrameRecord::IsFullClear(const FrameCall& call) const {
    const ClearCall* clear = std::get_if<ClearCall>(&call);
    return clear != nullptr && (clear->flags & fullClear_) == fullClear_ && clear->rect.left == 0 &&
           clear->rect.top == 0 && clear->rect.right == width_ && clear->rect.bottom == height_;
}

bool FrameRecord::Add(const FrameCall& call) {
    if (!keeping_) return false;
    const bool first = calls_++ == 0;
    const bool startsFromClear = first && IsFullClear(call);
    oneClear_ = first ? startsFromClear : oneClear_ && !std::holds_alternative<ClearCall>(call);
    const size_t index = current_.size();
    // Only a frame that starts from a cleared back buffer draws a picture
    // that its calls alone decide.
    if (first && !startsFromClear) currentValid_ = false;
    if (index >= kMaxCalls) currentValid_ = false;
    const bool matches = holding_ && index < last_.size() && last_[index] == call;
    if (currentValid_) {
        try {
            current_.push_back(call);
        } catch (const std::bad_alloc&) {
            currentValid_ = false;
        }
    }
    if (!matches || !currentValid_) {
        holding_ = false;
        return false;
    }
    ++held_;
    return true;
}

std::span<const FrameCall> FrameRecord::TakeHeld() {
    const std::span<const FrameCall> calls(current_.data(), held_);
    // Once some calls ran, the rest of the frame runs too.
    if (held_ != 0) holding_ = false;
    held_ = 0;
    return calls;
}

bool FrameRecord::Unchanged() const {
    return keeping_ && lastValid_ && holding_ && currentValid_ && held_ == current_.size() &&
           current_.size() == last_.size();
}

void FrameRecord::EndFrame() {
    if (!Unchanged()) {
        // `last` is this frame's picture from now on, or nothing known.
        if (currentValid_) last_.swap(current_);
        lastValid_ = keeping_ && currentValid_;
    }
    current_.clear();
    currentValid_ = true;
    oneClear_ = false;
    calls_ = 0;
    held_ = 0;
    holding_ = keeping_ && lastValid_;
}

void FrameRecord::Forget() {
    lastValid_ = false;
    currentValid_ = false;
    oneClear_ = false;
    holding_ = false;
    held_ = 0;
}

}  // namespace d3d8
