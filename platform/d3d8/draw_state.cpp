// SPDX-License-Identifier: MIT
#include "platform/d3d8/draw_state.h"

#include "platform/backend/pixel_formats.h"
#include "platform/d3d8/texture.h"

namespace d3d8 {
namespace {

// What the sampler reads with no texture bound: opaque white (one texel,
// and the spare ones a span may read past it).
const uint32_t kWhiteTexel[1 + kTexelsReadPast] = {0xFFFFFFFFu};

// Turns a compare function into the set of outcomes that pass, built from the less, equal and
// greater flags. LESSEQUAL gives two of them and NEVER gives none. ALWAYS takes the default branch
// with all three, as does a value that is no compare function.
int DepthPassMask(DWORD func) {
    switch (func) {
        case D3DCMP_NEVER: return 0;
        case D3DCMP_LESS: return kDepthLess;
        case D3DCMP_EQUAL: return kDepthEqual;
        case D3DCMP_LESSEQUAL: return kDepthLess | kDepthEqual;
        case D3DCMP_GREATER: return kDepthGreater;
        case D3DCMP_NOTEQUAL: return kDepthLess | kDepthGreater;
        case D3DCMP_GREATEREQUAL: return kDepthGreater | kDepthEqual;
        default: return kDepthLess | kDepthEqual | kDepthGreater;
    }
}

struct DepthChoice {
    DepthKind kind = DepthKind::None;
    bool lessEqual = true;  // the compare is the common LESSEQUAL
};

// The depth test, when it is on and there is a depth buffer.
DepthChoice PrepareDepth(const DWORD* rs, DepthSurface& depth, DrawState* draw) {
    DepthChoice choice;
    // Without a test the kind stays None, and the depth fields of the setup are not filled in
    // here.
    if (rs[D3DRS_ZENABLE] == D3DZB_FALSE || !depth.Present()) return choice;
    SpanSetup& s = draw->setup;
    choice.kind = depth.bits == 16 ? DepthKind::U16 : DepthKind::U32;
    choice.lessEqual = rs[D3DRS_ZFUNC] == D3DCMP_LESSEQUAL;
    s.depthPass = DepthPassMask(rs[D3DRS_ZFUNC]);
    s.depthWrite = rs[D3DRS_ZWRITEENABLE] != FALSE;
    s.depth = depth.Data();
    s.depthSurface = &depth;
    s.depthPitch = depth.pitchBytes;
    draw->depthScale = depth.MaxValue();
    return choice;
}

// The colour part of what SelectSpan chooses by.
struct ColourChoice {
    ColourKind kind = ColourKind::Diffuse;
    bool powerOfTwo = true;  // the texture's sides, when one is sampled
};

// Stage 0 colour: its operation on the texture and the diffuse colour.
ColourChoice PrepareColour(const DWORD* ts, const Texture* texture, DrawState* draw) {
    // The mask strips modifier bits from the argument. CURRENT counts as diffuse, because at stage
    // 0 nothing has been computed before it.
    auto source = [](DWORD arg) {
        return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE ? ColourKind::Texture
                                                         : ColourKind::Diffuse;
    };
    ColourChoice choice;
    switch (ts[D3DTSS_COLOROP]) {
        case D3DTOP_DISABLE: choice.kind = ColourKind::Diffuse; break;
        case D3DTOP_SELECTARG1: choice.kind = source(ts[D3DTSS_COLORARG1]); break;
        case D3DTOP_SELECTARG2: choice.kind = source(ts[D3DTSS_COLORARG2]); break;
        default: {
            // The default state lands here: TEXTURE and CURRENT are different sources, so the
            // result is Modulate.
            const ColourKind a = source(ts[D3DTSS_COLORARG1]), b = source(ts[D3DTSS_COLORARG2]);
            choice.kind = a == b ? a : ColourKind::Modulate;
            break;
        }
    }
    // Modulate sets both flags, while Texture and Diffuse set one each.
    draw->needsTexture = choice.kind != ColourKind::Diffuse;
    draw->needsDiffuse = choice.kind != ColourKind::Texture;
    if (!draw->needsTexture) return choice;
    SpanSetup& s = draw->setup;
    if (texture != nullptr) {
        s.texels = texture->Texels();
        s.columns = texture->Columns();
        s.texWidth = static_cast<int>(texture->Width());
        s.texHeight = static_cast<int>(texture->Height());
    } else {
        // One texel reads the same by rows or by columns, so both pointers can share it.
        s.texels = s.columns = kWhiteTexel;
        s.texWidth = s.texHeight = 1;
    }
    // A power of two has a single bit set, which n & (n - 1) clears: 64 & 63 is 0, but 48 & 47 is
    // 32.
    choice.powerOfTwo =
        (s.texWidth & (s.texWidth - 1)) == 0 && (s.texHeight & (s.texHeight - 1)) == 0;
    // Each shift ends as the smallest whose power of two reaches the side. Both 64 and 48 give 6,
    // so it equals the side exactly only when powerOfTwo holds.
    s.texWidthShift = s.texHeightShift = 0;
    while ((1 << s.texWidthShift) < s.texWidth) ++s.texWidthShift;
    while ((1 << s.texHeightShift) < s.texHeight) ++s.texHeightShift;
    return choice;
}

// The back buffer's rows and how a colour is packed into them.
TargetKind PrepareTarget(ColourSurface& target, SpanSetup* s) {
    // These pointers are borrowed, so the surface must outlive the draw state.
    s->colour = target.pixels.get();
    s->colourSurface = &target;
    s->colourPitch = target.pitchBytes;
    const platform::PixelFormat* format = platform::FindPixelFormat(target.format);
    if (format == nullptr || format->bytes == 4) return TargetKind::Argb32;
    if (format->bytes == 3) return TargetKind::Rgb24;
    // Drops cut an 8-bit channel to the format's width, and shifts put it in place. In R5G6B5 red
    // drops 3 bits and moves up 11, so 0xFF becomes 31 << 11.
    s->redDrop = 8 - format->red.bits;
    s->greenDrop = 8 - format->green.bits;
    s->blueDrop = 8 - format->blue.bits;
    s->redShift = format->red.shift;
    s->greenShift = format->green.shift;
    s->blueShift = format->blue.shift;
    return TargetKind::Packed16;
}

}  // namespace

// Gathers what one draw needs from the device state. The three Prepare steps fill the setup and
// return the choices that SelectSpan needs, so they must come before it.
DrawState MakeDrawState(const DeviceState& state, ColourSurface& target, DepthSurface& depth,
                        const Texture* texture) {
    DrawState draw;
    const DepthChoice d = PrepareDepth(state.renderStates, depth, &draw);
    const ColourChoice c = PrepareColour(state.stageStates[0], texture, &draw);
    const TargetKind t = PrepareTarget(target, &draw.setup);
    draw.span = SelectSpan(d.kind, d.lessEqual, c.kind, c.powerOfTwo, t);
    // The pending clear value is cut to the stored width: on a 2-byte target 0x12345678 becomes
    // 0x5678.
    draw.setup.clearColour =
        target.pixelBytes == 2 ? target.pending.word & 0xFFFF : target.pending.word;
    draw.setup.clearDepth = depth.bits == 16 ? depth.pending.word & 0xFFFF : depth.pending.word;

    const D3DVIEWPORT8& vp = state.viewport;
    draw.viewport = vp;
    // Right and bottom are origin plus size: X 10 with Width 100 gives 110, the first column
    // outside.
    draw.scissor = {static_cast<int>(vp.X), static_cast<int>(vp.Y),
                    static_cast<int>(vp.X + vp.Width), static_cast<int>(vp.Y + vp.Height)};
    // The state is a raw DWORD, so anything but the two winding values becomes NONE before the
    // cast.
    const DWORD cull = state.renderStates[D3DRS_CULLMODE];
    draw.cull =
        cull == D3DCULL_CW || cull == D3DCULL_CCW ? static_cast<D3DCULL>(cull) : D3DCULL_NONE;
    return draw;
}

}  // namespace d3d8
