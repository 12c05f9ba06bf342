// SPDX-License-Identifier: MIT
// What one frame draws, kept until the next frame to compare: its clears and
// draws, each with the device state in force and the content keys of the
// vertex buffer and texture it reads. A frame that starts by clearing the
// whole back buffer draws a picture that depends on its calls alone; when
// they equal the last frame's, that picture is already in the back buffer.
//
// So while a frame's calls keep matching the last frame's, the device holds
// them instead of running them. The first call that differs, a lock of a
// resource that held calls read, or a Present after fewer calls has the held
// calls run first; a Present after all of them shows the kept picture.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "platform/d3d8/device_state.h"
#include "platform/d3d8/framebuffer.h"
#include "platform/d3d8/vertex_format.h"

namespace d3d8 {

class Texture;

struct ClearCall {
    DWORD flags = 0;
    D3DCOLOR colour = 0;
    float z = 1.0f;
    PixelRect rect{};  // within the viewport
};

struct DrawCall {
    DeviceState state;
    VertexLayout layout;               // of state.vertexShader
    const Texture* texture = nullptr;  // stage 0's
    uint64_t textureKey = 0;           // 0 without a texture
    const BYTE* vertices = nullptr;    // the first vertex read
    uint64_t streamKey = 0;
    UINT streamOffset = 0;  // bytes into the buffer
    UINT stride = 0;
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    UINT primitiveCount = 0;
};

using FrameCall = std::variant<ClearCall, DrawCall>;

bool operator==(const ClearCall& a, const ClearCall& b);
bool operator==(const DrawCall& a, const DrawCall& b);

class FrameRecord {
public:
    // A frame of more calls than this is not recorded: a still picture is
    // a small frame, and the record's memory stays bounded.
    static constexpr size_t kMaxCalls = 1024;

    // `fullClear`: the flags that clear the whole back buffer (the target,
    // and the depth buffer where there is one); `width` × `height` its size.
    void Configure(DWORD fullClear, int width, int height);

    // Off: every call runs, every frame is drawn in full (benchmarks).
    void SetKeeping(bool keeping);
    bool Keeping() const { return keeping_; }

    // Records a call of this frame. True when it is held: it matches the
    // last frame's call at this place and everything before it did too.
    // False when the caller must run it, after the calls that TakeHeld() hands over.
    bool Add(const FrameCall& call);

    // The calls held so far, which from now on are the caller's to run:
    // before a call that did not match, a change to a resource they read,
    // or a look at the back buffer.
    std::span<const FrameCall> TakeHeld();

    // At Present, before EndFrame: whether every call of the frame was held
    // and the frame had exactly the last frame's calls, so that the back
    // buffer already holds its picture.
    bool Unchanged() const;
    // Whether the frame so far started by clearing the whole back buffer and
    // cleared nothing after: then a row that the clear's value still waits
    // for was not written at all since the last Present.
    bool StartedFromOneClear() const { return oneClear_; }
    // The frame's calls become the ones the next frame is compared with.
    void EndFrame();

    // The back buffer was changed, or may be changed, by something other
    // than the recorded calls: the next frame is drawn in full.
    void Forget();

private:
    bool IsFullClear(const FrameCall& call) const;

    std::vector<FrameCall> last_, current_;
    bool lastValid_ = false;    // `last` describes the picture in the back buffer
    bool currentValid_ = true;  // this frame may still become the next one's `last`
    bool holding_ = false;      // every call of this frame so far matched
    bool oneClear_ = false;     // see StartedFromOneClear
    size_t calls_ = 0;          // of this frame
    size_t held_ = 0;           // current[0, held) were held and not yet run
    bool keeping_ = true;
    DWORD fullClear_ = D3DCLEAR_TARGET;
    int width_ = 0, height_ = 0;
};

}  // namespace d3d8
