// SPDX-License-Identifier: MIT
// An image file's bytes, read only from a plain file and without waiting:
// a pipe, a device or a folder at the name is refused, never read.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace d3dx {

struct FileBytes {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
};

// D3D_OK with the whole file; D3DXERR_INVALIDDATA for a file that is missing,
// not a plain file, empty, larger than any image accepted or cut short while
// read; E_OUTOFMEMORY when its bytes cannot be had.
HRESULT ReadImageFile(const char* path, FileBytes* bytes);

}  // namespace d3dx
