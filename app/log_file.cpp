// The log's file through the operating system's own calls: POSIX first, then
// Windows, which has the same kinds of names (links, hard links) to refuse.
// The run's hold on the file is a lock on one open handle, kept from
// TakeLogFile to ReleaseLogFile; every line opens the file again by name.
#include "app/log_file.h"

#include <cstdio>
#include <cstring>

namespace {

bool heldByAnotherRun = false;
// Set when a line is lost: no later line is written either, so that the log
// stays a whole-line beginning of the run's log and no detail line lands
// under another heading.
bool lineLost = false;

void SayLost(const char* name, const char* why) {
    std::fprintf(stderr, "tarvisk: %s %s; the run goes on without a log\n", name, why);
}

void SayInUse(const char* name) {
    std::fprintf(stderr,
                 "tarvisk: %s is in use by another run in this folder; this one ends without "
                 "touching it\n",
                 name);
}

}  // namespace

bool LogFileInUseByAnotherRun() { return heldByAnotherRun; }

#if !defined(_WIN32)

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

int heldFile = -1;  // the descriptor whose lock is this run's hold

// Never through a link at the name, never waiting for a pipe's other end,
// and never making a terminal the program's own.
constexpr int kOpenFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Why the open file is no place for the log; null when it is one.
const char* Unfit(int file, struct stat* info) {
    if (fstat(file, info) != 0) return "cannot be examined";
    if (!S_ISREG(info->st_mode)) return "is not a plain file";
    if (info->st_nlink != 1) return "has another name (a hard link)";
    return nullptr;
}

const char* OpenFailure(int error) {
    switch (error) {
        case ELOOP: return "is a symbolic link";
        case ENXIO: return "is not a plain file";  // a pipe that nobody reads
        case EISDIR: return "is a folder";
        default: return nullptr;
    }
}

void SayCannotOpen(const char* name, int error) {
    if (const char* why = OpenFailure(error)) return SayLost(name, why);
    std::fprintf(stderr, "tarvisk: %s cannot be written (%s); the run goes on without a log\n",
                 name, std::strerror(error));
}

}  // namespace

void TakeLogFile(const char* name) {
    ReleaseLogFile();
    heldByAnotherRun = false;
    lineLost = false;
    // A file-size limit then fails the write instead of ending the run.
    signal(SIGXFSZ, SIG_IGN);

    const int file = open(name, kOpenFlags, 0666);
    if (file < 0) return SayCannotOpen(name, errno);
    struct stat info;
    if (const char* why = Unfit(file, &info)) {
        close(file);
        return SayLost(name, why);
    }
    // flock belongs to this open file, so closing the descriptors that the
    // lines are written through leaves it in place. A file system without
    // locks still gets its log.
    if (flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(file);
        heldByAnotherRun = true;
        return SayInUse(name);
    }
    if (ftruncate(file, 0) != 0) {
        const int error = errno;
        close(file);
        return SayCannotOpen(name, error);
    }
    heldFile = file;
}

void AppendLogLine(const char* name, const char* line, size_t size) {
    if (heldFile < 0 || lineLost) return;
    lineLost = true;  // until the whole line is in
    const int file = open(name, kOpenFlags | O_APPEND, 0666);
    if (file < 0) return;
    struct stat before;
    if (Unfit(file, &before) == nullptr) {
        const ssize_t written = write(file, line, size);
        lineLost = written < 0 || static_cast<size_t>(written) != size;
        if (written > 0 && lineLost && ftruncate(file, before.st_size) != 0) {
            // The cut line stays: nothing more can be done for it.
        }
    }
    close(file);
}

void ReleaseLogFile() {
    if (heldFile < 0) return;
    close(heldFile);
    heldFile = -1;
}

#else  // Windows

#include <windows.h>

namespace {

HANDLE heldFile = INVALID_HANDLE_VALUE;  // the handle whose lock is this run's hold

// The name itself, a link included (so that it can be refused rather than
// followed); shared, so that each line can open it again during the run.
HANDLE OpenByName(const char* name) {
    return CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Why the open file is no place for the log; null when it is one.
const char* Unfit(HANDLE file, LARGE_INTEGER* size) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info))
        return "is not a plain file";
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return "is a symbolic link";
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return "is a folder";
    if (info.nNumberOfLinks != 1) return "has another name (a hard link)";
    size->LowPart = info.nFileSizeLow;
    size->HighPart = static_cast<LONG>(info.nFileSizeHigh);
    return nullptr;
}

// One byte far past any end of the file: locking it keeps other runs out
// without barring this run's writes, as a lock on the text itself would.
OVERLAPPED LockPlace() {
    OVERLAPPED place = {};
    place.OffsetHigh = 0x40000000;
    return place;
}

}  // namespace

void TakeLogFile(const char* name) {
    ReleaseLogFile();
    heldByAnotherRun = false;
    lineLost = false;

    const HANDLE file = OpenByName(name);
    if (file == INVALID_HANDLE_VALUE) return SayLost(name, "cannot be opened for writing");
    LARGE_INTEGER size;
    if (const char* why = Unfit(file, &size)) {
        CloseHandle(file);
        return SayLost(name, why);
    }
    OVERLAPPED place = LockPlace();
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place) &&
        GetLastError() == ERROR_LOCK_VIOLATION) {
        CloseHandle(file);
        heldByAnotherRun = true;
        return SayInUse(name);
    }
    LARGE_INTEGER start = {};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
        CloseHandle(file);
        return SayLost(name, "cannot be emptied");
    }
    heldFile = file;
}

void AppendLogLine(const char* name, const char* line, size_t size) {
    if (heldFile == INVALID_HANDLE_VALUE || lineLost) return;
    lineLost = true;  // until the whole line is in
    const HANDLE file = OpenByName(name);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER end;
    if (Unfit(file, &end) == nullptr && SetFilePointerEx(file, end, nullptr, FILE_BEGIN)) {
        DWORD written = 0;
        const BOOL wrote = WriteFile(file, line, static_cast<DWORD>(size), &written, nullptr);
        lineLost = !wrote || written != size;
        if (written != 0 && lineLost && SetFilePointerEx(file, end, nullptr, FILE_BEGIN))
            SetEndOfFile(file);
    }
    CloseHandle(file);
}

void ReleaseLogFile() {
    if (heldFile == INVALID_HANDLE_VALUE) return;
    CloseHandle(heldFile);
    heldFile = INVALID_HANDLE_VALUE;
}

#endif
