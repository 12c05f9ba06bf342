// The log's file on disk. It is written only while it is a plain file with a
// single name: never through a link, never into a pipe or a device (which are
// not even waited on), and by one run of a folder at a time. The run that
// takes it holds it until its statistics are written.
#pragma once

#include <cstddef>

// Takes `name` for this run and empties it. When it cannot (a link, not a
// plain file, another name for it, no access, or another run holding it),
// says why in one line on stderr and leaves the file exactly as it was.
void TakeLogFile(const char* name);

// True when the last TakeLogFile found another run of this folder holding it.
bool LogFileInUseByAnotherRun();

// Appends one line of `size` bytes, only while the file is held: written in
// one piece, and a piece cut short (a full disk, a file-size limit) is taken
// back out, so the file always ends at a whole line. Once a line is lost no
// later one is written: the file is always the beginning of the run's log.
void AppendLogLine(const char* name, const char* line, size_t size);

// Gives the file up at the end of the run.
void ReleaseLogFile();
