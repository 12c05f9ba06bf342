// SPDX-License-Identifier: MIT
#include "platform/gdi/system_direct3d.h"

#include <cstring>

#include "platform/backend/setting_word.h"

namespace platform::gdi {

DeviceChoice ChosenDevice(const char* setting, bool* known) {
    const std::optional<size_t> word = ChosenWord(setting, {"system", "software"}, known);
    if (!word) return DeviceChoice::Automatic;
    return *word == 0 ? DeviceChoice::System : DeviceChoice::Software;
}

IDirect3D8* CreateSystemDirect3D(UINT sdkVersion) {
    // The program's folder, then the system's; the working folder (where the
    // textures are, whoever put them there) is not searched. Systems without
    // these flags (before Windows 8 without its update) refuse them, and get
    // the standard search order.
    HMODULE library = LoadLibraryExA("d3d8.dll", nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (library == nullptr && GetLastError() == ERROR_INVALID_PARAMETER)
        library = LoadLibraryA("d3d8.dll");
    if (library == nullptr) return nullptr;
    using Create = IDirect3D8*(WINAPI*)(UINT);
    const auto create = reinterpret_cast<Create>(
        reinterpret_cast<void*>(GetProcAddress(library, "Direct3DCreate8")));
    IDirect3D8* direct3d = create != nullptr ? create(sdkVersion) : nullptr;
    // The library stays loaded for as long as its object lives: to the end.
    if (direct3d == nullptr) FreeLibrary(library);
    return direct3d;
}

}  // namespace platform::gdi
