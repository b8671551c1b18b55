// "pellwick plot TICKER --out FILE": the price history of a ticker drawn
// as a chart, an SVG image written here or a PNG image drawn by the window
// program (history/png_chart_request.h).
#pragma once

#include "cli/command_context.h"

namespace pw {

// The exit status; for a PNG, the window program's.
int RunPlotCommand(const CommandContext& context);

}  // namespace pw
