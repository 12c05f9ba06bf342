// The log file: emptied by OpenLog, CR LF after every line, nothing at all
// while logging is off, and no harm done where it cannot be written.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>

#include "app/application.h"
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
