// SPDX-License-Identifier: MIT
// The program in hostile surroundings, through the replay tool (and the real
// program where it matters): a log that is a link, a pipe or another run's,
// textures that are pipes or devices, a file-size limit, a full disk, a log
// deleted or renamed during the run, too little memory, and key scripts that
// outlast the run. Every run must end within seconds
// with exit code 0 and leave nobody else's file changed.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "run_folder.h"

namespace {

using namespace e2e;

// A guard: a run that hangs fails its test (exit code 124) instead of
// stopping the suite.
const char kTimeout[] = "timeout -k 5 60";

class Hostile : public Run {
protected:
    // The replay tool's exit code; `seconds` says how long it took.
    int TimedReplay(const std::string& arguments, const std::string& prefix = "") {
        return Timed([&] { return Replay(arguments, std::string(kTimeout) + " " + prefix); });
    }

    // The same for the real program in the run folder, without a display.
    int Program() {
        return Timed([&] {
            return ExitCode("cd " + Quoted(dir.string()) + " && " + kTimeout +
                            " env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                            TARVISK_PROGRAM + " >stdout 2>stderr");
        });
    }

    int Timed(const std::function<int()>& run) {
        const auto start = std::chrono::steady_clock::now();
        const int code = run();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return code;
    }

    std::string Errors() { return ReadFile(dir / "stderr"); }

    double seconds = 0;
};

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(Hostile, ALogThatIsNotAPlainFileWithOneNameIsNeverWritten) {
    const struct {
        const char* name;
        std::function<void(const fs::path& log, const fs::path& victim)> arrange;
        const char* says;
    } cases[] = {
        {"a link to someone's file",
         [](const fs::path& log, const fs::path& victim) { fs::create_symlink(victim, log); },
         "is a symbolic link"},
        {"a link to nowhere",
         [](const fs::path& log, const fs::path& victim) {
             fs::remove(victim);
             fs::create_symlink(victim, log);
         },
         "is a symbolic link"},
        {"another name of someone's file",
         [](const fs::path& log, const fs::path& victim) { fs::create_hard_link(victim, log); },
         "has another name"},
        {"a pipe", [](const fs::path& log, const fs::path&) { mkfifo(log.c_str(), 0600); },
         "is not a plain file"},
        {"a folder", [](const fs::path& log, const fs::path&) { fs::create_directory(log); },
         "is a folder"},
    };
    const fs::path log = dir / "log.txt";
    const fs::path victim = dir / "elsewhere" / "notes.txt";
    for (const auto& c : cases)
        for (const bool program : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (program ? ", the program" : ", the replay tool"));
            fs::remove_all(log);
            fs::create_directories(victim.parent_path());
            Write(victim, "someone's notes\n");
            c.arrange(log, victim);
            const fs::file_type kind = fs::symlink_status(log).type();

            EXPECT_EQ(program ? Program() : TimedReplay("--frames 5"), 0);
            EXPECT_LT(seconds, 10.0);
            EXPECT_NE(Errors().find("tarvisk: log.txt " + std::string(c.says)), std::string::npos)
                << Errors();
            EXPECT_EQ(fs::symlink_status(log).type(), kind);
            if (fs::exists(victim)) {
                EXPECT_EQ(ReadFile(victim), "someone's notes\n");
            } else {
                EXPECT_FALSE(fs::exists(fs::symlink_status(victim)));  // not made by the run
            }
        }
}

TEST_F(Hostile, ATextureThatIsNotAPlainFileIsABoxInItsVertexColours) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> arrange;
    } kinds[] = {
        {"a pipe", [](const fs::path& texture) { mkfifo(texture.c_str(), 0600); }},
        {"a device", [](const fs::path& texture) { fs::create_symlink("/dev/zero", texture); }},
        {"a folder", [](const fs::path& texture) { fs::create_directory(texture); }},
    };
    for (const char* name : {"11.bmp", "1_2.bmp"}) {
        const fs::path texture = dir / name;
        const fs::path kept = dir / "kept.bmp";
        fs::rename(texture, kept);
        // What the room looks like without that file.
        ASSERT_EQ(TimedReplay("--frames 1 --png-frames 1 --out " + Quoted((dir / "a").string())),
                  0);
        const std::string missing = ReadFile(dir / "a" / "frame-000001.png");
        ASSERT_FALSE(missing.empty());
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(name) + " is " + kind.name);
            kind.arrange(texture);
            const std::string out = (dir / "b").string();
            EXPECT_EQ(TimedReplay("--frames 1 --png-frames 1 --out " + Quoted(out)), 0);
            EXPECT_LT(seconds, 10.0);
            EXPECT_EQ(ReadFile(dir / "b" / "frame-000001.png"), missing);
            const std::vector<std::string> log = Log();
            ASSERT_EQ(log.size(), 10u);
            EXPECT_EQ(log[3], "InitialiseD3D Finished OK");
            fs::remove_all(texture);
            fs::remove_all(out);
        }
        fs::rename(kept, texture);
    }
}

TEST_F(Hostile, AFileSizeLimitLosesWholeLinesAndNotTheRun) {
    const std::vector<std::string> startUp = {
        "InitialiseD3D Started...", "\t800 x 600 x 32bit back buffer format selected. Format = 22.",
        "\t32bit depth buffer selected", "InitialiseD3D Finished OK"};
    const struct {
        int limit;
        size_t lines;  // lines 1 to 4 end at bytes 26, 88, 118 and 145
    } cases[] = {{0, 0}, {87, 1}, {118, 3}, {150, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        EXPECT_EQ(TimedReplay("--frames 5", "prlimit --fsize=" + std::to_string(c.limit)), 0)
            << Errors();
        EXPECT_LT(seconds, 10.0);
        EXPECT_EQ(Log(), std::vector<std::string>(startUp.begin(), startUp.begin() + c.lines));
        // Here stderr is a file under the same limit: with none at all, it
        // cannot say so either.
        EXPECT_EQ(Errors(), c.limit == 0 ? ""
                                         : "tarvisk: log.txt lost a line (File too large); "
                                           "nothing more is written to it\n");
    }
}

// A run folder on a file system of its own, full before the run: the log
// stays empty, the run goes on, and one line on stderr says why.
TEST_F(Hostile, AFullDiskLosesTheLogAndSaysSo) {
    const fs::path full = dir / "full";
    fs::create_directory(full);
    if (geteuid() != 0 ||
        ExitCode("mount -t tmpfs -o size=1m tmpfs " + Quoted(full.string()) + " 2>/dev/null") != 0)
        GTEST_SKIP() << "mounting a file system of one megabyte needs root";
    for (const char* texture : {"1_2.bmp", "11.bmp"}) fs::copy_file(dir / texture, full / texture);
    ExitCode("dd if=/dev/zero of=" + Quoted((full / "filler").string()) + " bs=4k 2>/dev/null");
    for (const bool program : {false, true}) {
        SCOPED_TRACE(program ? "the program" : "the replay tool");
        const int code = program
                             ? ExitCode("cd " + Quoted(full.string()) + " && " + kTimeout +
                                        " env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                        TARVISK_PROGRAM + " 2>" + Quoted((dir / "stderr").string()))
                             : TimedReplay("--dir " + Quoted(full.string()) + " --frames 5");
        EXPECT_EQ(code, 0);
        EXPECT_EQ(ReadFile(full / "log.txt"), "");
        EXPECT_NE(Errors().find("tarvisk: log.txt lost a line (No space left on device); "
                                "nothing more is written to it\n"),
                  std::string::npos)
            << Errors();
    }
    ExitCode("umount " + Quoted(full.string()));
}

// A log deleted or renamed while its run goes on: a second run started then
// in the folder has a log of its own, and the first run's lines, statistics
// included, go on into the first run's file.
TEST_F(Hostile, ALogDeletedOrRenamedDuringARunKeepsEachRunsLinesApart) {
    const struct {
        const char* name;
        const char* movedTo;  // null: deleted
    } cases[] = {{"deleted", nullptr}, {"renamed", "first.txt"}};
    const fs::path log = dir / "log.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(log);
        // The first run, held still once its start-up is logged.
        const pid_t first = fork();
        ASSERT_GE(first, 0);
        if (first == 0) {
            execl(TARVISK_REPLAY, TARVISK_REPLAY, "--dir", dir.c_str(), "--frames", "3000",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ReadFile(log).find("Finished OK") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            usleep(2000);
        kill(first, SIGSTOP);
        if (c.movedTo != nullptr) {
            fs::rename(log, dir / c.movedTo);
        } else {
            fs::remove(log);
        }
        EXPECT_EQ(TimedReplay("--frames 5"), 0) << Errors();
        const std::string second = ReadFile(log);
        kill(first, SIGCONT);
        int status = 0;
        ASSERT_EQ(waitpid(first, &status, 0), first);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        const std::vector<std::string> lines = Log();
        EXPECT_EQ(ReadFile(log), second);
        ASSERT_EQ(lines.size(), 10u);
        ExpectStatistics({lines.begin() + 4, lines.end()}, 5);
        if (c.movedTo != nullptr) {
            const std::vector<std::string> firsts = Lines(ReadFile(dir / c.movedTo));
            ASSERT_EQ(firsts.size(), 10u);
            ExpectStatistics({firsts.begin() + 4, firsts.end()}, 3000);
        }
    }
}

TEST_F(Hostile, ASecondRunInTheFolderLeavesTheRunningOnesLogAlone) {
    const std::string running = "InitialiseD3D Started...\r\nInitialiseD3D Finished OK\r\n";
    Write(dir / "log.txt", running);
    const int hold = open((dir / "log.txt").c_str(), O_RDONLY);  // the running one's lock
    ASSERT_EQ(flock(hold, LOCK_EX | LOCK_NB), 0);
    for (const bool program : {false, true}) {
        SCOPED_TRACE(program ? "the program" : "the replay tool");
        const fs::path pictures = dir / "pictures";
        EXPECT_EQ(program ? Program()
                          : TimedReplay("--frames 5 --png-frames 1 --out " + Quoted(pictures)),
                  0);
        EXPECT_LT(seconds, 10.0);
        EXPECT_NE(Errors().find("tarvisk: log.txt is in use by another run in this folder"),
                  std::string::npos)
            << Errors();
        EXPECT_FALSE(fs::exists(pictures / "frame-000001.png"));
        EXPECT_EQ(ReadFile(dir / "log.txt"), running);
    }
    close(hold);
}

// An old log that says start-up failed, which this run could not take: the
// tool says what became of the log this run, and reports no failure that
// was not this run's. A start-up that fails this run is said with it.
TEST_F(Hostile, TheToolReportsTheLogOfThisRunNotTheOneOnDisk) {
    const std::string old = "InitialiseD3D Started...\r\n\tUnable to create device.\r\n";
    const fs::path log = dir / "log.txt";
    const fs::path other = dir / "elsewhere.txt";
    int hold = -1;
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* why;
    } cases[] = {
        {"another name of it",
         [&] {
             Write(other, old);
             fs::create_hard_link(other, log);
         },
         "has another name (a hard link)"},
        {"held by another run",
         [&] {
             Write(log, old);
             hold = open(log.c_str(), O_RDONLY);
             flock(hold, LOCK_EX | LOCK_NB);
         },
         "is in use by another run in this folder"},
        {"a pipe", [&] { mkfifo(log.c_str(), 0600); }, "is not a plain file"},
    };
    for (const auto& c : cases)
        for (const char* failing : {"", "--fail-create"}) {
            SCOPED_TRACE(std::string(c.name) + " " + failing);
            fs::remove_all(log);
            fs::remove_all(other);
            c.arrange();
            EXPECT_EQ(TimedReplay(std::string("--frames 5 ") + failing), 0);
            EXPECT_LT(seconds, 10.0);
            const std::string note = "no log: " + log.string() + " " + c.why;
            const bool ran = std::string(c.why).find("another run") == std::string::npos;
            if (*failing != '\0' && ran) {
                EXPECT_EQ(ReadFile(dir / "stdout"), "");
                EXPECT_NE(Errors().find("tarvisk-replay: the program's start-up failed: Unable to "
                                        "create device. (" +
                                        note + ")\n"),
                          std::string::npos)
                    << Errors();
            } else {
                EXPECT_EQ(ReadFile(dir / "stdout"),
                          "tarvisk-replay: " + std::string(ran ? "5 frames" : "0 frames") +
                              "; wrote nothing; " + note + "\n");
                EXPECT_EQ(Errors().find("start-up failed"), std::string::npos) << Errors();
            }
            if (hold >= 0) close(hold);
            hold = -1;
        }
}

// The trace is never written over what the run reads or writes, and neither
// it nor a picture waits on a pipe: each is refused at once, with why.
TEST_F(Hostile, TheTraceAndThePicturesNeverTakeTheRunsFilesOrWaitOnAPipe) {
    fs::create_symlink(dir / "11.bmp", dir / "floor.bmp");
    const std::string floor = ReadFile(dir / "11.bmp");
    const struct {
        std::string arguments;
        int code;
        std::string says;
    } cases[] = {
        {"--trace " + Quoted((dir / "log.txt").string()), 2, "is the run's log"},
        {"--trace " + Quoted((dir / "x" / ".." / "11.bmp").string()), 2, "is the run's texture"},
        {"--trace " + Quoted((dir / "floor.bmp").string()), 2, "is the run's texture"},
        {"--trace " + Quoted((dir / "pipe").string()), 1, "pipe: is a pipe (that nobody reads)"},
        {"--png-frames 1 --out " + Quoted(dir.string()), 1, "frame-000001.png: is a pipe"},
    };
    mkfifo((dir / "pipe").c_str(), 0600);
    mkfifo((dir / "frame-000001.png").c_str(), 0600);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        fs::remove(dir / "log.txt");
        EXPECT_EQ(TimedReplay("--frames 3 " + c.arguments), c.code);
        EXPECT_LT(seconds, 10.0);
        EXPECT_NE(Errors().find(c.says), std::string::npos) << Errors();
        EXPECT_EQ(ReadFile(dir / "stdout"), "");
        // Only the pictures are known to be refused once the run has started.
        EXPECT_EQ(fs::exists(dir / "log.txt"), c.arguments.rfind("--png", 0) == 0);
        EXPECT_EQ(ReadFile(dir / "11.bmp"), floor);
    }
    // A pipe that someone reads is refused too: the trace goes to a file.
    const int reader = open((dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(TimedReplay("--frames 3 --trace " + Quoted((dir / "pipe").string())), 1);
    EXPECT_NE(Errors().find("pipe: is a pipe\n"), std::string::npos) << Errors();
    close(reader);
}

// A picture or a trace the disk refuses half-way (a file-size limit below
// its size) is never left cut short: the file at its name is the one that
// was there, or none, and no temporary file stays.
TEST_F(Hostile, APictureOrATraceTheDiskRefusesIsNeverLeftCutShort) {
    const fs::path out = dir / "out";
    const struct {
        std::string arguments;
        fs::path file;
    } kinds[] = {
        {"--frames 2 --png-frames 1 --out " + Quoted(out.string()), out / "frame-000001.png"},
        {"--frames 400 --keys up:1-300 --trace " + Quoted((out / "walk.csv").string()),
         out / "walk.csv"},
    };
    for (const auto& kind : kinds) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(kind.arguments + (existing ? ", over an earlier file" : ""));
            fs::remove_all(out);
            fs::create_directory(out);
            if (existing) Write(kind.file, "an earlier run's file");
            EXPECT_EQ(TimedReplay(kind.arguments, "prlimit --fsize=20000"), 1);
            EXPECT_NE(Errors().find("cannot write " + kind.file.string()), std::string::npos)
                << Errors();
            std::vector<std::string> left;
            for (const auto& entry : fs::directory_iterator(out))
                left.push_back(entry.path().filename().string());
            EXPECT_EQ(left, existing ? std::vector<std::string>{kind.file.filename().string()}
                                     : std::vector<std::string>{});
            EXPECT_TRUE(!existing || ReadFile(kind.file) == "an earlier run's file");
        }
    }
    // A link at the name is written through, not replaced: /dev/stdout.
    EXPECT_EQ(TimedReplay("--frames 2 --trace /dev/stdout"), 0) << Errors();
    // (The tool's own line then lands over the start of it, at offset 0.)
    EXPECT_NE(ReadFile(dir / "stdout").find("v33\n1,"), std::string::npos);
}

// Started in a folder that has been removed (a shell left in it), the tool
// has no current folder for its relative paths: one line, never a crash.
TEST_F(Hostile, AReplayStartedInAFolderThatIsGoneSaysSo) {
    const std::string gone = Quoted(dir.filename().string() + "-gone");
    EXPECT_EQ(
        TimedReplay("--frames 2", "mkdir " + gone + " && cd " + gone + " && rmdir \"$PWD\" &&"), 2);
    const std::vector<std::string> errors = Lines(Errors(), "\n");
    ASSERT_EQ(errors.size(), 1u) << Errors();
    EXPECT_EQ(errors[0].rfind("tarvisk-replay: ", 0), 0u) << errors[0];
    EXPECT_FALSE(fs::exists(dir / "log.txt"));  // the program never ran
}

TEST_F(Hostile, TooLittleMemoryForTheTexturesLeavesBoxesUntexturedAndTheFullLog) {
    if (TARVISK_SANITIZED) GTEST_SKIP() << "the sanitizers need more address space than this";
    // Two textures of the largest size: 48 MiB each, of black pixels.
    for (const char* name : {"1_2.bmp", "11.bmp"}) {
        constexpr int32_t kSide = 4096;
        std::string header(54, '\0');
        auto put = [&](size_t at, uint32_t value) {
            for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>(value >> (8 * i));
        };
        header[0] = 'B';
        header[1] = 'M';
        put(2, 54 + kSide * kSide * 3);
        put(10, 54);
        put(14, 40);
        put(18, kSide);
        put(22, kSide);
        put(26, 1 | (24 << 16));  // one plane, 24 bits
        std::ofstream file(dir / name, std::ios::binary | std::ios::trunc);
        file << header;
        file.seekp(54 + kSide * kSide * 3 - 1);
        file.put('\0');
    }
    for (const char* limit : {"100000000", "150000000", "250000000"}) {
        SCOPED_TRACE(std::string("address space ") + limit);
        EXPECT_EQ(TimedReplay("--frames 3", std::string("prlimit --as=") + limit), 0) << Errors();
        const std::vector<std::string> log = Log();
        ASSERT_EQ(log.size(), 10u);
        EXPECT_EQ(log[3], "InitialiseD3D Finished OK");
        ExpectStatistics({log.begin() + 4, log.end()}, 3);
    }
}

TEST_F(Hostile, TheReplayEndsAfterFrameNWhateverTheScriptHolds) {
    const struct {
        const char* arguments;
        unsigned frames;
    } cases[] = {
        {"--frames 50 --keys up:1-2000", 50},
        {"--frames 5 --keys up:1-100000000,left:3-100000000", 5},
        {"--frames 3 --keys left:10-20", 3},
        {"--frames 0 --keys down:1-9", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(TimedReplay(c.arguments), 0) << Errors();
        EXPECT_LT(seconds, 10.0);
        const std::vector<std::string> log = Log();
        ASSERT_EQ(log.size(), 10u);
        EXPECT_EQ(log[8], "\tTotal Frame Count: " + std::to_string(c.frames));
    }
}

}  // namespace

namespace {

// A working folder where nothing can be written (read-only for root, whom
// permissions do not stop): each F12 says so in one line and the run goes on.
TEST_F(Hostile, F12InAFolderThatCannotBeWrittenSaysWhyAndTheRunGoesOn) {
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    for (const char* texture : {"1_2.bmp", "11.bmp"})
        fs::copy_file(dir / texture, locked / texture);
    const bool root = geteuid() == 0;
    if (root) {
        if (ExitCode("mount -t tmpfs -o size=4m tmpfs " + Quoted(locked.string()) +
                     " 2>/dev/null") != 0)
            GTEST_SKIP() << "mounting a read-only file system needs root";
        for (const char* texture : {"1_2.bmp", "11.bmp"})
            fs::copy_file(dir / texture, locked / texture);
        ASSERT_EQ(ExitCode("mount -o remount,ro " + Quoted(locked.string())), 0);
    } else {
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_EQ(TimedReplay("--dir " + Quoted(locked.string()) +
                          " --frames 40 --keys up:1-40,f12:10-10,f12:20-20 --trace " +
                          Quoted((dir / "trace.csv").string())),
              0);
    const std::string why = root ? "Read-only file system" : "Permission denied";
    const std::string line =
        "tarvisk: screenshot not saved: cannot write in the working folder (" + why + ")\n";
    const std::string errors = Errors();
    EXPECT_NE(errors.find(line + line), std::string::npos) << errors;
    EXPECT_EQ(errors.find("screenshot saved"), std::string::npos) << errors;
    EXPECT_EQ(Lines(ReadFile(dir / "trace.csv"), "\n").size(), 41u);  // every frame, walked
    if (root) {
        ExitCode("umount " + Quoted(locked.string()));
    } else {
        fs::permissions(locked, fs::perms::owner_all);
    }
}

}  // namespace
