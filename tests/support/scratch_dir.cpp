// SPDX-License-Identifier: MIT
#include "support/scratch_dir.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/testing/simulated_platform.h"

namespace test_support {

// previous_ is captured before the body moves the whole process into the new folder; the
// destructor needs it to go back.
ScratchDir::ScratchDir() : previous_(std::filesystem::current_path()) {
    // A name nobody has taken: creating the folder fails for one that exists.
    std::random_device random;
    // With an error code, create_directory reports a refusal by returning false instead of
    // throwing, so the loop can draw another name.
    std::error_code problem;
    for (int attempt = 0;; ++attempt) {
        char name[32];
        // Eight padded hex digits: 0x2a gives tarvisk-test-0000002a, 21 characters plus the
        // terminator, within the 32.
        std::snprintf(name, sizeof name, "tarvisk-test-%08x", static_cast<unsigned>(random()));
        path_ = std::filesystem::temp_directory_path() / name;
        if (std::filesystem::create_directory(path_, problem)) break;
        // Counting from 0, this gives up after the 101st failure.
        if (attempt == 100)
            throw std::runtime_error("cannot make a folder in " + path_.parent_path().string());
    }
    std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // Leave first: Windows does not delete a process's current directory.
    std::filesystem::current_path(previous_, ignored);
    // A test may have taken its own rights to the folder away; removal needs them back.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::Read(const std::string& name) const {
    std::ifstream file(path_ / name, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool ScratchDir::Exists(const std::string& name) const {
    return std::filesystem::exists(path_ / name);
}

namespace {
// The clock hook is a plain function pointer without context, so its value lives here, shared by
// every FakeClock.
unsigned g_fakeNow = 0;
DWORD FakeNow() { return g_fakeNow; }

void UseClock(DWORD (*clock)()) {
    // Start from the current settings so that only the clock changes.
    platform::SimulatedPlatform simulated = platform::CurrentSimulatedPlatform();
    simulated.clock = clock;
    platform::SimulatePlatform(simulated);
}
}  // namespace

FakeClock::FakeClock(unsigned start) {
    // Set the time before installing the clock, so the first reading is already start.
    g_fakeNow = start;
    UseClock(FakeNow);
}
FakeClock::~FakeClock() { UseClock(nullptr); }
void FakeClock::Set(unsigned ms) { g_fakeNow = ms; }

}  // namespace test_support
