// The log's file on disk. It is written only while it is a plain file with a
// single name: never through a link, never into a pipe or a device (which are
// not even waited on), and by one run of a folder at a time. The run that
// takes it holds it open until its statistics are written, and every line goes
// to that open file: a log deleted or renamed during the run still gets the
// run's lines, and no other run's log does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Takes `name` for this run and empties it. When it cannot (a link, not a
// plain file, another name for it, no access, or another run holding it),
// says why in one line on stderr and leaves the file exactly as it was.
void TakeLogFile(const char* name);

// True when the last TakeLogFile found another run of this folder holding it.
bool LogFileInUseByAnotherRun();

// Appends one line of `size` bytes to the file taken, only while it is held:
// written in one piece, and a piece cut short (a full disk, a file-size limit)
// is taken back out, so the file always ends at a whole line. Once a line is
// lost, that is said once on stderr (`name` names the file) and no later line
// is written: the file is always the beginning of the run's log.
void AppendLogLine(const char* name, const char* line, size_t size);

// Gives the file up at the end of the run.
void ReleaseLogFile();

// What the last TakeLogFile and the lines since came to, for a caller that
// reports on the run (the replay tool): whether this run held the file, and
// whether every line reached it. `why` is what stderr was told when either is
// false ("is a symbolic link", "lost a line (File too large)").
struct LogFileOutcome {
    bool held = false;
    bool whole = false;
    std::string why;
};
LogFileOutcome LastLogFileOutcome();

// Called with every line handed to AppendLogLine (its CR LF included),
// whether or not the file is held: what the program logged, apart from what
// reached the disk. Null for none.
using LogLineObserver = void (*)(const char* line, size_t size);
void SetLogLineObserver(LogLineObserver observer);

// Windows marks a file that a filter or a link stands behind as a reparse
// point, with a tag saying what kind. Why a log of that kind is refused (the
// kinds that lead to another name), or null for a file to write as a plain one
// (a cloud placeholder, a deduplicated file). On every platform, for tests.
const char* ReparsePointRefusal(uint32_t tag);
