// SPDX-License-Identifier: MIT
// A resource's private data: blocks of bytes or interface pointers that a
// program attaches under GUIDs of its own and reads back.
#pragma once

#include <d3d8.h>

#include <vector>

namespace d3d8 {

class PrivateData {
public:
    PrivateData() = default;
    PrivateData(const PrivateData&) = delete;
    PrivateData& operator=(const PrivateData&) = delete;
    ~PrivateData();  // releases the interfaces held

    // An interface (flags D3DSPD_IUNKNOWN, data pointing at the pointer) is
    // AddRef'd while held. Replaces what the GUID held before.
    HRESULT Set(REFGUID guid, const void* data, DWORD size, DWORD flags);
    // With data null, or *size too small, *size receives the size needed.
    HRESULT Get(REFGUID guid, void* data, DWORD* size) const;
    HRESULT Free(REFGUID guid);

private:
    struct Entry {
        GUID guid;
        std::vector<BYTE> bytes;
        IUnknown* object;  // or null for bytes
    };
    Entry* Find(REFGUID guid);
    const Entry* Find(REFGUID guid) const;

    std::vector<Entry> entries_;
};

}  // namespace d3d8
