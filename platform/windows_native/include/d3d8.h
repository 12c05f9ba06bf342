// SPDX-License-Identifier: MIT
// The platform's own Direct3D 8 header, with the documented constants that
// the cross compiler's copy lacks.
#pragma once

#include_next <d3d8.h>

#ifndef D3DPRESENT_RATE_DEFAULT
#define D3DPRESENT_RATE_DEFAULT 0x00000000
#endif
