// SPDX-License-Identifier: MIT
#include "platform/backend/setting_word.h"

#include <cstring>

namespace platform {

std::optional<size_t> ChosenWord(const char* setting, std::initializer_list<const char*> words,
                                 bool* known) {
    *known = true;
    if (setting == nullptr || *setting == '\0' || std::strcmp(setting, "auto") == 0)
        return std::nullopt;
    size_t index = 0;
    for (const char* word : words) {
        if (std::strcmp(setting, word) == 0) return index;
        ++index;
    }
    *known = false;
    return std::nullopt;
}

}  // namespace platform
