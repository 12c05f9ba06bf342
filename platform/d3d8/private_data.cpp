// SPDX-License-Identifier: MIT
#include "platform/d3d8/private_data.h"

#include <cstring>
#include <new>

namespace d3d8 {
namespace {

// Far beyond any real use; keeps a bad size from becoming a huge allocation.
constexpr DWORD kMaxPrivateDataBytes = 1u << 20;

}  // namespace

PrivateData::~PrivateData() {
    for (Entry& entry : entries_)
        if (entry.object != nullptr) entry.object->Release();
}

// The pointer refers into entries_, so it is good only until an entry is added or erased. A linear
// search is enough to find the match, since Set frees a GUID's old entry before adding a new one.
PrivateData::Entry* PrivateData::Find(REFGUID guid) {
    for (Entry& entry : entries_)
        if (entry.guid == guid) return &entry;
    return nullptr;
}

const PrivateData::Entry* PrivateData::Find(REFGUID guid) const {
    return const_cast<PrivateData*>(this)->Find(guid);
}

HRESULT PrivateData::Set(REFGUID guid, const void* data, DWORD size, DWORD flags) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    // Entry has no destructor of its own to release the object, so the early returns below, all
    // before AddRef, leave reference counts unchanged.
    Entry entry{guid, {}, nullptr};
    if ((flags & D3DSPD_IUNKNOWN) != 0) {
        if (size != sizeof(IUnknown*)) return D3DERR_INVALIDCALL;
        std::memcpy(&entry.object, data, sizeof entry.object);
        if (entry.object == nullptr) return D3DERR_INVALIDCALL;
    } else {
        if (size > kMaxPrivateDataBytes) return E_OUTOFMEMORY;
        const BYTE* bytes = static_cast<const BYTE*>(data);
        try {
            entry.bytes.assign(bytes, bytes + size);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    try {
        // Growing the list before anything is replaced means that a failed allocation leaves the
        // GUID's old value in place.
        entries_.reserve(entries_.size() + 1);  // the one step that can fail
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Must come before Free: when the same object is set again, releasing the old reference first
    // could destroy it.
    if (entry.object != nullptr) entry.object->AddRef();
    Free(guid);
    entries_.push_back(std::move(entry));
    return D3D_OK;
}

HRESULT PrivateData::Get(REFGUID guid, void* data, DWORD* size) const {
    if (size == nullptr) return D3DERR_INVALIDCALL;
    const Entry* entry = Find(guid);
    if (entry == nullptr) return D3DERR_NOTFOUND;
    const DWORD needed = entry->object != nullptr ? static_cast<DWORD>(sizeof(IUnknown*))
                                                  : static_cast<DWORD>(entry->bytes.size());
    if (data == nullptr) {
        *size = needed;
        return D3D_OK;
    }
    // On entry *size is the buffer's capacity. With 16 bytes stored and a capacity of 8, *size
    // becomes 16 and the buffer is left untouched.
    if (*size < needed) {
        *size = needed;
        return D3DERR_MOREDATA;
    }
    if (entry->object != nullptr) {
        entry->object->AddRef();  // the caller now holds a reference too
        std::memcpy(data, &entry->object, sizeof entry->object);
    } else if (needed != 0) {
        // A block of zero bytes can be stored and read back; it just has nothing to copy.
        std::memcpy(data, entry->bytes.data(), needed);
    }
    *size = needed;
    return D3D_OK;
}

HRESULT PrivateData::Free(REFGUID guid) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!(it->guid == guid)) continue;
        // Taken out first because erase destroys the entry and invalidates the iterator.
        IUnknown* object = it->object;
        entries_.erase(it);
        if (object != nullptr) object->Release();  // last: it may reach back here
        return D3D_OK;
    }
    return D3DERR_NOTFOUND;
}

}  // namespace d3d8
