// SPDX-License-Identifier: MIT
#include "platform/backend/numbered_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <unistd.h>
#endif

namespace platform {
namespace {

// Names taken by someone else between our look at the folder and our link.
constexpr int kAttempts = 1000;

// The highest number of the series in the working folder, or 0 when no name matches or the folder
// cannot be opened. An error midway ends the scan with the highest found so far.
unsigned long HighestInFolder(const std::string& prefix, const std::string& suffix) {
    std::error_code error;
    unsigned long highest = 0;
    for (auto entry = std::filesystem::directory_iterator(".", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        try {
            highest =
                std::max(highest, SeriesNumber(entry->path().filename().string(), prefix, suffix));
        } catch (const std::exception&) {
            // A name the narrow strings cannot hold (Windows): none of ours.
        }
    }
    return highest;
}

// Padded to at least four digits, which SeriesNumber demands: 7 becomes 0007, while 12345 keeps
// its five.
std::string SeriesName(const std::string& prefix, unsigned long number, const std::string& suffix) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%04lu", number);
    return prefix + digits + suffix;
}

// A temporary name of this process: made afresh for each file.
std::string TemporaryName(const std::string& prefix, unsigned long process) {
    // Atomic, so that two threads saving at once get different names; the process number keeps
    // other processes apart.
    static std::atomic<unsigned long> counter{0};
    return prefix + "tmp-" + std::to_string(process) + "-" + std::to_string(++counter) + ".tmp";
}

#ifdef _WIN32

std::string LastError() { return std::system_category().message(static_cast<int>(GetLastError())); }

// Created afresh (never an existing file or link) and written whole.
bool WriteTemporary(const std::string& temp, const std::vector<unsigned char>& bytes,
                    std::string* why) {
    const HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *why = "cannot write in the working folder (" + LastError() + ")";
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD written = 0;
        // WriteFile counts in a DWORD, so the bytes go out in pieces of at most 1 GiB: 2.5 GiB
        // takes at least three rounds.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        // A success that wrote nothing counts as a failure, or the loop would never end.
        ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) != FALSE && written > 0;
        done += written;
    }
    // The error is read before CloseHandle and DeleteFileA can replace it.
    if (!ok) *why = "cannot write " + temp + " (" + LastError() + ")";
    if (!CloseHandle(file) && ok) {
        ok = false;
        *why = "cannot write " + temp + " (" + LastError() + ")";
    }
    // Only after the handle is closed: the file was opened without sharing, so it could not be
    // deleted while open.
    if (!ok) DeleteFileA(temp.c_str());
    return ok;
}

// 1: named; 0: the name is taken; -1: failed, `why` says why.
int NameIt(const std::string& temp, const std::string& name, std::string* why) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails where the name exists, and that failure
    // becomes the 0 below.
    if (MoveFileExA(temp.c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH)) return 1;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return 0;
    *why = "cannot name it " + name + " (" + LastError() + ")";
    return -1;
}

void Remove(const std::string& temp) { DeleteFileA(temp.c_str()); }
unsigned long ProcessNumber() { return GetCurrentProcessId(); }

#else

std::string ErrorText(int error) { return std::strerror(error); }

bool WriteTemporary(const std::string& temp, const std::vector<unsigned char>& bytes,
                    std::string* why) {
    const int file = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0) {
        *why = "cannot write in the working folder (" + ErrorText(errno) + ")";
        return false;
    }
    size_t done = 0;
    int error = 0;
    while (error == 0 && done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from `done`. An interrupted
        // one (EINTR) leaves `error` at 0 and is tried again.
        const ssize_t written = write(file, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
        } else if (written < 0 && errno != EINTR) {
            error = errno;
        } else if (written == 0) {
            // A write of nothing sets no errno; it is reported as a full disk, which also ends the
            // loop.
            error = ENOSPC;
        }
    }
    // Closing can bring up a late write error, but an earlier error is the one reported.
    if (close(file) != 0 && error == 0) error = errno;
    if (error == 0) return true;
    *why = "cannot write " + temp + " (" + ErrorText(error) + ")";
    unlink(temp.c_str());
    return false;
}

int NameIt(const std::string& temp, const std::string& name, std::string* why) {
    // A second name for the whole file, which fails where the name is taken
    // (by a link too, dangling or not).
    if (link(temp.c_str(), name.c_str()) == 0) {
        // The contents live on under the new name. A failure here is ignored, as the file is
        // already named.
        unlink(temp.c_str());
        return 1;
    }
    if (errno == EEXIST) return 0;
    // Folders without hard links (FAT, some network shares): a move that
    // replaces nothing.
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return 1;
    // errno is now that of renameat2, which can also find the name taken.
    if (errno == EEXIST) return 0;
    *why = "cannot name it " + name + " (" + ErrorText(errno) + ")";
    return -1;
}

void Remove(const std::string& temp) { unlink(temp.c_str()); }
unsigned long ProcessNumber() { return static_cast<unsigned long>(getpid()); }

#endif

}  // namespace

// The number between prefix and suffix, or 0 for a name outside the series, so that
// HighestInFolder can take the maximum without a special case.
unsigned long SeriesNumber(const std::string& name, const std::string& prefix,
                           const std::string& suffix) {
    // Room for at least four digits. It also keeps prefix and suffix from overlapping and the
    // length subtracted below from wrapping round.
    if (name.size() < prefix.size() + 4 + suffix.size()) return 0;
    if (name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Nine digits at most, 999999999, fit a 32-bit unsigned long, so stoul cannot throw; longer
    // numbers are passed over.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoul(digits);
}

// Writes the whole file under a temporary name first and then gives it its number, so that the
// numbered name appears only with complete contents. Returns the name, or an empty string with the
// reason in `why`.
std::string SaveNumbered(const std::string& prefix, const std::string& suffix,
                         const std::vector<unsigned char>& bytes, std::string* why) {
    // Emptied first because the test after the loop takes an empty `why` to mean that every
    // attempt found its name taken.
    why->clear();
    const std::string temp = TemporaryName(prefix, ProcessNumber());
    if (!WriteTemporary(temp, bytes, why)) return "";
    // One past the highest, so gaps stay open: with 0003 and 0007 in the folder, 0008 is tried
    // first.
    unsigned long number = HighestInFolder(prefix, suffix) + 1;
    for (int attempt = 0; attempt < kAttempts; ++attempt, ++number) {
        const std::string name = SeriesName(prefix, number, suffix);
        // When the name is taken (0), the same temporary file is offered under the next number,
        // without writing it again or rescanning the folder.
        const int named = NameIt(temp, name, why);
        if (named == 1) return name;
        if (named < 0) break;
    }
    if (why->empty()) *why = "no free name";
    // NameIt leaves the temporary file in place when it does not succeed, so it is removed here.
    Remove(temp);
    return "";
}

}  // namespace platform
