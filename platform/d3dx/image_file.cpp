// SPDX-License-Identifier: MIT
// Reading an image file through the operating system's own calls: POSIX
// first, then Windows. Each opens the name without waiting and refuses what
// is not a plain file; ReadWhole does the rest the same way on both.
#include "platform/d3dx/image_file.h"

#include <d3dx8.h>

#include <new>

#include "platform/d3dx/image_decode.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace d3dx {
namespace {

// All `size` bytes of an open plain file, as its system reports the size,
// through `read(place, wanted)`: the count of bytes read, 0 at the end or on
// a failure.
template <class Read>
HRESULT ReadWhole(int64_t size, Read read, FileBytes* bytes) {
    if (size <= 0 || static_cast<uint64_t>(size) > kMaxImageFileBytes) return D3DXERR_INVALIDDATA;
    const size_t length = static_cast<size_t>(size);
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[length]);
    if (!data) return E_OUTOFMEMORY;
    size_t got = 0;
    while (got < length) {
        const size_t n = read(data.get() + got, length - got);
        if (n == 0) break;
        got += n;
    }
    if (got != length) return D3DXERR_INVALIDDATA;  // cut short while read
    bytes->data = std::move(data);
    bytes->size = length;
    return D3D_OK;
}

}  // namespace

#if !defined(_WIN32)

HRESULT ReadImageFile(const char* path, FileBytes* bytes) {
    // Opening a pipe without O_NONBLOCK would wait for a writer for ever.
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return D3DXERR_INVALIDDATA;
    struct stat info;
    const bool plain = fstat(file, &info) == 0 && S_ISREG(info.st_mode);
    const auto readSome = [file](uint8_t* place, size_t wanted) -> size_t {
        for (;;) {
            const ssize_t n = read(file, place, wanted);
            if (n >= 0) return static_cast<size_t>(n);
            if (errno != EINTR) return 0;
        }
    };
    const HRESULT result = plain ? ReadWhole(info.st_size, readSome, bytes) : D3DXERR_INVALIDDATA;
    close(file);
    return result;
}

#else  // Windows

HRESULT ReadImageFile(const char* path, FileBytes* bytes) {
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return D3DXERR_INVALIDDATA;
    LARGE_INTEGER size;
    const bool plain = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size);
    // No image file accepted comes near 4 GB: a DWORD holds any count asked for.
    const auto readSome = [file](uint8_t* place, size_t wanted) -> size_t {
        DWORD n = 0;
        return ReadFile(file, place, static_cast<DWORD>(wanted), &n, nullptr) ? n : 0;
    };
    const HRESULT result = plain ? ReadWhole(size.QuadPart, readSome, bytes) : D3DXERR_INVALIDDATA;
    CloseHandle(file);
    return result;
}

#endif

}  // namespace d3dx
