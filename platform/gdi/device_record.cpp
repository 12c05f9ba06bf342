// SPDX-License-Identifier: MIT
#include "platform/gdi/device_record.h"

namespace platform::gdi {

// Keeps one remembered value per slot: Texture and StreamSource trade references as slots change,
// Replay sets what is remembered on a device, and Clear gives the references back.
void DeviceRecord::Texture(DWORD stage, IDirect3DBaseTexture8* texture) {
    // Taken before the old reference is dropped: if the same texture is set again, releasing first
    // could destroy it.
    if (texture != nullptr) texture->AddRef();
    IDirect3DBaseTexture8*& held = textures_[stage];
    if (held != nullptr) held->Release();
    held = texture;
}

void DeviceRecord::StreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    if (buffer != nullptr) buffer->AddRef();
    auto& held = streams_[stream];
    if (held.first != nullptr) held.first->Release();
    held = {buffer, stride};
}

HRESULT DeviceRecord::Replay(IDirect3DDevice8* device) const {
    HRESULT first = D3D_OK;
    const auto note = [&first](HRESULT result) {
        // A failure does not stop the replay; the later states are still set.
        if (FAILED(result) && SUCCEEDED(first)) first = result;
    };
    for (const auto& [state, value] : renderStates_) note(device->SetRenderState(state, value));
    for (const auto& [key, value] : stageStates_)
        note(device->SetTextureStageState(key.first, key.second, value));
    for (const auto& [state, matrix] : transforms_) note(device->SetTransform(state, &matrix));
    // A null recorded for a stage is replayed too, as an explicit unbinding.
    for (const auto& [stage, texture] : textures_) note(device->SetTexture(stage, texture));
    for (const auto& [stream, source] : streams_)
        note(device->SetStreamSource(stream, source.first, source.second));
    if (hasVertexShader_) note(device->SetVertexShader(vertexShader_));
    return first;
}

void DeviceRecord::Clear() {
    for (auto& [stage, texture] : textures_)
        if (texture != nullptr) texture->Release();
    for (auto& [stream, source] : streams_)
        if (source.first != nullptr) source.first->Release();
    renderStates_.clear();
    stageStates_.clear();
    transforms_.clear();
    // Emptied after the releases, so a second Clear, as from the destructor, releases nothing
    // twice.
    textures_.clear();
    streams_.clear();
    vertexShader_ = 0;
    hasVertexShader_ = false;
}

}  // namespace platform::gdi
