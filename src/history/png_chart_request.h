// The hand-over of a PNG chart from the pellwick program, which links no
// toolkit, to the window program, which draws it with Qt's painter without
// a display: the internal option and its arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/chart_data.h"

namespace pw {

// The window program's first argument for a PNG chart; no user types it.
inline constexpr char kPngChartOption[] = "--internal-png-chart";

struct PngChartRequest {
  std::string historyPath;  // absolute
  std::string ticker;
  std::string outPath;  // absolute
  DateRange range;
  int width = 0;
  int height = 0;
};

// The arguments after kPngChartOption.
std::vector<std::string> PngChartArgs(const PngChartRequest& request);
// Nothing when args is not what PngChartArgs makes.
std::optional<PngChartRequest> ParsePngChartArgs(const std::vector<std::string>& args);

}  // namespace pw
