// SPDX-License-Identifier: MIT
// The whole program through tarvisk-replay: the log of a run, start-up
// failures, the motion trace of a scripted walk, the pictures it writes and
// the tool's own bad arguments; and the real program without a display.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "run_folder.h"

namespace {

using namespace e2e;

// The ten lines are four from start-up and six of statistics, so the log is checked in two parts:
// the fixed wording line by line, and the part that holds times through ExpectStatistics.
TEST_F(Run, HundredFramesLeaveTheTenLineLog) {
    ASSERT_EQ(Replay("--frames 100"), 0) << ReadFile(dir / "stderr");
    // The log's path appears in full because Replay passes the folder to --dir as an absolute
    // path.
    EXPECT_EQ(ReadFile(dir / "stdout"),
              "tarvisk-replay: 100 frames; wrote the log " + (dir / "log.txt").string() + "\n");
    EXPECT_EQ(ReadFile(dir / "stderr"), "");
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log[0], "InitialiseD3D Started...");
    EXPECT_EQ(log[1], "\t800 x 600 x 32bit back buffer format selected. Format = 22.");
    EXPECT_EQ(log[2], "\t32bit depth buffer selected");
    EXPECT_EQ(log[3], "InitialiseD3D Finished OK");
    // The times differ from run to run, so the helper derives the rest from them: with 2500 ms
    // between start and end, 100 frames must give a duration of 2 and an average of 40.
    ExpectStatistics({log.begin() + 4, log.end()}, 100);
}

TEST_F(Run, StartUpFailuresAreLoggedAndStillExitZero) {
    // The second case offers format 21 at 800 x 600 and format 22 at another size, so neither mode
    // fits on both counts. The last case shows that the selected formats reach the log before the
    // device is refused.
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
        // The six statistics lines follow even a failed start-up. The exact count also shows that
        // a run replaces the log of the case before it, since the cases share one folder.
        ASSERT_EQ(log.size(), c.initialisation.size() + 6);
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + c.initialisation.size()),
                  c.initialisation);
        // With no frames and a start time of 0, ExpectStatistics takes the elapsed time as 0
        // whatever the end time says, so duration and average must both be 0.
        ExpectStatistics({log.end() - 6, log.end()}, 0);
        // The reason, from the log, on stderr; nothing claimed as written.
        EXPECT_EQ(ReadFile(dir / "stderr"), "tarvisk-replay: the program's start-up failed: " +
                                                c.initialisation.back().substr(1) + " (" +
                                                (dir / "log.txt").string() + ")\n");
        EXPECT_EQ(ReadFile(dir / "stdout"), "");
        // The loop never started: no start time and no duration.
        EXPECT_EQ(log[log.size() - 5], "\tStart Time (ms): 0");
        // Counted from the end because the start-up part varies in length: size - 6 is the
        // "Statistics:" heading, size - 5 the start time and size - 3 the duration.
        EXPECT_EQ(log[log.size() - 3], "\tDuration (s): 0");
    }
}

// Three bytes a pixel, rows from the top without padding. A picture that could not be read keeps
// size 0 x 0 and no bytes, so the size checks of the tests catch it.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture ReadPng(const fs::path& path) {
    Picture picture;
    int channels = 0;
    // The final 3 makes stb_image deliver three channels whatever the file holds; `channels`
    // receives the file's own count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (data == nullptr) return picture;
    // The cast comes first so that the whole product is computed as size_t rather than int. The
    // bytes are copied because the buffer belongs to stb_image and is freed next.
    picture.rgb.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return picture;
}

// The share of pixels whose three channels add up to more than 30: (10, 10, 10) is still dark,
// (11, 10, 10) is lit. A picture without bytes gives 0, so a missing file fails a lower bound
// instead of dividing by zero.
double LitShare(const Picture& picture) {
    size_t lit = 0;
    // Written as i + 2 < size because size - 2 would wrap round to a huge number for an empty
    // picture.
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        lit += picture.rgb[i] + picture.rgb[i + 1] + picture.rgb[i + 2] > 30;
    return picture.rgb.empty() ? 0.0 : static_cast<double>(lit) / (picture.rgb.size() / 3);
}

// Splits at commas and keeps empty fields between them: "1,,3" gives three fields. An empty field
// after a final comma is not returned, so "1,2," gives two.
std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> fields;
    std::stringstream stream(row);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    return fields;
}

// Coverage does not depend on the depth buffer, only which box shows does:
// the background of a walk is the same with it and without it, so a frame
// that is not cleared (old pixels where nothing is drawn now) shows.
TEST_F(Run, WithoutADepthBufferEachFrameIsStillClearedBehindTheRoom) {
    // Ends in "--out " so that each run appends its own folder; everything else about the two
    // walks is the same except the depth buffer.
    const std::string walk = "--frames 60 --keys down:1-60,left:30-60 --png-frames 60 --out ";
    ASSERT_EQ(Replay(walk + Quoted((dir / "depth").string())), 0);
    ASSERT_EQ(Replay("--depth none " + walk + Quoted((dir / "none").string())), 0);
    // Both runs write the same log.txt, so this is the log of the second, without a depth buffer.
    // It must be read after that run.
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log[2], "\tUnable to select depth buffer.");
    EXPECT_EQ(log[8], "\tTotal Frame Count: 60");

    const Picture depth = ReadPng(dir / "depth/frame-000060.png");
    const Picture none = ReadPng(dir / "none/frame-000060.png");
    ASSERT_EQ(depth.rgb.size(), 800u * 600 * 3);
    // Equal sizes let the loop below use one index for both pictures.
    ASSERT_EQ(none.rgb.size(), depth.rgb.size());
    size_t background = 0, differing = 0;
    for (size_t i = 0; i < depth.rgb.size(); i += 3) {
        const bool black = depth.rgb[i] == 0 && depth.rgb[i + 1] == 0 && depth.rgb[i + 2] == 0;
        const bool blackToo = none.rgb[i] == 0 && none.rgb[i + 1] == 0 && none.rgb[i + 2] == 0;
        background += black;
        // Compares black with not black and leaves the colours alone: without a depth buffer
        // another box may show at a pixel, but a pixel that no box covers must be black in both.
        differing += black != blackToo;
    }
    // Guards the comparison below, which would say little about clearing if hardly any background
    // were in view. The bound is 100 full rows, 80000 of the 480000 pixels.
    EXPECT_GT(background, 800u * 100);  // above the walls
    EXPECT_EQ(differing, 0u);
}

TEST_F(Run, ScriptedWalkIsTracedFrameByFrameAndPictured) {
    // Replay starts the tool in the parent of the run folder, so a path that begins with the
    // folder's own name leads back into it, and the files are found under `dir` afterwards.
    const std::string out = dir.filename().string() + "/pictures";  // relative to the start
    const std::string trace = dir.filename().string() + "/trace.csv";
    ASSERT_EQ(Replay("--keys up:5-60,left:61-90 --frames 120 --png-frames 1,120 --out " + out +
                     " --trace " + trace),
              0)
        << ReadFile(dir / "stderr");

    // The trace ends its lines with a bare newline, unlike the log, whose lines end with the
    // "\r\n" that Lines assumes by default.
    const std::vector<std::string> rows = Lines(ReadFile(dir / "trace.csv"), "\n");
    ASSERT_EQ(rows.size(), 121u);  // the header and one row per frame
    const std::vector<std::string> header = Fields(rows[0]);
    ASSERT_GE(header.size(), 13u);
    ASSERT_EQ(header[0], "frame");
    // Columns are found by their name in the header, so the test does not depend on their order,
    // apart from "frame" being first.
    const auto column = [&](const char* name) {
        return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    // Row 0 is the header, so the row of a frame has the frame's own number, counted from 1.
    for (size_t frame = 1; frame <= 120; ++frame) {
        const std::vector<std::string> row = Fields(rows[frame]);
        ASSERT_EQ(row.size(), header.size());
        EXPECT_EQ(row[0], std::to_string(frame));
        // Both ends of a key range are held: up:5-60 gives "1" in frames 5 and 60 and "0" in 4 and
        // 61.
        EXPECT_EQ(row[column("keyUp")], frame >= 5 && frame <= 60 ? "1" : "0") << frame;
        EXPECT_EQ(row[column("keyLeft")], frame >= 61 && frame <= 90 ? "1" : "0") << frame;
        if (frame < 5) {
            EXPECT_EQ(row[column("speed")], "0") << frame;
        }
    }
    // The first frame with Up held: one thrust step forward and the head-bob's first step down.
    const std::vector<std::string> firstUp = Fields(rows[5]);
    // The trace is compared as text. Nine significant digits are enough to tell any two floats
    // apart, and -0.0500000007 is how the float nearest to -0.05 reads with them.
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
    EXPECT_EQ(ReadFile(dir / "stdout"), "tarvisk-replay: 120 frames; wrote 2 pictures in " + out +
                                            ", the trace " + trace + " and the log " +
                                            (dir / "log.txt").string() + "\n");
}

// The device keeps the picture of a frame that repeats the last one. Over a
// walk that stops, stands, turns, stops again and stands, the pictures, the
// camera's trace and the log (but for its times) are those of drawing every
// frame in full.
TEST_F(Run, KeptPicturesAreThoseOfFullDrawingOverAWalkThatStops) {
    const std::string folder = dir.filename().string();
    const std::string walk = "--keys up:5-20,left:130-145 --frames 240 --png-every 2";
    // Replay puts `environment` in front of the tool's command, so the shell sets the variable for
    // that one process and the next run does not inherit it.
    const auto run = [&](const std::string& name, const std::string& environment) {
        EXPECT_EQ(Replay(walk + " --out " + folder + "/" + name + " --trace " + folder + "/" +
                             name + ".csv",
                         environment),
                  0)
            << ReadFile(dir / "stderr");
        std::vector<std::string> log = Log();
        // Cuts a timed line down to its label, so "\tAverage FPS: 60" becomes "\tAverage FPS" and
        // two runs of different speed compare equal. The frame count is not in the list and stays
        // exact.
        for (std::string& line : log)
            for (const char* timed : {"\tStart Time", "\tEnd Time", "\tDuration", "\tAverage FPS"})
                if (line.rfind(timed, 0) == 0) line = timed;
        return log;
    };
    const std::vector<std::string> fullLog = run("full", "TARVISK_FULL_FRAMES=1");
    const std::vector<std::string> keptLog = run("kept", "");
    ASSERT_EQ(fullLog.size(), 10u);
    EXPECT_EQ(keptLog, fullLog);
    EXPECT_EQ(ReadFile(dir / "kept.csv"), ReadFile(dir / "full.csv"));
    const std::vector<std::string> trace = Lines(ReadFile(dir / "full.csv"), "\n");
    ASSERT_EQ(trace.size(), 241u);
    // Walking, standing, turning and standing again, as the script means.
    const std::vector<std::string> header = Fields(trace[0]);
    // An unknown column gives an empty string, which is not "0".
    const auto at = [&](unsigned frame, const char* name) {
        const size_t column = std::find(header.begin(), header.end(), name) - header.begin();
        const std::vector<std::string> row = Fields(trace[frame]);
        return column < row.size() ? row[column] : "";
    };
    // The two flags say whether the speed and the turn rate must be zero: Up is held at frame 15,
    // nothing at 120, Left at 140 and nothing at 230. The first entry is spelled as a tuple
    // because the element type is deduced from it.
    for (const auto& [frame, speed, turnRate] : {std::tuple{15u, false, true},
                                                 {120u, true, true},
                                                 {140u, true, false},
                                                 {230u, true, true}}) {
        EXPECT_EQ(at(frame, "speed") == "0", speed) << frame;
        EXPECT_EQ(at(frame, "turnRate") == "0", turnRate) << frame;
    }
    for (unsigned frame = 2; frame <= 240; frame += 2) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06u.png", frame);
        const std::string full = ReadFile(dir / "full" / name);
        // ReadFile returns an empty string for a file that is not there, so without this check two
        // missing pictures would pass as equal.
        ASSERT_FALSE(full.empty()) << name;
        EXPECT_EQ(ReadFile(dir / "kept" / name), full) << name;
    }
}

TEST_F(Run, DemoTourStaysInTheRoomAndMakesItsContactSheet) {
    // The script's output and errors both go to one file, which is what a failure prints.
    ASSERT_EQ(ExitCode(std::string(TARVISK_SOURCE) + "/scripts/tour " + Quoted(TARVISK_BUILD) +
                       " " + Quoted((dir / "tour").string()) + " " + Quoted(dir.string()) + " >" +
                       Quoted((dir / "stdout").string()) + " 2>&1"),
              0)
        << ReadFile(dir / "stdout");
    for (unsigned frame = 20; frame <= 360; frame += 20) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06u.png", frame);
        Picture picture = ReadPng(dir / "tour" / name);
        ASSERT_EQ(picture.width, 800) << name;
        // The floor fills the lower half of every view from inside the room.
        picture.rgb.erase(picture.rgb.begin(), picture.rgb.begin() + picture.rgb.size() / 2);
        EXPECT_GT(LitShare(picture), 0.9) << name;
    }
    const Picture sheet = ReadPng(dir / "tour/sheet.png");
    EXPECT_EQ(sheet.width, 4 + 6 * (200 + 4));  // six to a row, a quarter of their size
    // The 18 pictures, frames 20 to 360 in steps of 20, fill three rows of six: 4 + 3 * 154 = 466
    // pixels high, and 4 + 6 * 204 = 1228 wide.
    EXPECT_EQ(sheet.height, 4 + 3 * (150 + 4));
    EXPECT_GT(LitShare(sheet), 0.4);
}

TEST_F(Run, ContactSheetRefusesWhatIsNotAPictureOfTheSameSize) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the tool reads it.
    std::ofstream(dir / "broken.png") << "not a picture";
    const std::string sheet = std::string(TARVISK_SHEET) + " " + Quoted((dir / "out.png").string());
    const std::string small = Quoted((dir / "small.png").string());
    const std::string large = Quoted((dir / "large.png").string());
    // Enough zero bytes for the larger picture; the smaller one uses the first 48. The last
    // argument of each write is the row length in bytes, 4 * 3 and 8 * 3.
    const unsigned char pixels[8 * 8 * 3] = {};
    ASSERT_TRUE(stbi_write_png((dir / "small.png").c_str(), 4, 4, 3, pixels, 12));
    ASSERT_TRUE(stbi_write_png((dir / "large.png").c_str(), 8, 8, 3, pixels, 24));
    for (const std::string& arguments :
         {std::string(), Quoted((dir / "broken.png").string()),
          Quoted((dir / "missing.png").string()), large + " " + small}) {
        SCOPED_TRACE(arguments);
        EXPECT_NE(ExitCode(sheet + " " + arguments + " 2>/dev/null"), 0);
        // A refusal must leave no output behind. It also means that the picture read at the end
        // can come from the successful call alone.
        EXPECT_FALSE(fs::exists(dir / "out.png"));
    }
    EXPECT_EQ(ExitCode(sheet + " " + large + " " + large), 0);
    // Pictures 8 wide shrink to a quarter, 2, and two of them with borders of 4 make 4 + 2 * 6 =
    // 16.
    EXPECT_EQ(ReadPng(dir / "out.png").width, 4 + 2 * (2 + 4));
}

TEST_F(Run, BadArgumentsExitTwoWithOneLineAndAHint) {
    for (const char* arguments :
         {"--bogus", "--frames", "--frames -1", "--frames 1x", "--keys up:0-5", "--keys jump:1-2",
          "--keys up:5-3", "--keys up:1-5,up:3-8", "--keys up5-8", "--modes 800x600",
          "--modes 800x600:x", "--modes 800x600:22@", "--depth 7x", "--png-every 0",
          "--png-every 2 --png-frames 1", "--png-frames 0", "--no-d3d=1", "--dir /nonexistent/x",
          // pictures that would never be written
          "--png-frames 500 --frames 10", "--frames 10 --png-frames 3,11", "--png-every 101"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Replay(arguments), 2);
        const std::vector<std::string> errors = Lines(ReadFile(dir / "stderr"), "\n");
        // Stops the test unless there are exactly two lines, since both are indexed next.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0].rfind("tarvisk-replay: ", 0), 0u) << errors[0];
        EXPECT_EQ(errors[1], "Try 'tarvisk-replay --help'.");
        EXPECT_FALSE(fs::exists(dir / "log.txt"));  // the program never ran
    }
    // The loop checks the form of the message for many arguments; here the wording of one is
    // checked in full.
    EXPECT_EQ(Replay("--png-frames 500 --frames 10"), 2);
    EXPECT_EQ(Lines(ReadFile(dir / "stderr"), "\n")[0],
              "tarvisk-replay: --png-frames: frame 500 is past the last frame (--frames 10)");
    // Any D3DFORMAT value is a mode's format: an adapter may list some the program skips.
    EXPECT_EQ(Replay("--frames 1 --modes 800x600:2147483647,800x600:22"), 0)
        << ReadFile(dir / "stderr");
}

TEST_F(Run, VersionIsTheProjectsOwn) {
    EXPECT_EQ(Replay("--version"), 0);
    // The literals are joined at compile time, so TARVISK_EXPECTED_VERSION has to be defined as a
    // quoted string.
    EXPECT_EQ(ReadFile(dir / "stdout"), "tarvisk-replay " TARVISK_EXPECTED_VERSION "\n");
}

TEST_F(Run, ProgramWithoutADisplaySaysSoOnceAndExitsZero) {
    // Starts the program itself rather than the replay tool, in the run folder where its textures
    // are and its log is expected. The variables are removed for this process, so the test behaves
    // the same on a desktop.
    const std::string command = "cd " + Quoted(dir.string()) +
                                " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                TARVISK_PROGRAM + " >stdout 2>stderr";
    EXPECT_EQ(ExitCode(command), 0);
    const std::vector<std::string> errors = Lines(ReadFile(dir / "stderr"), "\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("tarvisk: no display available", 0), 0u) << errors[0];
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 10u);
    // The fourth and last start-up line: the formats were selected before the device failed, and
    // the six statistics lines make up the ten.
    EXPECT_EQ(log[3], "\tUnable to create device.");
}

}  // namespace

namespace {

// F12 saves the picture on the screen: the frame presented before the press,
// which the key script makes before frame FIRST. Three presses during a
// walk give three numbered files, each the picture the replay tool writes
// for that frame, and the walk is the walk without them, frame by frame.
TEST_F(Run, F12SavesTheFrameOnTheScreenAndLeavesTheWalkAlone) {
    const std::string folder = dir.filename().string();
    const std::string walk = "--frames 60 --keys up:1-50,left:30-60";
    ASSERT_EQ(Replay(walk + " --trace " + folder + "/plain.csv"), 0) << ReadFile(dir / "stderr");
    ASSERT_EQ(Replay(walk + ",f12:20-20,f12:40-40,f12:56-56 --png-frames 19,39,55 --out " + folder +
                     "/frames --trace " + folder + "/f12.csv"),
              0)
        << ReadFile(dir / "stderr");
    EXPECT_EQ(ReadFile(dir / "stderr"),
              "tarvisk: screenshot saved as tarvisk-0001.png\n"
              "tarvisk: screenshot saved as tarvisk-0002.png\n"
              "tarvisk: screenshot saved as tarvisk-0003.png\n");
    EXPECT_EQ(ReadFile(dir / "f12.csv"), ReadFile(dir / "plain.csv"));
    const struct {
        const char* shot;
        const char* frame;
    } pairs[] = {{"tarvisk-0001.png", "frame-000019.png"},
                 {"tarvisk-0002.png", "frame-000039.png"},
                 {"tarvisk-0003.png", "frame-000055.png"}};
    std::vector<std::vector<unsigned char>> seen;
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.shot);
        const Picture shot = ReadPng(dir / pair.shot);
        ASSERT_EQ(shot.width, 800);
        ASSERT_EQ(shot.height, 600);
        EXPECT_TRUE(shot.rgb == ReadPng(dir / "frames" / pair.frame).rgb);
        EXPECT_GT(LitShare(shot), 0.2);
        seen.push_back(shot.rgb);
    }
    EXPECT_NE(seen[0], seen[1]);  // walking: every picture another view
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_FALSE(fs::exists(dir / "tarvisk-0004.png"));
}

// The next number is one past the highest in the folder, a link's included;
// no file there changes, and no link is written through.
TEST_F(Run, F12NeverOverwritesNorWritesThroughALink) {
    { std::ofstream(dir / "tarvisk-0002.png") << "mine"; }
    fs::create_symlink(dir / "elsewhere.png", dir / "tarvisk-0003.png");
    ASSERT_EQ(Replay("--frames 10 --keys f12:3-3,f12:6-6"), 0) << ReadFile(dir / "stderr");
    EXPECT_EQ(ReadFile(dir / "stderr"),
              "tarvisk: screenshot saved as tarvisk-0004.png\n"
              "tarvisk: screenshot saved as tarvisk-0005.png\n");
    EXPECT_EQ(ReadFile(dir / "tarvisk-0002.png"), "mine");
    EXPECT_FALSE(fs::exists(dir / "elsewhere.png"));
    EXPECT_EQ(ReadPng(dir / "tarvisk-0005.png").width, 800);
    for (const auto& entry : fs::directory_iterator(dir))  // no temporary file left
        EXPECT_EQ(entry.path().extension().string().find("tmp"), std::string::npos) << entry.path();
}

}  // namespace
