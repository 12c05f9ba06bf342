// SPDX-License-Identifier: MIT
#include "platform/d3d8/resource.h"

#include "platform/d3d8/device.h"

namespace d3d8 {

DeviceLink::DeviceLink(Device* device) : device(device) { device->ResourceCreated(); }

DeviceLink::~DeviceLink() { device->ResourceDestroyed(); }

HRESULT DeviceLink::GetDevice(IDirect3DDevice8** out) const {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    if (device->Released()) {
        *out = nullptr;
        return D3DERR_INVALIDCALL;
    }
    device->AddRef();
    *out = device;
    return D3D_OK;
}

}  // namespace d3d8
