// SPDX-License-Identifier: MIT
// The demo file: what the writer leaves is what the reader takes back, and
// anything else is refused in one line, never half read.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "platform/demo/demo_file.h"
#include "platform/demo/demo_writer.h"
#include "support/scratch_dir.h"

namespace {

using namespace platform::demo;

// An identity rotation with the translation in the last row. The y of -0.25 is fixed, so only z
// tells one view, and hence its check, from another.
ViewBits Moved(float z) {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, -0.25f, z, 1}};
    return BitsOf(m);
}

// A whole demo of two frames, as the writer words it.
std::string TwoFrames() {
    // The matrix given to EndLines must be the one the last frame's check was made from, here
    // Moved(-0.1f). A different one is refused, as the last-check case below shows.
    return HeaderLine() + FrameLine(kUp, ViewCheck(Moved(-0.05f))) +
           FrameLine(kUp | kLeft, ViewCheck(Moved(-0.1f))) + EndLines(2, Moved(-0.1f));
}

// Cuts the text into pieces so that lines straddle Feed calls: a frame line is 14 bytes, so the
// default of 7 needs at least two. The piece must not be 0, or the loop never advances. Feeding
// goes on after a fault, so the error read at the end has to survive the later pieces.
bool Read(const std::string& text, Demo* demo, std::string* error, size_t piece = 7) {
    Reader reader;
    for (size_t at = 0; at < text.size(); at += piece) reader.Feed(text.substr(at, piece));
    const bool read = reader.Finish(demo);
    *error = reader.error();
    return read;
}

TEST(DemoFile, TheWritersTextReadsBackInAnyPieces) {
    // One byte at a time splits every line, and 4096 hands the whole text over in a single Feed.
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{4096}}) {
        Demo demo;
        std::string error;
        ASSERT_TRUE(Read(TwoFrames(), &demo, &error, piece)) << error;
        EXPECT_EQ(demo.keys, (std::vector<uint8_t>{kUp, kUp | kLeft}));
        EXPECT_EQ(demo.checks.back(), ViewCheck(Moved(-0.1f)));
        EXPECT_EQ(demo.view, Moved(-0.1f));
    }
    // Pins the layout: one column per key with a dot for a key not held, a space, then eight
    // lower-case hex digits with the leading zero kept. The cut in the next test counts on these
    // 14 bytes.
    EXPECT_EQ(FrameLine(kUp | kRight, 0x0123abcd), "u..r 0123abcd\n");
}

TEST(DemoFile, EveryFaultIsOneLineAndNothingRead) {
    const std::string whole = TwoFrames();
    const std::string header = HeaderLine();
    const std::string frame = FrameLine(0, ViewCheck(IdentityView()));
    // The cuts are counted in bytes: dropping 2 leaves "en" without its line end, dropping 4
    // removes the whole "end" line, and header plus 14 keeps exactly one frame. The matrix of g's
    // has the right length, so only its digits can fail it.
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } kCases[] = {
        {"empty", "", "an empty file"},
        {"cut in a line", whole.substr(0, whole.size() - 2), "the last line has no line end"},
        {"cut at a line", whole.substr(0, header.size() + 14), "cut short after 1 frames"},
        {"no end line", whole.substr(0, whole.size() - 4), "no \"end\" line"},
        {"not a demo", "P6\n800 600\n", "not a demo file"},
        {"other version", "tarvisk-demo 2\n", "version 2; this reads version 1"},
        {"crlf", "tarvisk-demo 1\r\n", "CR LF"},
        {"stray byte", header + "u..\x01 00000000\n", "a stray byte 0x01"},
        {"high byte", header + "\xc3\xa9...\n", "a stray byte 0xc3"},
        {"over-long line", header + std::string(300, 'u') + "\n", "longer than 200 bytes"},
        {"count past the most", header + "frames 10000001\n", "past the most, 10000000"},
        {"count not the lines", header + frame + "frames 2\n", "a frame count of 2 after 1"},
        {"count with a sign", header + "frames +0\n", "a malformed frame count"},
        {"count in zeros", header + "frames 00\n", "a malformed frame count"},
        {"keys out of place", header + "d... 00000000\n", "neither a frame's keys"},
        {"check in capitals", header + ".... ABCDEF01\n", "neither a frame's keys"},
        {"matrix short", header + "frames 0\nview 3f800000\nend\n", "a malformed view matrix"},
        {"matrix not hex", header + "frames 0\nview" + std::string(16 * 9, 'g') + "\nend\n",
         "a malformed view matrix"},
        {"matrix not the last check", header + frame + EndLines(1, Moved(1)),
         "not the one the last frame's check names"},
        {"more after end", whole + "end\n", "more after \"end\""},
    };
    for (const auto& c : kCases) {
        Demo demo;
        std::string error;
        EXPECT_FALSE(Read(c.text, &demo, &error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
        // Some cases hold good frames before the fault, two of them in "more after end", and even
        // those must not reach the demo.
        EXPECT_TRUE(demo.keys.empty()) << c.name;
    }
}

TEST(DemoFile, TheLineNumberIsNamed) {
    Demo demo;
    std::string error;
    EXPECT_FALSE(Read(HeaderLine() + "....\n", &demo, &error));
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
}

TEST(DemoFile, AWalkOfNoFramesEndsWhereItStarted) {
    Demo demo;
    std::string error;
    ASSERT_TRUE(Read(HeaderLine() + EndLines(0, IdentityView()), &demo, &error)) << error;
    EXPECT_TRUE(demo.keys.empty());
    EXPECT_EQ(demo.view, IdentityView());
}

TEST(DemoWriter, AFinishedRecordingIsWholeAndAnUnfinishedOneIsRefused) {
    // The relative names below resolve in this directory, so it comes before the writers and,
    // being declared first, is destroyed after them.
    test_support::ScratchDir dir;
    {
        Writer writer;
        ASSERT_TRUE(writer.Open("walk.demo"));
        writer.Frame(kDown, Moved(0.05f));
        EXPECT_FALSE(dir.Exists("walk.demo"));  // only at the end, whole
        writer.Finish();
    }
    Demo demo;
    std::string error;
    ASSERT_TRUE(ReadDemoFile("walk.demo", &demo, &error)) << error;
    EXPECT_EQ(demo.keys, std::vector<uint8_t>{kDown});
    EXPECT_EQ(demo.view, Moved(0.05f));
    EXPECT_FALSE(dir.Exists("walk.demo.part"));

    // A run killed mid-walk leaves its frames at the temporary name only.
    Writer killed;
    ASSERT_TRUE(killed.Open("killed.demo"));
    killed.Frame(kUp, Moved(-0.05f));
    // The writer is still open and unfinished here, so the header and the frame must already have
    // reached the file for the reader to count 1 frame.
    EXPECT_FALSE(ReadDemoFile("killed.demo.part", &demo, &error));
    EXPECT_NE(error.find("cut short after 1 frames"), std::string::npos) << error;
    EXPECT_FALSE(dir.Exists("killed.demo"));
}

TEST(DemoWriter, ASecondRunLeavesTheFirstRunsRecordingAlone) {
    test_support::ScratchDir dir;
    Writer first;
    ASSERT_TRUE(first.Open("walk.demo"));
    first.Frame(kUp, Moved(-0.05f));
    testing::internal::CaptureStderr();
    {
        // The refused writer is destroyed while the first still records, so its destructor must
        // leave the first one's temporary file in place.
        Writer second;
        EXPECT_FALSE(second.Open("walk.demo"));
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("being recorded by another run"),
              std::string::npos);
    first.Finish();
    Demo demo;
    std::string error;
    ASSERT_TRUE(ReadDemoFile("walk.demo", &demo, &error)) << error;
    EXPECT_EQ(demo.keys, std::vector<uint8_t>{kUp});
}

TEST(DemoWriter, NeverThroughALinkNorIntoAFolder) {
    test_support::ScratchDir dir;
    { std::ofstream("theirs") << "keep"; }
    ASSERT_EQ(symlink("theirs", "link.demo"), 0);
    // A hard link is an ordinary file to look at; writing to it would change "theirs" as well.
    ASSERT_EQ(link("theirs", "second.demo"), 0);
    ASSERT_EQ(mkdir("folder.demo", 0755), 0);
    ASSERT_EQ(symlink("theirs", "part.demo.part"), 0);  // the temporary name taken by a link
    const struct {
        const char* name;
        bool recorded;
        const char* says;
    } kCases[] = {
        {"link.demo", false, "is a symbolic link"},
        {"second.demo", false, "has another name"},
        {"folder.demo", false, "is a folder"},
        {"nofolder/walk.demo", false, "cannot be written"},
        {"part.demo", true, ""},
    };
    for (const auto& c : kCases) {
        testing::internal::CaptureStderr();
        {
            // Finish is not called, yet part.demo must exist at the end, so the destructor has to
            // complete an open recording.
            Writer writer;
            EXPECT_EQ(writer.Open(c.name), c.recorded) << c.name;
        }
        const std::string said = testing::internal::GetCapturedStderr();
        if (!c.recorded) {
            EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
            // The first line end must also be the last character. An empty message would pass this
            // too, as npos equals 0 - 1, but the check above rejects it.
            EXPECT_EQ(said.find('\n'), said.size() - 1) << c.name << ": one line";
        }
    }
    EXPECT_EQ(dir.Read("theirs"), "keep");
    EXPECT_TRUE(dir.Exists("part.demo"));
}

// A file-size limit fails the recording's writes, with one line, and never
// ends the process: the recording may start before the log has been taken.
TEST(DemoWriter, AFileSizeLimitGivesTheRecordingUpAndNotTheRun) {
    test_support::ScratchDir dir;
    // The header takes 15 bytes. A limit of 0 stops it in Open; a limit of 20 lets it through and
    // stops the first frame, which would end at byte 29.
    const struct {
        rlim_t limit;
        bool opened;  // the header fits
    } kCases[] = {{0, false}, {20, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        // The limit and the signal setting belong to the whole process, so they are applied in a
        // child and the test runner keeps its own.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The default action ends the process, so an inherited "ignore" cannot hide a writer
            // that leaves the signal unhandled.
            signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{c.limit, c.limit};
            setrlimit(RLIMIT_FSIZE, &limit);
            Writer writer;
            const bool opened = writer.Open("walk.demo");
            // Called even when Open failed, so Frame and Finish must tolerate a writer that is not
            // recording.
            writer.Frame(kUp, Moved(-0.05f));
            writer.Finish();
            // Leaves without running destructors or exit handlers, so the child neither cleans up
            // the parent's scratch directory nor reports test results of its own.
            _exit(opened == c.opened && !writer.Recording() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        // The exit status means something only after a normal exit; -1 makes a death by signal
        // fail here too.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
        EXPECT_FALSE(dir.Exists("walk.demo"));
        // The child's writer was never destroyed, so the partial file must have been removed by
        // the time Finish returned.
        EXPECT_FALSE(dir.Exists("walk.demo.part"));
    }
}

}  // namespace
