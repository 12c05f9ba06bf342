// SPDX-License-Identifier: MIT
// IUnknown for the device's objects: QueryInterface answers for the object's
// interface and those it derives from, and the public reference count is
// honest and starts at 1. At the last Release, Self::LastReleased() runs:
// unless Self has its own (the device, which its resources keep allocated),
// that deletes the object.
#pragma once

#include <d3d8.h>

#include "platform/d3d8/interface_ids.h"

namespace d3d8 {

template <class Self, class Interface>
class RefCounted : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (!Answers<Interface>(riid)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<Interface*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        if (references_ == 0) return 0;  // released already, kept for its resources
        const ULONG left = --references_;
        if (left == 0) static_cast<Self*>(this)->LastReleased();
        return left;
    }

protected:
    RefCounted() = default;
    ~RefCounted() = default;
    bool Released() const { return references_ == 0; }
    void LastReleased() { delete static_cast<Self*>(this); }

private:
    ULONG references_ = 1;
};

}  // namespace d3d8
