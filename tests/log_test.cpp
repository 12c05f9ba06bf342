// SPDX-License-Identifier: MIT
// The log file: emptied by OpenLog, CR LF after every line, nothing at all
// while logging is off, no harm done where it cannot be written, and one run
// of a folder at a time. Links, pipes and limits: tests/e2e/hostile_e2e_test.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>
#include <memory>

#include "app/application.h"
#include "app/log_file.h"
#include "support/scratch_dir.h"

using test_support::ScratchDir;

TEST(Log, OpenLogEmptiesAnEarlierLog) {
    ScratchDir dir;
    std::ofstream("log.txt") << "an earlier run\r\n";
    Application app;
    app.OpenLog();
    EXPECT_TRUE(app.logEnabled);
    EXPECT_TRUE(dir.Exists("log.txt"));
    EXPECT_EQ(dir.Read("log.txt"), "");
    app.logEnabled = false;  // keep the statistics out of the way
}

TEST(Log, EveryLineEndsWithCrLf) {
    ScratchDir dir;
    Application app;
    app.OpenLog();
    app.WriteLog("InitialiseD3D Started...");
    app.WriteLog("\t%d x %d x 32bit back buffer format selected. Format = %d.", 800, 600, 22);
    app.WriteLog("\tUnable to select depth buffer.");
    EXPECT_EQ(dir.Read("log.txt"),
              "InitialiseD3D Started...\r\n"
              "\t800 x 600 x 32bit back buffer format selected. Format = 22.\r\n"
              "\tUnable to select depth buffer.\r\n");
    app.logEnabled = false;
}

TEST(Log, NothingIsWrittenOrCreatedBeforeOpenLog) {
    ScratchDir dir;
    {
        Application app;
        app.WriteLog("InitialiseD3D Started...");
    }  // the statistics block too
    EXPECT_FALSE(dir.Exists("log.txt"));

    std::ofstream("log.txt") << "kept";
    {
        Application app;
        app.WriteLog("\tUnable to create device.");
    }
    EXPECT_EQ(dir.Read("log.txt"), "kept");
}

// Folders that refuse new files are a permission of POSIX systems.
#if !defined(_WIN32)
TEST(Log, AnUnwritableFolderLosesTheLogNotTheRun) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes to read-only folders";
    ScratchDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
    {
        Application app;
        app.OpenLog();
        app.WriteLog("InitialiseD3D Started...");
    }
    EXPECT_FALSE(dir.Exists("log.txt"));
}
#endif

TEST(Log, ALogThatIsAFolderIsSkipped) {
    // Works as root too: "log.txt" cannot be opened as a file.
    ScratchDir dir;
    std::filesystem::create_directory("log.txt");
    Application app;
    app.OpenLog();
    app.WriteLog("InitialiseD3D Started...");
    EXPECT_TRUE(std::filesystem::is_directory("log.txt"));
}

// Another run's hold on "log.txt", taken the way a run takes it.
class OtherRun {
public:
#if defined(_WIN32)
    OtherRun()
        : file_(CreateFileA("log.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr)) {
        OVERLAPPED place = {};
        place.OffsetHigh = 0x40000000;  // the byte a run locks, past any end of the file
        holds_ =
            file_ != INVALID_HANDLE_VALUE &&
            LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place);
    }
    ~OtherRun() {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
#else
    OtherRun() : file_(open("log.txt", O_RDWR)) {
        holds_ = file_ >= 0 && flock(file_, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherRun() {
        if (file_ >= 0) close(file_);
    }
#endif
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;
    bool holds() const { return holds_; }

private:
#if defined(_WIN32)
    HANDLE file_;
#else
    int file_;
#endif
    bool holds_ = false;
};

TEST(Log, ALogHeldByAnotherRunIsLeftAsItWasUntilItIsFree) {
    ScratchDir dir;
    std::ofstream("log.txt", std::ios::binary) << "the running one's lines\r\n";
    auto other = std::make_unique<OtherRun>();
    ASSERT_TRUE(other->holds());
    {
        testing::internal::CaptureStderr();
        Application app;
        app.OpenLog();
        EXPECT_TRUE(LogFileInUseByAnotherRun());
        app.WriteLog("InitialiseD3D Started...");
        EXPECT_NE(testing::internal::GetCapturedStderr().find("log.txt is in use"),
                  std::string::npos);
    }  // the statistics block too
    EXPECT_EQ(dir.Read("log.txt"), "the running one's lines\r\n");

    other.reset();
    {
        Application app;
        app.OpenLog();
        EXPECT_FALSE(LogFileInUseByAnotherRun());
        EXPECT_EQ(dir.Read("log.txt"), "");
        app.WriteLog("InitialiseD3D Started...");
    }
    // Given up with the statistics: the next run takes it at once.
    EXPECT_TRUE(OtherRun().holds());
    EXPECT_EQ(dir.Read("log.txt").rfind("InitialiseD3D Started...\r\nStatistics:\r\n", 0), 0u);
}

// What the run did with its log, for the replay tool: said by the run itself,
// and every line seen whether or not the file takes it.
std::string observed;
TEST(Log, TheRunSaysWhetherItHeldAndWroteItsLogAndWhyNot) {
    SetLogLineObserver([](const char* line, size_t size) { observed.append(line, size); });
    {
        ScratchDir dir;
        Application app;
        app.OpenLog();
        app.WriteLog("InitialiseD3D Started...");
        const LogFileOutcome outcome = LastLogFileOutcome();
        EXPECT_TRUE(outcome.held);
        EXPECT_TRUE(outcome.whole);
        EXPECT_EQ(outcome.why, "");
        app.logEnabled = false;
    }
    {
        ScratchDir dir;
        std::filesystem::create_directory("log.txt");
        testing::internal::CaptureStderr();
        observed.clear();
        Application app;
        app.OpenLog();
        app.WriteLog("\tUnable to create device.");
        const std::string said = testing::internal::GetCapturedStderr();
        const LogFileOutcome outcome = LastLogFileOutcome();
        EXPECT_FALSE(outcome.held);
        ASSERT_FALSE(outcome.why.empty());
        EXPECT_EQ(said.rfind("tarvisk: log.txt " + outcome.why + ";", 0), 0u) << said;
        EXPECT_EQ(observed, "\tUnable to create device.\r\n");
        app.logEnabled = false;
    }
    SetLogLineObserver(nullptr);
}

#if defined(_WIN32)
// Only a run's own lock means another run: a lock over the whole file, as
// another program takes it, loses the log and not the run.
TEST(Log, AnotherProgramsLockOnTheWholeFileLosesTheLogNotTheRun) {
    ScratchDir dir;
    std::ofstream("log.txt", std::ios::binary) << "another program's lines\r\n";
    const HANDLE other =
        CreateFileA("log.txt", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(LockFile(other, 0, 0, MAXDWORD, MAXDWORD));
    testing::internal::CaptureStderr();
    {
        Application app;
        app.OpenLog();
        EXPECT_FALSE(LogFileInUseByAnotherRun());
        EXPECT_FALSE(LastLogFileOutcome().held);
        app.WriteLog("InitialiseD3D Started...");
    }  // the statistics block too
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tarvisk: log.txt is locked by another program; the run goes on without a log\n");
    CloseHandle(other);
    EXPECT_EQ(dir.Read("log.txt"), "another program's lines\r\n");
}
#endif

// The file is opened once: whatever happens to its name during the run, the
// run's lines go on into the file it took, and never into a file made at
// that name since (the next run's log).
#if !defined(_WIN32)
TEST(Log, TheLinesGoToTheFileTakenWhateverHappensToItsName) {
    const struct {
        const char* name;
        const char* movedTo;  // null: deleted
    } cases[] = {{"deleted", nullptr}, {"renamed", "kept.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        Application app;
        app.OpenLog();
        app.WriteLog("InitialiseD3D Started...");
        if (c.movedTo != nullptr) {
            std::filesystem::rename("log.txt", c.movedTo);
        } else {
            std::filesystem::remove("log.txt");
        }
        std::ofstream("log.txt", std::ios::binary) << "the next run's lines\r\n";
        app.WriteLog("InitialiseD3D Finished OK");
        EXPECT_EQ(dir.Read("log.txt"), "the next run's lines\r\n");
        if (c.movedTo != nullptr) {
            EXPECT_EQ(dir.Read(c.movedTo),
                      "InitialiseD3D Started...\r\nInitialiseD3D Finished OK\r\n");
        }
        app.logEnabled = false;
    }
}
#endif

// Links are refused, told by their tag; any other reparse point is a file
// behind a filter, written as a plain file.
TEST(Log, OnlyReparsePointsThatLinkAreRefused) {
    const struct {
        uint32_t tag;
        const char* refusal;  // the start of the message; null: written
    } cases[] = {
        {0xA000000C, "is a symbolic link"},
        {0xA0000003, "is a junction or mount point"},
        {0xA000001D, "is a symbolic link (of WSL)"},
        {0xA0000027, "is a link to another name"},  // a container's link
        {0x9000001A, nullptr},                      // a cloud file's placeholder
        {0x9000F01A, nullptr},                      // ... of another provider
        {0x80000013, nullptr},                      // deduplicated
        {0x80000017, nullptr},                      // compressed by the overlay filter
        {0x8000001B, nullptr},                      // an app's execution alias
        {0x00000000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const char* refusal = ReparsePointRefusal(c.tag);
        if (c.refusal == nullptr) {
            EXPECT_EQ(refusal, nullptr) << refusal;
        } else {
            ASSERT_NE(refusal, nullptr);
            EXPECT_EQ(std::string(refusal).rfind(c.refusal, 0), 0u) << refusal;
        }
    }
}
