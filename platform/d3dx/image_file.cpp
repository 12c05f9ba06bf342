// Reading an image file through the operating system's own calls: POSIX
// first, then Windows.
#include "platform/d3dx/image_file.h"

#include <d3dx8.h>

#include <new>

#include "platform/d3dx/image_decode.h"

#if !defined(_WIN32)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace d3dx {

HRESULT ReadImageFile(const char* path, FileBytes* bytes) {
    // Opening a pipe without O_NONBLOCK would wait for a writer for ever.
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return D3DXERR_INVALIDDATA;
    struct stat info;
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<uint64_t>(info.st_size) > kMaxImageFileBytes) {
        close(file);
        return D3DXERR_INVALIDDATA;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size]);
    if (!data) {
        close(file);
        return E_OUTOFMEMORY;
    }
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(file, data.get() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(file);
    if (got != size) return D3DXERR_INVALIDDATA;
    bytes->data = std::move(data);
    bytes->size = size;
    return D3D_OK;
}

}  // namespace d3dx

#else  // Windows

namespace d3dx {

HRESULT ReadImageFile(const char* path, FileBytes* bytes) {
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return D3DXERR_INVALIDDATA;
    LARGE_INTEGER length;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &length) ||
        length.QuadPart <= 0 || static_cast<uint64_t>(length.QuadPart) > kMaxImageFileBytes) {
        CloseHandle(file);
        return D3DXERR_INVALIDDATA;
    }
    const size_t size = static_cast<size_t>(length.QuadPart);
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size]);
    if (!data) {
        CloseHandle(file);
        return E_OUTOFMEMORY;
    }
    size_t got = 0;
    while (got < size) {
        DWORD n = 0;
        if (!ReadFile(file, data.get() + got, static_cast<DWORD>(size - got), &n, nullptr) ||
            n == 0)
            break;
        got += n;
    }
    CloseHandle(file);
    if (got != size) return D3DXERR_INVALIDDATA;
    bytes->data = std::move(data);
    bytes->size = size;
    return D3D_OK;
}

}  // namespace d3dx

#endif
