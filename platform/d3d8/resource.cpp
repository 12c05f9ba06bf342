// SPDX-License-Identifier: MIT
#include "platform/d3d8/resource.h"

#include "platform/d3d8/device.h"

namespace d3d8 {

// Ties a resource to its device: construction and destruction are reported to the device, and
// GetDevice hands out a counted reference only while the device is unreleased.
DeviceLink::DeviceLink(Device* device) : device_(device) { device->ResourceCreated(); }

DeviceLink::~DeviceLink() { device_->ResourceDestroyed(); }

HRESULT DeviceLink::GetDevice(IDirect3DDevice8** out) const {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    if (device_->Released()) {
        *out = nullptr;
        return D3DERR_INVALIDCALL;
    }
    device_->AddRef();
    *out = device_;
    return D3D_OK;
}

}  // namespace d3d8
