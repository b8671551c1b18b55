// The picture of a chart, laid out in pixels and independent of what
// draws it: the SVG writer (history/svg_chart.h) and the window's painter
// (history/gui/chart_painter.h) draw the same scene, so the command's
// image and the dialog show the same chart. The quote is a line over a
// dated axis, the volume bars stand below it, the last value is marked
// and labelled at the right.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/chart_data.h"

namespace pw {

// The sizes a chart may have, in pixels.
inline constexpr int kMinChartWidth = 240;
inline constexpr int kMinChartHeight = 160;
inline constexpr int kMaxChartSide = 4000;
inline constexpr int kDefaultChartWidth = 800;
inline constexpr int kDefaultChartHeight = 480;

struct SceneColor {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const SceneColor&) const = default;
};

inline constexpr SceneColor kChartBackground{255, 255, 255};
inline constexpr SceneColor kChartGrid{224, 224, 224};
inline constexpr SceneColor kChartFrame{128, 128, 128};
inline constexpr SceneColor kChartLine{0, 64, 192};
inline constexpr SceneColor kChartBars{120, 136, 168};
inline constexpr SceneColor kChartText{0, 0, 0};

struct ScenePoint {
  double x = 0, y = 0;
};

struct SceneRect {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(double px, double py) const {
    return px >= x && px <= x + w && py >= y && py <= y + h;
  }
};

struct SceneLine {
  std::vector<ScenePoint> points;  // a polyline
  SceneColor color;
  double width = 1;
};

enum class TextAnchor { kStart, kMiddle, kEnd };

struct SceneText {
  double x = 0, y = 0;  // y is the baseline
  std::string text;     // Windows-1252 bytes
  TextAnchor anchor = TextAnchor::kStart;
  double size = 11;  // pixels
  bool bold = false;
  SceneColor color = kChartText;
};

struct ChartScene {
  int width = kDefaultChartWidth;
  int height = kDefaultChartHeight;
  SceneRect plot;               // the quote's panel
  SceneRect volume;             // the bars' panel; empty for a chart without volume
  std::vector<SceneLine> grid;  // grid lines, then the panels' frames
  std::vector<SceneRect> bars;
  SceneLine quote;                 // the line
  std::optional<ScenePoint> last;  // the last sample, marked
  std::vector<SceneText> texts;
  // What the panel's edges stand for: days at the left and right of plot,
  // values at its bottom and top.
  double x0 = 0, x1 = 1;
  double yLow = 0, yHigh = 1;
};

// The columns of the quote's panel for a chart width: the resolution to
// load a chart's data at (LoadTickerChart).
int ChartColumns(int width);

// REQUIRES: width and height within the limits above.
ChartScene LayoutChart(const ChartData& data, int width, int height);

// The sample whose x lies nearest to the pixel column px; npos for none.
std::size_t NearestSample(const ChartData& data, const ChartScene& scene, double px);

// value * 10^exponent as the shortest decimal: 25, -3 gives 0.025.
std::string ScaledDecimalText(long long value, int exponent);

}  // namespace pw
