// The whole program through tarvisk-replay: the log of a run, start-up
// failures, the motion trace of a scripted walk, the pictures it writes and
// the tool's own bad arguments; and the real program without a display.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::vector<std::string> Lines(const std::string& text, const char* end = "\r\n") {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find(end, start)) != std::string::npos;
         start = at + std::strlen(end))
        lines.push_back(text.substr(start, at - start));
    EXPECT_EQ(start, text.size()) << "the text ends in the middle of a line";
    return lines;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A run folder with the room's textures, removed afterwards.
class Run : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tarvisk-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        for (const char* texture : {"1_2.bmp", "11.bmp"}) {
            std::error_code ignored;
            fs::copy_file(fs::path(TARVISK_ASSETS) / texture, dir / texture, ignored);
        }
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The replay tool's exit code, run from the run folder's parent with
    // --dir, so that relative --out and --trace paths are tested too.
    int Replay(const std::string& arguments) {
        const std::string command = "cd " + Quoted(dir.parent_path().string()) + " && " +
                                    TARVISK_REPLAY + " --dir " + Quoted(dir.string()) + " " +
                                    arguments + " >" + Quoted((dir / "stdout").string()) + " 2>" +
                                    Quoted((dir / "stderr").string());
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> Log() { return Lines(ReadFile(dir / "log.txt")); }

    fs::path dir;
};

// The number after `prefix` in `line`, which must be all digits (with a
// sign if `signedValue`); false if the line has another form.
bool NumberAfter(const std::string& line, const std::string& prefix, bool signedValue,
                 long long* value) {
    if (line.rfind(prefix, 0) != 0) return false;
    std::string digits = line.substr(prefix.size());
    if (signedValue && !digits.empty() && digits[0] == '-') digits.erase(0, 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    *value = std::stoll(line.substr(prefix.size()));
    return true;
}

// The statistics block, times aside: the frame count exact and the average
// the count over the whole seconds of the run (0 under one second).
void ExpectStatistics(const std::vector<std::string>& block, unsigned frames) {
    ASSERT_EQ(block.size(), 6u);
    EXPECT_EQ(block[0], "Statistics:");
    long long start = 0, end = 0, seconds = 0, average = 0;
    ASSERT_TRUE(NumberAfter(block[1], "\tStart Time (ms): ", true, &start)) << block[1];
    ASSERT_TRUE(NumberAfter(block[2], "\tEnd Time (ms): ", true, &end)) << block[2];
    ASSERT_TRUE(NumberAfter(block[3], "\tDuration (s): ", false, &seconds)) << block[3];
    EXPECT_EQ(block[4], "\tTotal Frame Count: " + std::to_string(frames));
    ASSERT_TRUE(NumberAfter(block[5], "\tAverage FPS: ", false, &average)) << block[5];
    const uint32_t elapsed = static_cast<uint32_t>(end) - static_cast<uint32_t>(start);
    EXPECT_EQ(seconds, elapsed / 1000u);
    EXPECT_EQ(average, seconds == 0 ? 0 : frames / seconds);
}

TEST_F(Run, HundredFramesLeaveTheTenLineLog) {
    ASSERT_EQ(Replay("--frames 100"), 0) << ReadFile(dir / "stderr");
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log[0], "InitialiseD3D Started...");
    EXPECT_EQ(log[1], "\t800 x 600 x 32bit back buffer format selected. Format = 22.");
    EXPECT_EQ(log[2], "\t32bit depth buffer selected");
    EXPECT_EQ(log[3], "InitialiseD3D Finished OK");
    ExpectStatistics({log.begin() + 4, log.end()}, 100);
}

TEST_F(Run, StartUpFailuresAreLoggedAndStillExitZero) {
    const struct {
        const char* arguments;
        std::vector<std::string> initialisation;
    } cases[] = {
        {"--no-d3d", {"InitialiseD3D Started...", "\tUnable to create DirectX8 interface."}},
        {"--modes 800x600:21,640x480:22",
         {"InitialiseD3D Started...", "\tUnable to select back buffer format for 800 x 600."}},
        {"--fail-create",
         {"InitialiseD3D Started...",
          "\t800 x 600 x 32bit back buffer format selected. Format = 22.",
          "\t32bit depth buffer selected", "\tUnable to create device."}},
        {"--modes 800x600:23@75 --depth 77 --fail-create",
         {"InitialiseD3D Started...",
          "\t800 x 600 x 16bit back buffer format selected. Format = 23.",
          "\t24bit depth buffer selected", "\tUnable to create device."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_EQ(Replay(c.arguments), 0) << ReadFile(dir / "stderr");
        std::vector<std::string> log = Log();
        ASSERT_EQ(log.size(), c.initialisation.size() + 6);
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + c.initialisation.size()),
                  c.initialisation);
        ExpectStatistics({log.end() - 6, log.end()}, 0);
        EXPECT_EQ(log[log.size() - 5], "\tStart Time (ms): 0");  // the loop never started
    }
}

TEST_F(Run, WithoutADepthBufferTheRoomStillRuns) {
    ASSERT_EQ(Replay("--depth none --frames 3"), 0);
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log[2], "\tUnable to select depth buffer.");
    EXPECT_EQ(log[8], "\tTotal Frame Count: 3");
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture ReadPng(const fs::path& path) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (data == nullptr) return picture;
    picture.rgb.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return picture;
}

double LitShare(const Picture& picture) {
    size_t lit = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        lit += picture.rgb[i] + picture.rgb[i + 1] + picture.rgb[i + 2] > 30;
    return picture.rgb.empty() ? 0.0 : static_cast<double>(lit) / (picture.rgb.size() / 3);
}

std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> fields;
    std::stringstream stream(row);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    return fields;
}

TEST_F(Run, ScriptedWalkIsTracedFrameByFrameAndPictured) {
    const std::string out = dir.filename().string() + "/pictures";  // relative to the start
    const std::string trace = dir.filename().string() + "/trace.csv";
    ASSERT_EQ(Replay("--keys up:5-60,left:61-90 --frames 120 --png-frames 1,120 --out " + out +
                     " --trace " + trace),
              0)
        << ReadFile(dir / "stderr");

    const std::vector<std::string> rows = Lines(ReadFile(dir / "trace.csv"), "\n");
    ASSERT_EQ(rows.size(), 121u);  // the header and one row per frame
    const std::vector<std::string> header = Fields(rows[0]);
    ASSERT_GE(header.size(), 13u);
    ASSERT_EQ(header[0], "frame");
    const auto column = [&](const char* name) {
        return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    for (size_t frame = 1; frame <= 120; ++frame) {
        const std::vector<std::string> row = Fields(rows[frame]);
        ASSERT_EQ(row.size(), header.size());
        EXPECT_EQ(row[0], std::to_string(frame));
        EXPECT_EQ(row[column("keyUp")], frame >= 5 && frame <= 60 ? "1" : "0") << frame;
        EXPECT_EQ(row[column("keyLeft")], frame >= 61 && frame <= 90 ? "1" : "0") << frame;
        if (frame < 5) {
            EXPECT_EQ(row[column("speed")], "0") << frame;
        }
    }
    // The first frame with Up held: one thrust step forward and the head-bob's first step down.
    const std::vector<std::string> firstUp = Fields(rows[5]);
    EXPECT_EQ(firstUp[column("speed")], "-0.0500000007");
    EXPECT_EQ(firstUp[column("thrust")], "-0.0399999991");
    EXPECT_EQ(firstUp[column("bobStep")], "-0.25");
    EXPECT_EQ(firstUp[column("stepCount")], "1");
    EXPECT_NE(Fields(rows[120])[column("v02")], "0");  // the turn is in the view

    ASSERT_EQ(Log().size(), 10u);
    EXPECT_EQ(Log()[8], "\tTotal Frame Count: 120");

    const Picture start = ReadPng(dir / "pictures/frame-000001.png");
    const Picture end = ReadPng(dir / "pictures/frame-000120.png");
    ASSERT_EQ(start.width, 800);
    ASSERT_EQ(start.height, 600);
    ASSERT_EQ(end.width, 800);
    EXPECT_GT(LitShare(end), 0.2);  // the room, not a black screen
    EXPECT_NE(start.rgb, end.rgb);  // walked and turned: another view
    EXPECT_FALSE(fs::exists(dir / "pictures/frame-000002.png"));
}

TEST_F(Run, BadArgumentsExitTwoWithTheUsage) {
    for (const char* arguments :
         {"--bogus", "--frames", "--frames -1", "--frames 1x", "--keys up:0-5", "--keys jump:1-2",
          "--keys up:5-3", "--keys up:1-5,up:3-8", "--keys up5-8", "--modes 800x600",
          "--modes 800x600:x", "--modes 800x600:22@", "--depth 7x", "--png-every 0",
          "--png-every 2 --png-frames 1", "--png-frames 0", "--no-d3d=1", "--dir /nonexistent/x"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Replay(arguments), 2);
        EXPECT_NE(ReadFile(dir / "stderr").find("usage: tarvisk-replay"), std::string::npos);
        EXPECT_FALSE(fs::exists(dir / "log.txt"));  // the program never ran
    }
}

TEST_F(Run, ProgramWithoutADisplaySaysSoOnceAndExitsZero) {
    const std::string command = "cd " + Quoted(dir.string()) +
                                " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                TARVISK_PROGRAM + " >stdout 2>stderr";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::string> errors = Lines(ReadFile(dir / "stderr"), "\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("tarvisk: no display available", 0), 0u) << errors[0];
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log[3], "\tUnable to create device.");
}

}  // namespace
