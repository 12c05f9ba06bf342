// SPDX-License-Identifier: MIT
#include "tools/replay/report.h"

#include <fstream>
#include <vector>

namespace replay {

std::string WrittenLine(const Written& written) {
    std::vector<std::string> parts;
    if (written.pictures != 0)
        parts.push_back(std::to_string(written.pictures) +
                        (written.pictures == 1 ? " picture in " : " pictures in ") +
                        written.outDir);
    if (!written.trace.empty()) parts.push_back("the trace " + written.trace);
    if (!written.video.empty()) parts.push_back("the video " + written.video);
    if (!written.log.empty()) parts.push_back("the log " + written.log);

    std::string line = "tarvisk-replay: " + std::to_string(written.frames) +
                       (written.frames == 1 ? " frame" : " frames");
    if (parts.empty()) return line + "; wrote nothing";
    line += "; wrote ";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i != 0) line += i + 1 == parts.size() ? " and " : ", ";
        line += parts[i];
    }
    return line;
}

std::string StartUpFailure(const std::filesystem::path& log) {
    // A start-up's failure comes within the log's first lines; whatever the
    // file has become since, no more than this is read.
    constexpr std::streamsize kMostRead = 4096;
    // Only the plain file the program writes: a pipe there is never waited on.
    std::error_code problem;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(log, problem))) return {};
    std::ifstream file(log, std::ios::binary);
    std::string text(kMostRead, '\0');
    file.read(text.data(), kMostRead);
    text.resize(static_cast<size_t>(file.gcount()));

    // The last "Unable to" before the end of initialisation or the
    // statistics: a depth format that was not found is noted and passed over.
    std::string reason;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) break;  // a line not written whole
        std::string line = text.substr(start, end - start);
        start = end + 2;
        if (line == "InitialiseD3D Finished OK") return {};
        if (line == "Statistics:") break;
        if (!line.empty() && line[0] == '\t') line.erase(0, 1);
        if (line.rfind("Unable to ", 0) == 0) reason = line;
    }
    return reason;
}

}  // namespace replay
