// SPDX-License-Identifier: MIT
// Which way frames reach the screen. Where a GPU renders, SDL's accelerated
// renderer scales and waits for the vertical retrace. Where OpenGL would run
// on the CPU (llvmpipe, softpipe, swrast: Xvfb, virtual machines, remote
// desktops), that renderer costs many times the frame it shows, and an X11
// window surface shared with the server, filled by our own scaler, is the
// cheap way.
#pragma once

#include <optional>

namespace platform::sdl {

enum class PresentPath { Surface, Renderer };

const char* PathName(PresentPath path);

// TARVISK_PRESENT=surface or =renderer forces a path; unset, empty or
// "auto" leaves the choice to the machine. nullopt also for an unknown word,
// which `known` reports.
std::optional<PresentPath> ForcedPath(const char* setting, bool* known);

// What is known before any OpenGL is loaded (loading it is what costs).
struct DisplayFacts {
    bool x11 = false;                // SDL's X11 driver shows the window
    bool directRendering = false;    // the X server offers DRI2, DRI3 or NVIDIA's GLX
    bool softwareRequested = false;  // LIBGL_ALWAYS_SOFTWARE, or a CPU GALLIUM_DRIVER
};

enum class PathChoice { Surface, Renderer, ProbeRenderer };

// The choice on those facts: the renderer off X11; the window surface where
// no GPU can render; otherwise the renderer, kept only if its OpenGL does not
// turn out to be a CPU rasteriser (ProbeRenderer).
PathChoice ChoosePath(const DisplayFacts& facts);

// Whether the environment asks Mesa for software rendering.
bool SoftwareRenderingRequested(const char* alwaysSoftware, const char* galliumDriver);

// Whether an OpenGL renderer string names one of Mesa's CPU rasterisers.
bool IsCpuRasteriser(const char* glRenderer);

}  // namespace platform::sdl
