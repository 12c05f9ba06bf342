# SPDX-License-Identifier: MIT
# Cross-compiles for 32-bit Windows with Debian's MinGW-w64 (package
# g++-mingw-w64-i686-posix): the build whose tarvisk.exe runs on the system's
# Direct3D 8, which Windows has for 32-bit programs only.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TARVISK_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
