// "log.txt" in the working directory: emptied once by OpenLog, then one
// line appended per WriteLog, the file opened and closed on every call.
#include <cstdarg>
#include <cstdio>

#include "app/application.h"

namespace {
const char kLogFileName[] = "log.txt";
}

void Application::OpenLog() {
    logEnabled = true;
    // A folder we cannot write to loses the log, not the run.
    if (FILE* file = std::fopen(kLogFileName, "wb")) std::fclose(file);
}

void Application::WriteLog(const char* format, ...) {
    if (!logEnabled) return;
    // Binary append: the line end is written as CR LF ourselves, so the bytes
    // on disk are the same on every platform.
    FILE* file = std::fopen(kLogFileName, "a+b");
    if (file == nullptr) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file, format, arguments);
    va_end(arguments);
    std::putc('\r', file);
    std::putc('\n', file);
    std::fclose(file);
}
