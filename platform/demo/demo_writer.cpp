// SPDX-License-Identifier: MIT
#include "platform/demo/demo_writer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#include <io.h>
#else
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#endif

namespace platform::demo {
namespace {

#if defined(_WIN32)
constexpr int kCreate = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY;
int OpenNew(const char* path) { return _open(path, kCreate, _S_IREAD | _S_IWRITE); }
long WriteSome(int file, const char* data, size_t size) {
    return _write(file, data, static_cast<unsigned>(size));
}
void CloseFile(int file) { _close(file); }
bool MakeDurable(int file) { return _commit(file) == 0; }
void RemoveFile(const char* path) { DeleteFileA(path); }
// Windows keeps a file open for writing from being deleted: the new file
// then cannot be made, which says so.
bool PartInUse(const char*) { return false; }
void HoldPart(int) {}
bool RenameOver(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
// Why the name cannot take a recording; null when it is free or a plain file.
const char* UnfitTarget(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return nullptr;  // not there yet
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a folder";
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return "is a link";
    const HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    BY_HANDLE_FILE_INFORMATION info;
    const bool linked = GetFileInformationByHandle(file, &info) && info.nNumberOfLinks != 1;
    CloseHandle(file);
    return linked ? "has another name (a hard link)" : nullptr;
}
#else
constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
int OpenNew(const char* path) { return open(path, kCreate, 0666); }
long WriteSome(int file, const char* data, size_t size) { return write(file, data, size); }
void CloseFile(int file) { close(file); }
bool MakeDurable(int file) { return fsync(file) == 0 || errno == EINVAL; }
void RemoveFile(const char* path) { unlink(path); }
// A run holds a lock on the file it records into, for as long as it is open.
bool PartInUse(const char* path) {
    const int file = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat info;
    const bool held = fstat(file, &info) == 0 && S_ISREG(info.st_mode) &&
                      flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(file);
    return held;
}
void HoldPart(int file) {
    flock(file, LOCK_EX | LOCK_NB);
    // A file-size limit then fails the write instead of ending the run, as
    // for the log, which the program may not have taken yet.
    signal(SIGXFSZ, SIG_IGN);
}
bool RenameOver(const char* from, const char* to) { return rename(from, to) == 0; }
const char* UnfitTarget(const char* path) {
    struct stat info;
    if (lstat(path, &info) != 0) return nullptr;
    if (S_ISLNK(info.st_mode)) return "is a symbolic link";
    if (S_ISDIR(info.st_mode)) return "is a folder";
    if (!S_ISREG(info.st_mode)) return "is not a plain file";
    if (info.st_nlink != 1) return "has another name (a hard link)";
    return nullptr;
}
#endif

}  // namespace

Writer::~Writer() {
    if (Recording()) Finish();
}

bool Writer::Open(const std::string& path) {
    path_ = path;
    part_ = path + ".part";
    frames_ = 0;
    last_ = IdentityView();  // where a walk of no frames ends
    if (const char* why = UnfitTarget(path.c_str())) {
        std::fprintf(stderr, "tarvisk: the demo %s %s; the walk is not recorded\n", path.c_str(),
                     why);
        return false;
    }
    // What an earlier run left at the temporary name goes first (a link
    // there is removed, not followed); the file is then new, and ours. One
    // that a run still records into is left to it.
    if (PartInUse(part_.c_str())) {
        std::fprintf(stderr,
                     "tarvisk: the demo %s is being recorded by another run; the walk is not "
                     "recorded\n",
                     path.c_str());
        return false;
    }
    RemoveFile(part_.c_str());
    const int file = OpenNew(part_.c_str());
    if (file >= 0) HoldPart(file);
    if (file < 0) {
        std::fprintf(stderr,
                     "tarvisk: the demo %s cannot be written (%s); the walk is not recorded\n",
                     part_.c_str(), std::strerror(errno));
        return false;
    }
    handle_ = file;
    if (!Write(HeaderLine())) return false;
    return true;
}

bool Writer::Write(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const long written =
            WriteSome(static_cast<int>(handle_), text.data() + done, text.size() - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            Abandon(written < 0 ? std::strerror(errno) : "nothing written");
            return false;
        }
    }
    return true;
}

void Writer::Abandon(const std::string& why) {
    CloseFile(static_cast<int>(handle_));
    handle_ = -1;
    RemoveFile(part_.c_str());
    std::fprintf(stderr, "tarvisk: the demo %s lost a frame (%s); the recording is given up\n",
                 path_.c_str(), why.c_str());
}

void Writer::Frame(uint8_t keys, const ViewBits& view) {
    if (!Recording()) return;
    if (frames_ == kMostFrames) {
        Abandon("it holds the most frames a demo may have");
        return;
    }
    if (!Write(FrameLine(keys, ViewCheck(view)))) return;
    ++frames_;
    last_ = view;
}

void Writer::Finish() {
    if (!Recording()) return;
    if (!Write(EndLines(frames_, last_))) return;
    if (!MakeDurable(static_cast<int>(handle_))) {
        Abandon(std::strerror(errno));
        return;
    }
    CloseFile(static_cast<int>(handle_));
    handle_ = -1;
    // The name may have become something else during the run.
    if (const char* why = UnfitTarget(path_.c_str())) {
        std::fprintf(stderr, "tarvisk: the demo %s %s now; the walk is left in %s\n", path_.c_str(),
                     why, part_.c_str());
        return;
    }
    if (!RenameOver(part_.c_str(), path_.c_str())) {
        std::fprintf(stderr, "tarvisk: the demo %s cannot be named (%s); the walk is left in %s\n",
                     path_.c_str(), std::strerror(errno), part_.c_str());
    }
}

}  // namespace platform::demo
