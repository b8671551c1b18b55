// The window program's PNG chart mode (history/png_chart_request.h): draws
// the chart under the offscreen platform, so no display is needed, and
// writes the image whole or not at all.
#pragma once

#include <string>
#include <vector>

namespace pw {

// args: the window program's arguments after kPngChartOption. Messages go
// to standard error as pellwick plot's. The exit status.
int RunPngChart(const std::vector<std::string>& args);

}  // namespace pw
