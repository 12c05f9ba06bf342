// SPDX-License-Identifier: MIT
#include "platform/backend/backend.h"

namespace platform {

// Lists seven sizes from 640x480 to 1920x1080, all at 60 Hz, first in X8R8G8B8 and then again in
// R5G6B5: fourteen modes in a fixed order.
std::vector<D3DDISPLAYMODE> StandardDisplayModes() {
    static const struct {
        UINT width, height;
    } kSizes[] = {{640, 480},   {800, 600},   {1024, 768}, {1280, 720},
                  {1280, 1024}, {1600, 1200}, {1920, 1080}};
    std::vector<D3DDISPLAYMODE> modes;
    for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
        for (const auto& size : kSizes) modes.push_back({size.width, size.height, 60, format});
    return modes;
}

}  // namespace platform
