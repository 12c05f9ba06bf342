// SPDX-License-Identifier: MIT
// The TARVISK_* settings that choose among a few words (TARVISK_PRESENT,
// TARVISK_DEVICE): read the same way by every backend.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>

namespace platform {

// The index in `words` (lower case) of the word `setting` names, in any
// case of its ASCII letters. None for "auto", an
// empty setting or none at all; none either for any other text, with
// `*known` false (the caller says what the setting takes).
std::optional<size_t> ChosenWord(const char* setting, std::initializer_list<const char*> words,
                                 bool* known);

}  // namespace platform
