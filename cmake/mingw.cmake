# SPDX-License-Identifier: MIT
# The part of the two MinGW-w64 toolchain files that they share: Debian's
# -posix compilers for TARVISK_MINGW_TRIPLE (set by the including file). The
# Win32 headers and libraries are the ones the compiler installs; nothing else
# is looked for in the host's folders.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TARVISK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVISK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVISK_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TARVISK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
