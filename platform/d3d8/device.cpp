// SPDX-License-Identifier: MIT
#include "platform/d3d8/device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/frame_watch.h"
#include "platform/d3d8/direct3d.h"
#include "platform/d3d8/formats.h"
#include "platform/d3d8/raster_conventions.h"
#include "platform/d3d8/texture.h"
#include "platform/d3d8/vertex_buffer.h"

namespace d3d8 {
namespace {

// Turns the device's public calls into stored state and frame calls. Setters check their arguments
// and change state_, layout_ or the bindings; Clear and DrawPrimitive pack what they need into a
// FrameCall for Submit. The record may hold such a call back; when it refuses one, the held calls
// run first and then the new one, so the drawing order stays. Present runs what is held only if
// the picture changed, then works out the changed rows and hands over the back buffer. Create
// opens the presentation and Shutdown closes it.
bool ValidInterval(UINT interval) {
    switch (interval) {
        case D3DPRESENT_INTERVAL_DEFAULT:
        case D3DPRESENT_INTERVAL_ONE:
        case D3DPRESENT_INTERVAL_TWO:
        case D3DPRESENT_INTERVAL_THREE:
        case D3DPRESENT_INTERVAL_FOUR:
        case D3DPRESENT_INTERVAL_IMMEDIATE: return true;
        default: return false;
    }
}

}  // namespace

// Checks every parameter before making the device, and sets the result only at the end, so that a
// failure leaves it null. Once the object exists, failures give it back through Release rather
// than delete, because it holds a reference to its creator.
HRESULT Device::Create(Direct3D* creator, HWND focusWindow, const D3DPRESENT_PARAMETERS& p,
                       Device** device) {
    *device = nullptr;
    const HWND window = p.hDeviceWindow != nullptr ? p.hDeviceWindow : focusWindow;
    if (window == nullptr) return D3DERR_INVALIDCALL;

    D3DPRESENT_PARAMETERS parameters = p;
    // Only a windowed device may leave the format open; it then takes that of the adapter's
    // current mode.
    if (parameters.Windowed && parameters.BackBufferFormat == D3DFMT_UNKNOWN) {
        D3DDISPLAYMODE mode;
        if (FAILED(creator->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)))
            return D3DERR_NOTAVAILABLE;
        parameters.BackBufferFormat = mode.Format;
    }
    if (parameters.BackBufferCount == 0) parameters.BackBufferCount = 1;
    if (!IsBackBufferFormat(parameters.BackBufferFormat)) return D3DERR_INVALIDCALL;
    // A zero size is refused in a window too: it is not replaced by the window's own size.
    if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0 ||
        parameters.BackBufferWidth > kRaster.maxTargetSize ||
        parameters.BackBufferHeight > kRaster.maxTargetSize)
        return D3DERR_INVALIDCALL;
    if (parameters.BackBufferCount > 3 || parameters.MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    // The swap effects are consecutive values, so two comparisons cover them, and a structure left
    // at zero falls below the first.
    if (parameters.SwapEffect < D3DSWAPEFFECT_DISCARD ||
        parameters.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC)
        return D3DERR_INVALIDCALL;
    if (!ValidInterval(parameters.FullScreen_PresentationInterval)) return D3DERR_INVALIDCALL;
    if (!parameters.Windowed) {
        // Full screen takes one of the adapter's modes.
        const std::vector<D3DDISPLAYMODE> modes = creator->Modes();
        // Size and format must match a mode exactly; the refresh rate counts only when the caller
        // asks for a particular one.
        const bool offered = std::any_of(modes.begin(), modes.end(), [&](const D3DDISPLAYMODE& m) {
            return m.Width == parameters.BackBufferWidth &&
                   m.Height == parameters.BackBufferHeight &&
                   m.Format == parameters.BackBufferFormat &&
                   (parameters.FullScreen_RefreshRateInHz == D3DPRESENT_RATE_DEFAULT ||
                    parameters.FullScreen_RefreshRateInHz == m.RefreshRate);
        });
        if (!offered) return D3DERR_INVALIDCALL;
    }
    int depthBits = 0;
    if (parameters.EnableAutoDepthStencil) {
        depthBits = DepthBits(parameters.AutoDepthStencilFormat);
        // Zero bits mean "no depth buffer" further down, so a format without depth must stop here.
        // A real depth format that the adapter does not accept gets the other error below.
        if (depthBits == 0) return D3DERR_INVALIDCALL;
        if (!creator->DepthFormatAccepted(parameters.AutoDepthStencilFormat))
            return D3DERR_NOTAVAILABLE;
    }

    Device* created = new (std::nothrow) Device(creator, window, parameters);
    if (created == nullptr) return D3DERR_OUTOFVIDEOMEMORY;
    const int width = static_cast<int>(parameters.BackBufferWidth);
    const int height = static_cast<int>(parameters.BackBufferHeight);
    if (!CreateColourSurface(parameters.BackBufferFormat, width, height, &created->backBuffer_) ||
        (depthBits != 0 && !CreateDepthSurface(depthBits, width, height, &created->depthBuffer_))) {
        // No presentation is open yet, and presentationOpen_ tells Shutdown not to close one.
        created->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    std::string why;
    if (!platform::GetBackend().OpenPresentation(window, width, height, &why)) {
        // The one report of it: without it a user without a working display
        // sees only the log's "Unable to create device.".
        std::fprintf(stderr, "tarvisk: %s\n", why.empty() ? "cannot present" : why.c_str());
        created->Release();
        return D3DERR_NOTAVAILABLE;
    }
    // Set only after the backend has succeeded, since Shutdown closes whatever this flag says is
    // open.
    created->presentationOpen_ = true;
    // Without the second buffer every frame is copied by the backend.
    if (platform::GetBackend().HoldsFrames())
        created->backBuffer_.shown =
            AllocateAligned(static_cast<size_t>(created->backBuffer_.pitchBytes) * height);
    created->record_.Configure(
        depthBits != 0 ? D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER : D3DCLEAR_TARGET, width, height);
    // Nothing but the exact value 1 turns keeping off; without it, pictures are drawn in full and
    // FindChangedRows compares nothing.
    const char* fullFrames = std::getenv("TARVISK_FULL_FRAMES");
    if (fullFrames != nullptr && std::strcmp(fullFrames, "1") == 0)
        created->record_.SetKeeping(false);
    *device = created;
    // Told last, when nothing can fail any more.
    if (platform::FrameWatcher* watcher = platform::GetFrameWatcher())
        watcher->PresentationOpened(window);
    return D3D_OK;
}

Device::Device(Direct3D* creator, HWND window, const D3DPRESENT_PARAMETERS& parameters)
    : creator_(creator),
      window_(window),
      parameters_(parameters),
      state_(DefaultDeviceState(parameters.BackBufferWidth, parameters.BackBufferHeight,
                                parameters.EnableAutoDepthStencil != FALSE)) {
    // Keeps the creator alive for as long as the device uses it; Shutdown gives the reference
    // back.
    creator->AddRef();
}

// If resources are left after the shutdown, the object stays in memory for them, and
// ResourceDestroyed deletes it when the last one goes.
void Device::LastReleased() {
    Shutdown();
    if (resources_ == 0) delete this;
}

// The final public release: lets go of bindings, presentation and creator.
// The memory goes when the last resource made here has gone too.
void Device::Shutdown() {
    // Releasing a binding below may destroy the resource and lead to ResourceDestroyed, which must
    // not delete the device in the middle of this method.
    shuttingDown_ = true;
    record_.TakeHeld();  // nothing is drawn any more
    record_.Forget();
    for (Texture*& texture : textures_) {
        if (texture != nullptr) texture->Release();
        texture = nullptr;
    }
    if (stream_ != nullptr) stream_->Release();
    stream_ = nullptr;
    if (presentationOpen_) platform::GetBackend().ClosePresentation();
    presentationOpen_ = false;
    // The pixels go only after the presentation is closed, because the backend may be holding the
    // buffer presented last.
    backBuffer_ = ColourSurface();
    depthBuffer_ = DepthSurface();
    creator_->Release();
    creator_ = nullptr;
    shuttingDown_ = false;
}

void Device::ResourceDestroyed() {
    --resources_;
    // Three conditions guard the delete: no public reference, no resource left, and no shutdown in
    // progress, in which case LastReleased does it.
    if (Released() && resources_ == 0 && !shuttingDown_) delete this;
}

HRESULT Device::GetDirect3D(IDirect3D8** direct3d) {
    if (direct3d == nullptr) return D3DERR_INVALIDCALL;
    // The caller gets a reference of its own and has to release it.
    creator_->AddRef();
    *direct3d = creator_;
    return D3D_OK;
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture8** texture) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    // Receives the reason for a failure; it is returned only when no texture was made.
    HRESULT why = D3D_OK;
    *texture = Texture::Create(this, width, height, levels, usage, format, pool, &why);
    return *texture != nullptr ? D3D_OK : why;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** vertexBuffer) {
    if (vertexBuffer == nullptr) return D3DERR_INVALIDCALL;
    HRESULT why = D3D_OK;
    *vertexBuffer = VertexBuffer::Create(this, length, usage, fvf, pool, &why);
    return *vertexBuffer != nullptr ? D3D_OK : why;
}

HRESULT Device::BeginScene() {
    // Scenes do not nest: a second BeginScene fails until EndScene has been called.
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                      DWORD) {
    if (count != 0 && rects == nullptr) return D3DERR_INVALIDCALL;
    // At least one buffer, and only buffers the device has: a depth or
    // stencil clear needs a depth buffer, and none of the depth formats
    // offered here has stencil bits.
    if (flags == 0 || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0)
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_ZBUFFER) != 0 && !depthBuffer_.Present()) return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) != 0) return D3DERR_INVALIDCALL;
    // Written as a negated range so that a z that is not a number fails as well.
    if (!(z >= 0.0f && z <= 1.0f)) return D3DERR_INVALIDCALL;
    // Clearing works within the viewport.
    const D3DVIEWPORT8& vp = state_.viewport;
    const PixelRect view{static_cast<int>(vp.X), static_cast<int>(vp.Y),
                         static_cast<int>(vp.X + vp.Width), static_cast<int>(vp.Y + vp.Height)};
    // Without rectangles the whole viewport is cleared, in a single call.
    if (count == 0) {
        Submit(ClearCall{flags, colour, z, view});
        return D3D_OK;
    }
    for (DWORD i = 0; i < count; ++i) {
        const PixelRect r{
            std::max<int>(rects[i].x1, view.left), std::max<int>(rects[i].y1, view.top),
            std::min<int>(rects[i].x2, view.right), std::min<int>(rects[i].y2, view.bottom)};
        // With a viewport 640 wide, a rectangle from 600 to 700 is trimmed to 600 to 640, while
        // one from 650 to 700 becomes 650 to 640 and is dropped.
        if (r.left < r.right && r.top < r.bottom) Submit(ClearCall{flags, colour, z, r});
    }
    return D3D_OK;
}

// Once the record has taken the call there is nothing to draw yet: it runs later through RunHeld,
// or not at all if Present finds the picture unchanged.
void Device::Submit(const FrameCall& call) {
    if (record_.Add(call)) return;
    // The calls held so far came first and must be drawn first, or this one would end up beneath
    // them.
    RunHeld();
    Run(call);
}

void Device::RunHeld() {
    for (const FrameCall& call : record_.TakeHeld()) Run(call);
}

// Works from the state stored in the call, not from state_, which may have changed since the call
// was submitted.
void Device::Run(const FrameCall& call) {
    if (const ClearCall* clear = std::get_if<ClearCall>(&call)) {
        if (clear->flags & D3DCLEAR_TARGET) FillColour(backBuffer_, clear->rect, clear->colour);
        if (clear->flags & D3DCLEAR_ZBUFFER) FillDepth(depthBuffer_, clear->rect, clear->z);
        return;
    }
    const DrawCall& draw = std::get<DrawCall>(call);
    backBuffer_.CarryAll();
    DrawState drawState = MakeDrawState(draw.state, backBuffer_, depthBuffer_, draw.texture);
    DrawInput input;
    input.layout = draw.layout;
    input.firstVertex = draw.vertices;
    input.stride = draw.stride;
    input.vertexCount = VerticesFor(draw.type, draw.primitiveCount);
    input.type = draw.type;
    input.primitiveCount = draw.primitiveCount;
    // The order matters, as matrix products do not commute: world first, then view, then
    // projection.
    input.worldViewProjection =
        Multiply(Multiply(draw.state.world, draw.state.view), draw.state.projection);
    input.unlit = draw.state.renderStates[D3DRS_LIGHTING] == FALSE;
    pipeline_.Draw(input, drawState);
}

// A row that only the clear wrote, now and in the frame presented last, with
// the same value, holds the same pixels: the backend need not send it again.
// Nor need it be filled again, if the last Present filled it.
void Device::FindChangedRows(platform::FrameImage* frame, bool filledAtPresent) {
    const PendingRows& pending = backBuffer_.pending;
    // A frame drawn in full is not compared, and the first one kept after
    // it must not be compared with a frame from before it.
    if (!record_.Keeping() || pending.count == 0) {
        // An empty list cannot match the row count of the next frame, so that frame is stored for
        // comparison but not compared.
        clearedRows_.clear();
        return;
    }
    // Otherwise a waiting row may have been written, and marked again by a
    // later clear.
    const bool untouched = record_.StartedFromOneClear();
    // Rows can be compared only if this frame began with one clear, the last one had as many rows,
    // and both cleared to the same value. Otherwise this frame just becomes the one to compare
    // with, and the frame's changed range is left as it was.
    if (!untouched || clearedRows_.size() != pending.rows.size() || clearedWord_ != pending.word) {
        clearedRows_ = pending.rows;
        clearedWord_ = pending.word;
        return;
    }
    const int height = static_cast<int>(pending.rows.size());
    // Outside the parts drawn, both frames hold the clear.
    const bool columns = lastDrawnParts_.size() == static_cast<size_t>(height) &&
                         drawnParts_.size() == static_cast<size_t>(height);
    if (columns) changedColumns_.resize(height);
    // An empty range, top below bottom, which the first changed row replaces.
    int top = height, bottom = 0;
    for (int y = 0; y < height; ++y) {
        // The flag stored for the last frame is needed for the comparison before this one
        // overwrites it at the end of the loop.
        const uint8_t cleared = pending.rows[y];
        if (cleared != 0 && clearedRows_[y] != 0) {
            if (filledAtPresent) backBuffer_.MarkFilled(y);
            if (columns) changedColumns_[y] = {};
        } else {
            top = std::min(top, y);
            // Rows are visited downwards, so the last changed row sets the end, which is
            // exclusive.
            bottom = y + 1;
            // What the last frame drew counts too, since the clear has now replaced it: with
            // columns 10 to 50 drawn then and 40 to 90 now, pixels may differ anywhere from 10 to
            // 90.
            if (columns) changedColumns_[y] = drawnParts_[y].Joined(lastDrawnParts_[y]);
        }
        clearedRows_[y] = cleared;
    }
    // If no row changed, top is still the height and bottom 0, and the minimum makes the range 0
    // to 0. If rows 3 and 7 changed, it is 3 to 8, with the rows between them included.
    frame->changedTop = std::min(top, bottom);
    frame->changedBottom = bottom;
    if (columns) frame->changedColumns = changedColumns_.data();
}

// Notes for each row which columns were drawn over its clear. It has to run before
// FillDrawnPendingRows, after which the rows drawn into no longer wait and their extent could not
// be told.
void Device::KeepDrawnParts() {
    const int height = backBuffer_.height, width = backBuffer_.width;
    // The spans of the last changed picture become the ones to compare with; the older list is
    // reused for this frame.
    std::swap(drawnParts_, lastDrawnParts_);
    // Full width is the cautious answer for a row that no longer waits for its clear; only waiting
    // rows are narrowed below.
    drawnParts_.assign(height, platform::ColumnSpan{0, width});
    if (backBuffer_.pending.count == 0) return;
    for (int y = 0; y < height; ++y)
        if (backBuffer_.Pending(y)) {
            const DrawnPart drawn = backBuffer_.Drawn(y);
            drawnParts_[y] = {drawn.begin, std::min(drawn.end, width)};
        }
}

void Device::KeepUnchangedPictures(bool keep) {
    // What was held under the old setting is drawn before the setting changes.
    RunHeld();
    record_.SetKeeping(keep);
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
    // The whole back buffer goes to the device window, whatever the rectangles.
    platform::Backend& backend = platform::GetBackend();
    // Asked before anything is run or the frame is ended, while the record still describes this
    // frame.
    const bool unchanged = record_.Unchanged();
    // The held calls of an unchanged picture are not run, as the back buffer already shows their
    // result.
    if (!unchanged) RunHeld();
    backBuffer_.CarryAll();
    // Skipped for an unchanged picture, so that the spans kept still belong to the picture on the
    // screen.
    if (!unchanged) KeepDrawnParts();
    // Rows drawn into since their clear are filled, so that every row
    // still pending holds nothing but the clear.
    backBuffer_.FillDrawnPendingRows();
    // Rows that only a clear wrote go as they are to a backend that fills
    // them itself, and stay waiting here; otherwise they are filled now.
    const bool backendFills = backend.FillsClearedRows();
    platform::FrameImage frame;
    frame.unchanged = unchanged;
    if (unchanged) {
        // Ends the changed range at row 0, so that it is empty.
        frame.changedBottom = 0;
    } else {
        // Comes before the fill below, since it reads which rows still wait for their clear and
        // may mark some as filled.
        FindChangedRows(&frame, !backendFills);
    }
    // Must follow FindChangedRows, which asks the record how this frame began.
    record_.EndFrame();
    if (!backendFills) {
        backBuffer_.FillAllPending();
    } else if (backBuffer_.pending.count != 0) {
        // Points into the back buffer's own list, which therefore must not change until the
        // backend's Present returns.
        frame.clearedRows = backBuffer_.pending.rows.data();
        frame.clearedWord = backBuffer_.pending.word;
    }
    frame.pixels = backBuffer_.pixels.get();
    frame.width = backBuffer_.width;
    frame.height = backBuffer_.height;
    frame.pitch = backBuffer_.pitchBytes;
    frame.format = backBuffer_.format;
    // Held by the backend, the pixels presented stay as they are until the
    // next Present: drawing goes on in the other buffer.
    frame.held = backendFills && backBuffer_.shown != nullptr;
    backend.Present(frame);
    // Flips only after the backend has received the frame; when it is not held, drawing goes on in
    // the same buffer.
    if (frame.held) backBuffer_.Flip();
    if (platform::FrameWatcher* watcher = platform::GetFrameWatcher()) watcher->FramePresented();
    return D3D_OK;
}

// Finds the stored matrix for both SetTransform and GetTransform, or null for a type without one.
// Of the world matrices only the first has a place here.
D3DMATRIX* Device::Transform(D3DTRANSFORMSTATETYPE type) {
    const DWORD t = static_cast<DWORD>(type);
    if (t == D3DTS_VIEW) return &state_.view;
    if (t == D3DTS_PROJECTION) return &state_.projection;
    if (t == static_cast<DWORD>(D3DTS_WORLD)) return &state_.world;
    if (t >= D3DTS_TEXTURE0 && t < D3DTS_TEXTURE0 + kTextureStages)
        return &state_.textureMatrices[t - D3DTS_TEXTURE0];
    return nullptr;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    // A new matrix affects later draws only, because each DrawCall carries a copy of the state.
    D3DMATRIX* slot = Transform(type);
    if (slot == nullptr || matrix == nullptr) return D3DERR_INVALIDCALL;
    *slot = *matrix;
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
    D3DMATRIX* slot = Transform(type);
    if (slot == nullptr || matrix == nullptr) return D3DERR_INVALIDCALL;
    *matrix = *slot;
    return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    // Summed in 64 bits: X = 4294967295 with Width = 2 would wrap round to 1 in 32 bits and pass
    // the test.
    const unsigned long long right = static_cast<unsigned long long>(viewport->X) + viewport->Width;
    const unsigned long long bottom =
        static_cast<unsigned long long>(viewport->Y) + viewport->Height;
    if (viewport->Width == 0 || viewport->Height == 0 ||
        right > static_cast<unsigned>(backBuffer_.width) ||
        bottom > static_cast<unsigned>(backBuffer_.height))
        return D3DERR_INVALIDCALL;
    // Negated so that depths that are not numbers fail; MinZ may be greater than MaxZ.
    if (!(viewport->MinZ >= 0.0f && viewport->MinZ <= 1.0f && viewport->MaxZ >= 0.0f &&
          viewport->MaxZ <= 1.0f))
        return D3DERR_INVALIDCALL;
    state_.viewport = *viewport;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT8* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    *viewport = state_.viewport;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE type, DWORD value) {
    const DWORD index = static_cast<DWORD>(type);
    // Only the index is checked, to stay inside the array; the value is stored as given.
    if (index >= kRenderStateCount) return D3DERR_INVALIDCALL;
    state_.renderStates[index] = value;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE type, DWORD* value) {
    const DWORD index = static_cast<DWORD>(type);
    if (index >= kRenderStateCount || value == nullptr) return D3DERR_INVALIDCALL;
    *value = state_.renderStates[index];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    if (stage >= kTextureStages) return D3DERR_INVALIDCALL;
    Texture* ours = nullptr;
    if (texture != nullptr) {
        // Refuses objects of another class, and textures made by another device.
        ours = dynamic_cast<Texture*>(texture);
        if (ours == nullptr || ours->Owner() != this) return D3DERR_INVALIDCALL;
        ours->AddRef();
    }
    // The new texture already has its reference, so binding the same one again cannot destroy it
    // here.
    if (textures_[stage] != nullptr) textures_[stage]->Release();
    textures_[stage] = ours;
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
    if (stage >= kTextureStages || texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = textures_[stage];
    // The caller receives a reference of its own, apart from the one the binding holds.
    if (*texture != nullptr) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    const DWORD index = static_cast<DWORD>(type);
    if (stage >= kTextureStages || index >= kStageStateCount) return D3DERR_INVALIDCALL;
    state_.stageStates[stage][index] = value;
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    const DWORD index = static_cast<DWORD>(type);
    if (stage >= kTextureStages || index >= kStageStateCount || value == nullptr)
        return D3DERR_INVALIDCALL;
    *value = state_.stageStates[stage][index];
    return D3D_OK;
}

HRESULT Device::SetVertexShader(DWORD handle) {
    VertexLayout parsed;
    // Parsed into a local first, so that a refused handle leaves the current format and layout as
    // they were.
    if (!ParseVertexFormat(handle, &parsed)) return D3DERR_INVALIDCALL;
    state_.vertexShader = handle;
    layout_ = parsed;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData,
                                UINT stride) {
    if (streamNumber != 0) return D3DERR_INVALIDCALL;
    VertexBuffer* ours = nullptr;
    if (streamData != nullptr) {
        ours = dynamic_cast<VertexBuffer*>(streamData);
        if (ours == nullptr || ours->Owner() != this) return D3DERR_INVALIDCALL;
        ours->AddRef();
    }
    // As with textures, the new buffer's reference is taken before the old one is given up.
    if (stream_ != nullptr) stream_->Release();
    stream_ = ours;
    streamStride_ = ours != nullptr ? stride : 0;
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    if (!inScene_) return D3DERR_INVALIDCALL;  // drawing happens inside a scene only
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP && type != D3DPT_TRIANGLEFAN)
        return D3DERR_INVALIDCALL;
    // Drawing nothing succeeds even with no vertex format or buffer set, as those are checked only
    // afterwards.
    if (primitiveCount == 0) return D3D_OK;
    if (state_.vertexShader == 0 || stream_ == nullptr || streamStride_ < layout_.size)
        return D3DERR_INVALIDCALL;
    const UINT vertices = VerticesFor(type, primitiveCount);
    // A count of zero would also make the last index below wrap when startVertex is 0.
    if (vertices == 0) return D3DERR_INVALIDCALL;
    // The last vertex read must end inside the buffer: last * stride + size
    // <= length, checked without a product that could overflow.
    const uint64_t last = static_cast<uint64_t>(startVertex) + vertices - 1;
    const uint64_t length = stream_->Length();
    // Without this the subtraction below would wrap for a buffer shorter than one vertex.
    if (length < layout_.size) return D3DERR_INVALIDCALL;
    // With length 100, size 24 and stride 32 the limit is 76 / 32 = 2: vertex 2 ends at byte 88,
    // while vertex 3 would end at 120. The test for zero guards the division.
    if (streamStride_ != 0 && last > (length - layout_.size) / streamStride_)
        return D3DERR_INVALIDCALL;

    DrawCall draw;
    // Copied whole, so that states set after this call do not reach a draw that is still held.
    draw.state = state_;
    draw.layout = layout_;
    draw.texture = textures_[0];
    // 0 stands for no texture, as NewContentKey starts at 1.
    draw.textureKey = textures_[0] != nullptr ? textures_[0]->ContentKey() : 0;
    draw.streamOffset = startVertex * streamStride_;  // within Length(), checked above
    draw.vertices = stream_->Data() + draw.streamOffset;
    draw.streamKey = stream_->ContentKey();
    draw.stride = streamStride_;
    draw.type = type;
    draw.primitiveCount = primitiveCount;
    Submit(draw);
    return D3D_OK;
}

}  // namespace d3d8
