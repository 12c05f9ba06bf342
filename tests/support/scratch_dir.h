// SPDX-License-Identifier: MIT
// A fresh temporary folder made the working directory for one test, and
// removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The whole content of a file in the folder; empty if it does not exist.
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// A settable millisecond clock installed for timeGetTime while alive.
class FakeClock {
public:
    explicit FakeClock(unsigned start = 0);
    ~FakeClock();
    void Set(unsigned ms);
};

}  // namespace test_support
