// SPDX-License-Identifier: MIT
#include "tools/replay/output_file.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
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

namespace {

// A new file at `path`, never an existing one nor through a link there.
FILE* OpenNewFile(const fs::path& path, std::string* why) {
#if defined(_WIN32)
    const int file = _open(path.string().c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                           _S_IREAD | _S_IWRITE);
    FILE* stream = file >= 0 ? _fdopen(file, "wb") : nullptr;
#else
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    FILE* stream = file >= 0 ? fdopen(file, "wb") : nullptr;
#endif
    if (stream != nullptr) return stream;
    *why = std::strerror(errno);
#if defined(_WIN32)
    if (file >= 0) _close(file);
#else
    if (file >= 0) close(file);
#endif
    return nullptr;
}

}  // namespace

WholeOutput::~WholeOutput() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    std::error_code problem;
    if (!part_.empty()) fs::remove(part_, problem);
}

bool WholeOutput::Open(const fs::path& path, std::string* why) {
    path_ = path;
    part_.clear();
    // The name itself, not what a link there leads to: a link (/dev/stdout,
    // say) is written through as it always was, not replaced by a file.
    std::error_code problem;
    const fs::file_type type = fs::symlink_status(path, problem).type();
    if (type != fs::file_type::regular && type != fs::file_type::not_found) {
        file_ = OpenOutputFile(path, why);
        return file_ != nullptr;
    }
    part_ = path.string() + ".part";
    fs::remove(part_, problem);  // an earlier run's, or a link: removed, not followed
    file_ = OpenNewFile(part_, why);
    if (file_ != nullptr) return true;
    // No file can be made beside it (a folder of another's, or a name such
    // as Windows' NUL, which is no file): written in place, as it always was.
    part_.clear();
    file_ = OpenOutputFile(path, why);
    return file_ != nullptr;
}

bool WholeOutput::Commit(std::string* why) {
    if (file_ == nullptr) return false;
    errno = 0;
    const bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    const int error = errno;
    const bool closed = std::fclose(file_) == 0;
    const int closeError = errno;
    file_ = nullptr;
    std::error_code problem;
    if (written && closed) {
        if (part_.empty()) return true;
        fs::rename(part_, path_, problem);
        if (!problem) return true;
        *why = problem.message();
    } else {
        const int reason = !written ? error : closeError;
        *why = std::strerror(reason != 0 ? reason : EIO);
    }
    if (!part_.empty()) fs::remove(part_, problem);
    return false;
}

bool WriteWholeFile(const fs::path& path, const std::vector<unsigned char>& bytes,
                    std::string* why) {
    WholeOutput output;
    if (!output.Open(path, why)) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), output.file()) != bytes.size()) {
        *why = std::strerror(errno != 0 ? errno : EIO);
        return false;  // the part is removed with `output`
    }
    return output.Commit(why);
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code problem;
    if (fs::equivalent(a, b, problem)) return true;  // both there, hard links too
    const fs::path first = fs::weakly_canonical(fs::absolute(a, problem), problem);
    if (problem) return false;
    const fs::path second = fs::weakly_canonical(fs::absolute(b, problem), problem);
    return !problem && first == second;
}

}  // namespace replay
