// SPDX-License-Identifier: MIT
// The state a program has set on a device, recorded as the calls pass, so
// that it can be set again on the device after a reset has put everything
// back to its defaults: render states, texture stage states, transforms,
// textures, stream sources and the vertex shader. The textures and vertex
// buffers are held with a reference, as the device itself holds them.
#pragma once

#include <windows.h>
#include <d3d8.h>

#include <cstdint>
#include <map>
#include <utility>

namespace platform::gdi {

class DeviceRecord {
public:
    DeviceRecord() = default;
    ~DeviceRecord() { Clear(); }
    DeviceRecord(const DeviceRecord&) = delete;
    DeviceRecord& operator=(const DeviceRecord&) = delete;

    void RenderState(D3DRENDERSTATETYPE state, DWORD value) { renderStates_[state] = value; }
    void TextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
        stageStates_[{stage, type}] = value;
    }
    void Transform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix) {
        transforms_[state] = matrix;
    }
    // The transform recorded for `state`; false when none is.
    bool FindTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const {
        const auto found = transforms_.find(state);
        if (found == transforms_.end()) return false;
        *matrix = found->second;
        return true;
    }
    void Texture(DWORD stage, IDirect3DBaseTexture8* texture);
    void StreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride);
    void VertexShader(DWORD handle) {
        vertexShader_ = handle;
        hasVertexShader_ = true;
    }

    // Sets everything recorded on `device`, in the order states, transforms,
    // textures, streams, shader. The first failure's result, or D3D_OK.
    HRESULT Replay(IDirect3DDevice8* device) const;

    // Forgets everything (a reset by the program itself puts the defaults
    // back), releasing what was held.
    void Clear();

private:
    std::map<D3DRENDERSTATETYPE, DWORD> renderStates_;
    std::map<std::pair<DWORD, D3DTEXTURESTAGESTATETYPE>, DWORD> stageStates_;
    std::map<D3DTRANSFORMSTATETYPE, D3DMATRIX> transforms_;
    std::map<DWORD, IDirect3DBaseTexture8*> textures_;
    std::map<UINT, std::pair<IDirect3DVertexBuffer8*, UINT>> streams_;
    DWORD vertexShader_ = 0;
    bool hasVertexShader_ = false;
};

}  // namespace platform::gdi
