// SPDX-License-Identifier: MIT
#include "tools/replay/motion_trace.h"

#include "app/application.h"

// Writes a motion trace as CSV text to a stream the caller opened and closes. The header and the
// row functions share no state, only a column order: a row prints thirteen leading fields, then
// the sixteen matrix cells, so a change to one function's columns needs the same change in the
// other's.
void WriteMotionTraceHeader(FILE* out) {
    fputs(
        "frame,keyUp,keyDown,keyLeft,keyRight,thrust,speed,bobStep,stepCount,stepPhase,moving,"
        "turnThrust,turnRate,v00,v01,v02,v03,v10,v11,v12,v13,v20,v21,v22,v23,v30,v31,v32,v33\n",
        out);
}

void WriteMotionTraceRow(FILE* out, unsigned frame, const Application& app) {
    // %.9g: nine significant digits identify every float exactly.
    fprintf(out, "%u,%d,%d,%d,%d,%.9g,%.9g,%.9g,%d,%d,%d,%.9g,%.9g", frame, app.keyUp ? 1 : 0,
            app.keyDown ? 1 : 0, app.keyLeft ? 1 : 0, app.keyRight ? 1 : 0,
            static_cast<double>(app.thrust), static_cast<double>(app.speed),
            static_cast<double>(app.bobStep), static_cast<int>(app.stepCount),
            static_cast<int>(app.stepPhase), static_cast<int>(app.moving),
            static_cast<double>(app.turnThrust), static_cast<double>(app.turnRate));
    // Each cell brings its own leading comma, so the row ends without a trailing one.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            fprintf(out, ",%.9g", static_cast<double>(app.view.m[row][column]));
    fputc('\n', out);
}
