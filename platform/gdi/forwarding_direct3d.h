// SPDX-License-Identifier: MIT
// An IDirect3D8 that hands every call, slot for slot, to another Direct3D
// object: the base of a wrapper that changes a few of them. IUnknown's three
// are the wrapper's own.
#pragma once

#include <windows.h>
#include <d3d8.h>

namespace platform::gdi {

// Passes the Direct3D 8 factory interface through to the object given at construction: arguments,
// out pointers and results go across untouched, and nothing is cached or checked. The class stays
// abstract until a derived one supplies QueryInterface, AddRef and Release. That class overrides
// just the calls it wants to change and can still reach the plain behaviour through the base
// method or inner_.
class ForwardingDirect3D : public IDirect3D8 {
public:
    // Takes no reference and does not check for null: the pointer must be valid before the first
    // forwarded call and stay so until the last.
    explicit ForwardingDirect3D(IDirect3D8* inner) : inner_(inner) {}
    // IDirect3D8 declares no virtual destructor, so a derived object must be deleted through its
    // own type or this one, never through an IDirect3D8 pointer. Nothing is released on inner_
    // here.
    virtual ~ForwardingDirect3D() = default;
    // Borrowed, with no AddRef as a COM getter would do: a caller that keeps the pointer takes its
    // own reference.
    IDirect3D8* Inner() const { return inner_; }

    HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void* initializeFunction) override {
        return inner_->RegisterSoftwareDevice(initializeFunction);
    }
    UINT STDMETHODCALLTYPE GetAdapterCount() override { return inner_->GetAdapterCount(); }
    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD flags,
                                                   D3DADAPTER_IDENTIFIER8* identifier) override {
        return inner_->GetAdapterIdentifier(adapter, flags, identifier);
    }
    // Bounds the index of EnumAdapterModes: a count of 3 means modes 0, 1 and 2. An override that
    // hides or adds modes has to change both methods together.
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter) override {
        return inner_->GetAdapterModeCount(adapter);
    }
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, UINT mode,
                                               D3DDISPLAYMODE* displayMode) override {
        return inner_->EnumAdapterModes(adapter, mode, displayMode);
    }
    HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter,
                                                    D3DDISPLAYMODE* displayMode) override {
        return inner_->GetAdapterDisplayMode(adapter, displayMode);
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE checkType,
                                              D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                                              BOOL windowed) override {
        return inner_->CheckDeviceType(adapter, checkType, displayFormat, backBufferFormat,
                                       windowed);
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType,
                                                D3DFORMAT adapterFormat, DWORD usage,
                                                D3DRESOURCETYPE resourceType,
                                                D3DFORMAT checkFormat) override {
        return inner_->CheckDeviceFormat(adapter, deviceType, adapterFormat, usage, resourceType,
                                         checkFormat);
    }
    HRESULT STDMETHODCALLTYPE
    CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat,
                               BOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType) override {
        return inner_->CheckDeviceMultiSampleType(adapter, deviceType, surfaceFormat, windowed,
                                                  multiSampleType);
    }
    HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType,
                                                     D3DFORMAT adapterFormat,
                                                     D3DFORMAT renderTargetFormat,
                                                     D3DFORMAT depthStencilFormat) override {
        return inner_->CheckDepthStencilMatch(adapter, deviceType, adapterFormat,
                                              renderTargetFormat, depthStencilFormat);
    }
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType,
                                            D3DCAPS8* caps) override {
        return inner_->GetDeviceCaps(adapter, deviceType, caps);
    }
    HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT adapter) override {
        return inner_->GetAdapterMonitor(adapter);
    }
    // The device comes straight from the inner object, so its calls bypass this wrapper. An
    // override that wants to see them must replace *returnedDevice after a success. Whatever the
    // inner object writes back into presentationParameters reaches the caller too.
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                                           DWORD behaviorFlags,
                                           D3DPRESENT_PARAMETERS* presentationParameters,
                                           IDirect3DDevice8** returnedDevice) override {
        return inner_->CreateDevice(adapter, deviceType, focusWindow, behaviorFlags,
                                    presentationParameters, returnedDevice);
    }

protected:
    // Not owned here: a derived class that holds a reference has to give it back itself.
    IDirect3D8* inner_;
};

}  // namespace platform::gdi
