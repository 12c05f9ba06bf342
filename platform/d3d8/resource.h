// What a buffer or texture shares with the device that made it: the device
// stays allocated while any of its resources lives (so GetDevice and the
// device's own bookkeeping are always safe), without adding to the public
// reference count that the application releases.
#pragma once

#include <d3d8.h>

namespace d3d8 {

class Device;

class DeviceLink {
public:
    explicit DeviceLink(Device* device);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    Device* Owner() const { return device; }
    // AddRefs the device for the caller; fails once the device was released.
    HRESULT GetDevice(IDirect3DDevice8** out) const;

private:
    Device* device;
};

}  // namespace d3d8
