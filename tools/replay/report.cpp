// SPDX-License-Identifier: MIT
#include "tools/replay/report.h"

#include <vector>

namespace replay {

// Turns the outcome of a run into text for the caller. WrittenLine joins what was written into one
// sentence and, when the log is not part of it, appends what LogNote says became of the log.
// StartUpFailure works apart from these two and searches the program's logged lines for the reason
// a start-up failed.
std::string WrittenLine(const Written& written) {
    std::vector<std::string> parts;
    if (written.pictures != 0)
        parts.push_back(std::to_string(written.pictures) +
                        (written.pictures == 1 ? " picture in " : " pictures in ") +
                        written.outDir);
    if (!written.trace.empty()) parts.push_back("the trace " + written.trace);
    if (!written.video.empty()) parts.push_back("the video " + written.video);
    const bool logWritten = written.logHeld && written.logWhole;
    if (logWritten) parts.push_back("the log " + written.log);

    std::string line = "tarvisk-replay: " + std::to_string(written.frames) +
                       (written.frames == 1 ? " frame" : " frames");
    if (parts.empty()) {
        line += "; wrote nothing";
    } else {
        line += "; wrote ";
        for (size_t i = 0; i < parts.size(); ++i) {
            // Three parts read "a, b and c", two read "a and b".
            if (i != 0) line += i + 1 == parts.size() ? " and " : ", ";
            line += parts[i];
        }
    }
    return logWritten ? line : line + "; " + LogNote(written);
}

std::string LogNote(const Written& written) {
    // Tested before logWhole: a log that was not taken is reported as such, whatever logWhole
    // says.
    if (!written.logHeld) return "no log: " + written.log + " " + written.logWhy;
    if (!written.logWhole)
        return "the log " + written.log + " " + written.logWhy + ": it ends before that line";
    return written.log;
}

std::string StartUpFailure(const std::string& text) {
    // The last "Unable to" before the end of initialisation or the
    // statistics: a depth format that was not found is noted and passed over.
    std::string reason;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) break;  // a line not written whole
        std::string line = text.substr(start, end - start);
        start = end + 2;
        // Success drops a reason found earlier, while "Statistics:" only ends the search and keeps
        // it.
        if (line == "InitialiseD3D Finished OK") return {};
        if (line == "Statistics:") break;
        // One leading tab is taken off, as it would hide an "Unable to " from the test for the
        // line's start.
        if (!line.empty() && line[0] == '\t') line.erase(0, 1);
        if (line.rfind("Unable to ", 0) == 0) reason = line;
    }
    return reason;
}

}  // namespace replay
