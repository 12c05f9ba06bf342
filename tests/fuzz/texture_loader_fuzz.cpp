// SPDX-License-Identifier: MIT
// Any bytes through the texture loader onto a recording device, and through
// the decoders the Windows build uses alone: refused or turned into one
// picture of a size the device takes, never a crash, an out-of-bounds access
// or an unbounded allocation.
#include <d3dx8.h>

#include <cstddef>
#include <cstdint>

#include "platform/d3d8/raster_conventions.h"
#include "platform/d3dx/image_decode.h"
#include "support/recording_d3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    test_support::CallLog log;
    test_support::RecordingDevice device(&log);
    IDirect3DTexture8* texture = nullptr;
    const HRESULT result =
        D3DXCreateTextureFromFileInMemory(&device, data, static_cast<UINT>(size), &texture);
    if (SUCCEEDED(result)) {
        const auto* made = static_cast<test_support::RecordingTexture*>(texture);
        if (device.textures.size() != 1 || made != device.textures[0] || made->width == 0 ||
            made->height == 0 || made->width > d3d8::kRaster.maxTextureSize ||
            made->height > d3d8::kRaster.maxTextureSize)
            __builtin_trap();
        texture->Release();
    } else if (texture != nullptr) {
        __builtin_trap();  // a failure wrote the caller's pointer
    }

    d3dx::DecodedImage image;
    if (d3dx::DecodeImageBuiltIn(data, size, &image) &&
        (image.width == 0 || image.height == 0 || image.width > d3d8::kRaster.maxTextureSize ||
         image.height > d3d8::kRaster.maxTextureSize || image.words == nullptr))
        __builtin_trap();
    return 0;
}
