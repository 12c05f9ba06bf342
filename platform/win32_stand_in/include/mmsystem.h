// SPDX-License-Identifier: MIT
// The multimedia timer call that the system uses.
#pragma once

#include <windows.h>

// Milliseconds from a fixed point in the past; wraps modulo 2^32.
DWORD WINAPI timeGetTime(void);
