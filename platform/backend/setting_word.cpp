// SPDX-License-Identifier: MIT
#include "platform/backend/setting_word.h"

namespace platform {
namespace {

// ASCII letters in any case, whatever the locale; `word` is lower case.
bool Is(const char* setting, const char* word) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (; *setting != '\0' && *word != '\0'; ++setting, ++word)
        if (lower(*setting) != *word) return false;
    // The loop ends as soon as either text does, so the setting matches only if both end here:
    // "aut" against "auto" compares the end with 'o' and fails.
    return *setting == *word;
}

}  // namespace

std::optional<size_t> ChosenWord(const char* setting, std::initializer_list<const char*> words,
                                 bool* known) {
    *known = true;
    // No word is chosen here, yet known stays true: an absent setting counts as understood.
    if (setting == nullptr || *setting == '\0' || Is(setting, "auto")) return std::nullopt;
    size_t index = 0;
    for (const char* word : words) {
        if (Is(setting, word)) return index;
        ++index;
    }
    *known = false;
    return std::nullopt;
}

}  // namespace platform
