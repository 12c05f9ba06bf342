// SPDX-License-Identifier: MIT
// A CSV trace of the camera's motion state, one row per rendered frame, for
// comparing runs frame by frame. Floats are printed so that they read back
// to the very same float.
#pragma once

#include <cstdio>

class Application;

// The column names, one line.
void WriteMotionTraceHeader(FILE* out);

// One row for a frame just rendered: its number (from 1), the key flags held
// during it, the motion fields after its update and the view matrix by rows.
void WriteMotionTraceRow(FILE* out, unsigned frame, const Application& app);
