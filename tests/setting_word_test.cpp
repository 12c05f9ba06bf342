// SPDX-License-Identifier: MIT
// The word a TARVISK_* setting names, as every backend reads it.
#include <gtest/gtest.h>

#include "platform/backend/setting_word.h"

namespace {

// Runs ChosenWord over a table of setting texts with the words surface and renderer, checking the
// index it returns and its known flag; case is ignored, but a trailing space makes the text
// unknown.
TEST(ChosenWord, AutoEmptyOrUnsetChooseNothingAndOtherTextIsUnknown) {
    const struct {
        const char* setting;
        std::optional<size_t> word;
        bool known;
    } cases[] = {
        {nullptr, std::nullopt, true},  {"", std::nullopt, true},
        {"auto", std::nullopt, true},   {"surface", 0, true},
        {"renderer", 1, true},          {"Surface", 0, true},
        {"AUTO", std::nullopt, true},   {"surface ", std::nullopt, false},
        {"autox", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting == nullptr ? "unset" : c.setting);
        // Starts opposite to the expected flag, so a call that never writes it fails.
        bool known = !c.known;
        EXPECT_EQ(platform::ChosenWord(c.setting, {"surface", "renderer"}, &known), c.word);
        EXPECT_EQ(known, c.known);
    }
}

}  // namespace
