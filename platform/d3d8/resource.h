// SPDX-License-Identifier: MIT
// What a buffer or texture shares with the device that made it: the device
// stays allocated while any of its resources lives (so GetDevice and the
// device's own bookkeeping are always safe), without adding to the public
// reference count that the application releases. Resource<> gives the
// methods every IDirect3DResource8 has.
#pragma once

#include <d3d8.h>

#include "platform/d3d8/private_data.h"
#include "platform/d3d8/ref_counted.h"

namespace d3d8 {

class Device;

class DeviceLink {
public:
    explicit DeviceLink(Device* device);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    Device* Owner() const { return device_; }
    // AddRefs the device for the caller; fails once the device was released.
    HRESULT GetDevice(IDirect3DDevice8** out) const;

private:
    Device* device_;
};

template <class Self, class Interface>
class Resource : public RefCounted<Self, Interface> {
public:
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) override {
        return link_.GetDevice(device);
    }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, const void* data, DWORD size,
                                             DWORD flags) override {
        return privateData_.Set(guid, data, size, flags);
    }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, void* data, DWORD* size) override {
        return privateData_.Get(guid, data, size);
    }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID guid) override {
        return privateData_.Free(guid);
    }
    // Priorities order managed resources for eviction; others have none (0).
    DWORD STDMETHODCALLTYPE SetPriority(DWORD newPriority) override {
        if (pool_ != D3DPOOL_MANAGED) return 0;
        const DWORD old = priority_;
        priority_ = newPriority;
        return old;
    }
    DWORD STDMETHODCALLTYPE GetPriority() override {
        return pool_ == D3DPOOL_MANAGED ? priority_ : 0;
    }
    void STDMETHODCALLTYPE PreLoad() override {}  // everything is in system memory already

    Device* Owner() const { return link_.Owner(); }

private:
    // First, so that it goes last: private data may hold the device's objects.
    DeviceLink link_;

protected:
    Resource(Device* device, D3DPOOL pool) : link_(device), pool_(pool) {}
    ~Resource() = default;

    D3DPOOL pool_;
    DWORD priority_ = 0;
    PrivateData privateData_;
};

}  // namespace d3d8
