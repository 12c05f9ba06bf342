// SPDX-License-Identifier: MIT
#include "platform/sdl/gl_driver_pin.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace platform::sdl {

#if defined(__SANITIZE_ADDRESS__)

namespace {

// Mesa's DRI drivers and its GLX vendor library.
bool IsGlDriver(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    const size_t length = std::strlen(name);
    constexpr char kDriSuffix[] = "_dri.so";
    constexpr size_t kDriLength = sizeof kDriSuffix - 1;
    return (length > kDriLength && std::strcmp(name + length - kDriLength, kDriSuffix) == 0) ||
           std::strncmp(name, "libGLX_mesa.so", 14) == 0;
}

int Pin(struct dl_phdr_info* info, size_t, void*) {
    // A second reference that is never given back, marked so that no
    // dlclose unloads the module.
    if (info->dlpi_name != nullptr && IsGlDriver(info->dlpi_name))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

void KeepGlDriverLoaded() { dl_iterate_phdr(Pin, nullptr); }

#else

void KeepGlDriverLoaded() {}

#endif

}  // namespace platform::sdl
