// SPDX-License-Identifier: MIT
#include "tools/replay/output_file.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace replay {

namespace fs = std::filesystem;

#if !defined(_WIN32)

FILE* OpenOutputFile(const fs::path& path, std::string* why) {
    // Not emptied by the open: a file refused below is left as it was.
    const int file =
        open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (file < 0) {
        *why = errno == ENXIO ? "is a pipe (that nobody reads)" : std::strerror(errno);
        return nullptr;
    }
    struct stat info;
    const char* refusal = nullptr;
    if (fstat(file, &info) != 0) {
        refusal = "cannot be examined";
    } else if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
        refusal = "is a pipe";
    } else if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) {
        refusal = "is not a plain file";
    }
    if (refusal == nullptr && S_ISREG(info.st_mode) && ftruncate(file, 0) != 0)
        refusal = std::strerror(errno);
    // Ordinary blocking writes from here on.
    const int flags = fcntl(file, F_GETFL);
    if (refusal == nullptr && (flags < 0 || fcntl(file, F_SETFL, flags & ~O_NONBLOCK) != 0))
        refusal = std::strerror(errno);
    FILE* stream = refusal == nullptr ? fdopen(file, "wb") : nullptr;
    if (stream != nullptr) return stream;
    *why = refusal != nullptr ? refusal : std::strerror(errno);
    close(file);
    return nullptr;
}

#else

FILE* OpenOutputFile(const fs::path& path, std::string* why) {
    // A named pipe is never waited on by CreateFile: it is busy or it is not.
    FILE* stream = std::fopen(path.string().c_str(), "wb");
    if (stream == nullptr) {
        *why = std::strerror(errno);
        return nullptr;
    }
    const DWORD type = GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_CHAR) return stream;
    std::fclose(stream);
    *why = type == FILE_TYPE_PIPE ? "is a pipe" : "is not a plain file";
    return nullptr;
}

#endif

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code problem;
    if (fs::equivalent(a, b, problem)) return true;  // both there, hard links too
    const fs::path first = fs::weakly_canonical(fs::absolute(a, problem), problem);
    if (problem) return false;
    const fs::path second = fs::weakly_canonical(fs::absolute(b, problem), problem);
    return !problem && first == second;
}

}  // namespace replay
