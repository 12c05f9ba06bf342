// The log's file through the operating system's own calls: POSIX first, then
// Windows, which has the same kinds of names (links, hard links) to refuse.
// The run's hold on the file is a lock on one open handle, kept from
// TakeLogFile to ReleaseLogFile, and every line is written through that
// handle. (Opening the file again by name for each line, as the log once did,
// sent a run's statistics into whatever file had that name by then: after a
// delete or a rename, the next run's log.)
#include "app/log_file.h"

#include <cstdio>
#include <cstring>

namespace {

bool heldByAnotherRun = false;
// Set when a line is lost: no later line is written either, so that the log
// stays a whole-line beginning of the run's log and no detail line lands
// under another heading.
bool lineLost = false;
LogFileOutcome outcome;
LogLineObserver lineObserver = nullptr;

// Every refusal is said on stderr and kept for LastLogFileOutcome.
void SayLost(const char* name, const char* why) {
    outcome.why = why;
    std::fprintf(stderr, "tarvisk: %s %s; the run goes on without a log\n", name, why);
}

void SayInUse(const char* name) {
    outcome.why = "is in use by another run in this folder";
    std::fprintf(stderr, "tarvisk: %s %s; this one ends without touching it\n", name,
                 outcome.why.c_str());
}

// Said once per run: the first lost line is the last one tried.
void SayLineLost(const char* name, const char* why) {
    outcome.whole = false;
    outcome.why = std::string("lost a line (") + why + ")";
    std::fprintf(stderr, "tarvisk: %s %s; nothing more is written to it\n", name,
                 outcome.why.c_str());
}

// A refusal that has a system's reason with it: "cannot be written (...)".
void SayLostBecause(const char* name, const char* what, const char* because) {
    const std::string why = std::string(what) + " (" + because + ")";
    SayLost(name, why.c_str());
}

// The start of every TakeLogFile: nothing held, nothing said yet.
void StartTaking() {
    ReleaseLogFile();
    heldByAnotherRun = false;
    lineLost = false;
    outcome = LogFileOutcome();
}

// The file is this run's from now on.
void Held() {
    outcome.held = true;
    outcome.whole = true;
}

}  // namespace

LogFileOutcome LastLogFileOutcome() { return outcome; }

void SetLogLineObserver(LogLineObserver observer) { lineObserver = observer; }

namespace {

void Observe(const char* line, size_t size) {
    if (lineObserver != nullptr) lineObserver(line, size);
}

// Reparse tags, as Windows documents them.
constexpr uint32_t kMountPointTag = 0xA0000003;  // a junction, or a volume mounted there
constexpr uint32_t kSymbolicLinkTag = 0xA000000C;
constexpr uint32_t kWslSymbolicLinkTag = 0xA000001D;
// Set in the tag of every kind that stands for another named file or folder.
constexpr uint32_t kNameSurrogateBit = 0x20000000;

}  // namespace

bool LogFileInUseByAnotherRun() { return heldByAnotherRun; }

const char* ReparsePointRefusal(uint32_t tag) {
    switch (tag) {
        case kSymbolicLinkTag: return "is a symbolic link";
        case kMountPointTag: return "is a junction or mount point";
        case kWslSymbolicLinkTag: return "is a symbolic link (of WSL)";
        default:
            return (tag & kNameSurrogateBit) != 0 ? "is a link to another name (a name surrogate)"
                                                  : nullptr;
    }
}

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
// and never making a terminal the program's own; every write at the end.
constexpr int kOpenFlags =
    O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Why the open file is no place for the log; null when it is one.
const char* Unfit(int file) {
    struct stat info;
    if (fstat(file, &info) != 0) return "cannot be examined";
    if (!S_ISREG(info.st_mode)) return "is not a plain file";
    if (info.st_nlink != 1) return "has another name (a hard link)";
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
    SayLostBecause(name, "cannot be written", std::strerror(error));
}

}  // namespace

void TakeLogFile(const char* name) {
    StartTaking();
    // A file-size limit then fails the write instead of ending the run.
    signal(SIGXFSZ, SIG_IGN);

    const int file = open(name, kOpenFlags, 0666);
    if (file < 0) return SayCannotOpen(name, errno);
    if (const char* why = Unfit(file)) {
        close(file);
        return SayLost(name, why);
    }
    // flock belongs to this open file and lasts while it is open. A file
    // system without locks still gets its log.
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
    Held();
}

void AppendLogLine(const char* name, const char* line, size_t size) {
    Observe(line, size);
    if (heldFile < 0 || lineLost) return;
    struct stat before;
    int error = fstat(heldFile, &before) == 0 ? 0 : errno;
    size_t done = 0;
    while (error == 0 && done < size) {
        const ssize_t written = write(heldFile, line + done, size - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
        } else if (written < 0 && errno != EINTR) {
            error = errno;  // the second try after a short write says why
        } else if (written == 0) {
            error = EIO;
        }
    }
    if (error == 0) return;
    lineLost = true;
    if (done > 0 && ftruncate(heldFile, before.st_size) != 0) {
        // The cut line stays: nothing more can be done for it.
    }
    SayLineLost(name, std::strerror(error));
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

// Shared for reading, so that the log can be looked at during the run.
// `flags` FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, so that it can be
// refused rather than followed.
HANDLE OpenByName(const char* name, DWORD flags) {
    return CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

bool Examine(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, info);
}

// Why the open file is no place for the log; null when it is one.
const char* Unfit(const BY_HANDLE_FILE_INFORMATION& info) {
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return "is a folder";
    if (info.nNumberOfLinks != 1) return "has another name (a hard link)";
    return nullptr;
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// The file at `name`, opened for the log, or why not (and an invalid handle).
// A reparse point is looked at by its tag: a link is refused; any other kind
// (a cloud placeholder, a deduplicated file) is opened again as the plain
// file its filter shows, and must still be the file that was examined.
HANDLE OpenLogFile(const char* name, const char** why) {
    const HANDLE first = OpenByName(name, FILE_FLAG_OPEN_REPARSE_POINT);
    if (first == INVALID_HANDLE_VALUE) {
        *why = "cannot be opened for writing";
        return first;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!Examine(first, &info)) {
        *why = "is not a plain file";
    } else if (!(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        *why = Unfit(info);
    } else {
        FILE_ATTRIBUTE_TAG_INFO tag;
        *why = GetFileInformationByHandleEx(first, FileAttributeTagInfo, &tag, sizeof tag)
                   ? ReparsePointRefusal(tag.ReparseTag)
                   : "is a reparse point of a kind that cannot be read";
        if (*why == nullptr) {
            const HANDLE plain = OpenByName(name, 0);
            BY_HANDLE_FILE_INFORMATION plainInfo;
            if (plain == INVALID_HANDLE_VALUE) {
                *why = "cannot be opened for writing";
            } else if (!Examine(plain, &plainInfo) || !SameFile(info, plainInfo)) {
                *why = "changed while it was being opened";
            } else {
                *why = Unfit(plainInfo);
            }
            CloseHandle(first);
            if (*why == nullptr) return plain;
            if (plain != INVALID_HANDLE_VALUE) CloseHandle(plain);
            return INVALID_HANDLE_VALUE;
        }
    }
    if (*why == nullptr) return first;
    CloseHandle(first);
    return INVALID_HANDLE_VALUE;
}

// One byte far past any end of the file: locking it keeps other runs out
// without barring this run's writes, as a lock on the text itself would.
OVERLAPPED LockPlace() {
    OVERLAPPED place = {};
    place.OffsetHigh = 0x40000000;
    return place;
}

bool LockByte(HANDLE file, OVERLAPPED place) {
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place);
}

// Windows' own sentence for `error`, without its full stop and line end.
void ErrorText(DWORD error, char* text, DWORD size) {
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, text, size, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                          text[length - 1] == '.' || text[length - 1] == ' '))
        --length;
    if (length == 0) {
        std::snprintf(text, size, "Windows error %lu", static_cast<unsigned long>(error));
        return;
    }
    text[length] = '\0';
}

}  // namespace

void TakeLogFile(const char* name) {
    StartTaking();

    const char* why = nullptr;
    const HANDLE file = OpenLogFile(name, &why);
    if (file == INVALID_HANDLE_VALUE) return SayLost(name, why);
    OVERLAPPED place = LockPlace();
    if (!LockByte(file, place) && GetLastError() == ERROR_LOCK_VIOLATION) {
        // A run locks that one byte alone: a lock that covers the next byte
        // too is another program's, over the whole file, and no run's.
        OVERLAPPED next = place;
        next.Offset += 1;
        const bool anotherProgram = !LockByte(file, next) && GetLastError() == ERROR_LOCK_VIOLATION;
        CloseHandle(file);  // gives up the probe's lock with it
        if (anotherProgram) return SayLost(name, "is locked by another program");
        heldByAnotherRun = true;
        return SayInUse(name);
    }
    // A file that is empty already (made just now) is not emptied again: on
    // a full disk that can fail too, and the first line says why instead.
    LARGE_INTEGER size = {}, start = {};
    if (!GetFileSizeEx(file, &size) ||
        (size.QuadPart != 0 &&
         (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file)))) {
        char why[256];
        ErrorText(GetLastError(), why, sizeof why);
        CloseHandle(file);
        return SayLostBecause(name, "cannot be emptied", why);
    }
    heldFile = file;
    Held();
}

void AppendLogLine(const char* name, const char* line, size_t size) {
    Observe(line, size);
    if (heldFile == INVALID_HANDLE_VALUE || lineLost) return;
    LARGE_INTEGER end;
    DWORD written = 0;
    DWORD error = ERROR_SUCCESS;
    if (!GetFileSizeEx(heldFile, &end) || !SetFilePointerEx(heldFile, end, nullptr, FILE_BEGIN) ||
        !WriteFile(heldFile, line, static_cast<DWORD>(size), &written, nullptr)) {
        error = GetLastError();
    } else if (written != size) {
        error = ERROR_DISK_FULL;  // a write to a disk file cut short
    }
    if (error == ERROR_SUCCESS) return;
    lineLost = true;
    if (written != 0 && SetFilePointerEx(heldFile, end, nullptr, FILE_BEGIN))
        SetEndOfFile(heldFile);
    char why[256];
    ErrorText(error, why, sizeof why);
    SayLineLost(name, why);
}

void ReleaseLogFile() {
    if (heldFile == INVALID_HANDLE_VALUE) return;
    CloseHandle(heldFile);
    heldFile = INVALID_HANDLE_VALUE;
}

#endif
