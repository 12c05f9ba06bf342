// SPDX-License-Identifier: MIT
#include "platform/sdl/present_path.h"

#include <strings.h>

#include <cstring>

#include "platform/backend/setting_word.h"

namespace platform::sdl {

// Turns the setting, the environment and the display facts into a path without keeping state or
// calling SDL; a ProbeRenderer answer leaves the verdict to IsCpuRasteriser, once a renderer can
// be asked its name.
const char* PathName(PresentPath path) {
    return path == PresentPath::Surface ? "surface" : "renderer";
}

std::optional<PresentPath> ForcedPath(const char* setting, bool* known) {
    const std::optional<size_t> word = ChosenWord(setting, {"surface", "renderer"}, known);
    if (!word) return std::nullopt;
    // The index follows the word order in the list above, so the two must change together.
    return *word == 0 ? PresentPath::Surface : PresentPath::Renderer;
}

PathChoice ChoosePath(const DisplayFacts& facts) {
    if (!facts.x11) return PathChoice::Renderer;
    if (facts.softwareRequested || !facts.directRendering) return PathChoice::Surface;
    return PathChoice::ProbeRenderer;
}

bool SoftwareRenderingRequested(const char* alwaysSoftware, const char* galliumDriver) {
    // Empty, "0" and "false" in either letter case count as off; other text, even "no", counts as
    // on.
    const bool always = alwaysSoftware != nullptr && *alwaysSoftware != '\0' &&
                        std::strcmp(alwaysSoftware, "0") != 0 &&
                        strcasecmp(alwaysSoftware, "false") != 0;
    return always || IsCpuRasteriser(galliumDriver);
}

bool IsCpuRasteriser(const char* glRenderer) {
    if (glRenderer == nullptr) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (strcasestr(glRenderer, name) != nullptr) return true;
    return false;
}

}  // namespace platform::sdl
