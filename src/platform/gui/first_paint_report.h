// The start-up benchmark's view of a window program: with
// PELLWICK_PAINTED_FD=N in the environment, two lines are written to file
// descriptor N, each with the time it stands for in nanoseconds of the
// steady clock (CLOCK_MONOTONIC, the same for every process):
//   "shown T"    when the program's first window gets its first paint
//                event, that is when it is exposed and starts to paint;
//   "painted T"  once that paint is done and handed to the screen.
// N is closed after that. Without the variable nothing happens.
// User-interface thread only.
#pragma once

namespace pw {

inline constexpr char kPaintedFdVariable[] = "PELLWICK_PAINTED_FD";

// Call once, after the QApplication exists and before any window shows.
void ReportFirstPaint();

}  // namespace pw
