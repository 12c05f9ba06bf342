// "log.txt" in the working directory: taken and emptied once by OpenLog,
// then one line appended per WriteLog to the file taken (app/log_file.h).
#include <cstdarg>
#include <cstdio>

#include "app/application.h"
#include "app/log_file.h"

namespace {

const char kLogFileName[] = "log.txt";

// Far longer than any line the program writes.
constexpr size_t kLongestLine = 254;

}  // namespace

void Application::OpenLog() {
    logEnabled = true;
    // A log that cannot be had (a folder we cannot write to, a link, a pipe,
    // another run's log) is lost, not the run.
    TakeLogFile(kLogFileName);
}

void Application::WriteLog(const char* format, ...) {
    if (!logEnabled) return;
    // The line and its CR LF are formatted first and written in one piece,
    // so that a line reaches the file whole or not at all; the bytes are the
    // same on every platform.
    char line[kLongestLine + 2];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, kLongestLine + 1, format, arguments);
    va_end(arguments);
    if (length < 0 || static_cast<size_t>(length) > kLongestLine) return;
    line[length] = '\r';
    line[length + 1] = '\n';
    AppendLogLine(kLogFileName, line, static_cast<size_t>(length) + 2);
}
