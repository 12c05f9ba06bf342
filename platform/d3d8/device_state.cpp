// SPDX-License-Identifier: MIT
#include "platform/d3d8/device_state.h"

#include <cstring>

namespace d3d8 {
namespace {

// Builds the complete starting state of a device as one plain value. The structure is zeroed first
// and only the defaults listed here are written over it, so an index not named below holds 0.
// Transforms start as the identity, made by clearing a matrix and setting its diagonal to 1.
D3DMATRIX Identity() {
    D3DMATRIX m;
    std::memset(&m, 0, sizeof m);
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// Blend factors and the alpha test are stored and read back; the device
// draws opaque only.
constexpr DWORD kBlendZero = 1, kBlendOne = 2;

}  // namespace

DeviceState DefaultDeviceState(UINT width, UINT height, bool hasDepthBuffer) {
    DeviceState s;
    std::memset(&s, 0, sizeof s);

    DWORD* rs = s.renderStates;
    rs[D3DRS_ZENABLE] = hasDepthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_ALPHATESTENABLE] = FALSE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_SRCBLEND] = kBlendOne;
    rs[D3DRS_DESTBLEND] = kBlendZero;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAREF] = 0;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_DITHERENABLE] = FALSE;
    rs[D3DRS_ALPHABLENDENABLE] = FALSE;
    rs[D3DRS_FOGENABLE] = FALSE;
    rs[D3DRS_SPECULARENABLE] = FALSE;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_AMBIENT] = 0;
    rs[D3DRS_COLORVERTEX] = TRUE;

    // Only stage 0 starts enabled: colour is texture times diffuse, and alpha is the texture's
    // own. Stages 1 to 7 start disabled. Each stage starts with the coordinate set of its own
    // number, so stage 3 names set 3.
    for (DWORD stage = 0; stage < kTextureStages; ++stage) {
        DWORD* ts = s.stageStates[stage];
        ts[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;  // the diffuse colour at stage 0
        ts[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        ts[D3DTSS_TEXCOORDINDEX] = stage;
        ts[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        ts[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        ts[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        ts[D3DTSS_BORDERCOLOR] = 0;
        ts[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        ts[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        ts[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        ts[D3DTSS_MAXMIPLEVEL] = 0;
        ts[D3DTSS_MAXANISOTROPY] = 1;
        ts[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }

    s.world = s.view = s.projection = Identity();
    for (D3DMATRIX& m : s.textureMatrices) m = Identity();
    // Given a 640 by 480 target, this is X 0, Y 0, Width 640, Height 480, with depth running from
    // 0 to 1.
    s.viewport = {0, 0, width, height, 0.0f, 1.0f};
    s.vertexShader = 0;
    return s;
}

}  // namespace d3d8
