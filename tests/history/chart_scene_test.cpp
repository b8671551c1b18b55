/*
 * Checks the layout of a chart and its SVG text without drawing anything. Days builds a synthetic
 * ChartData, LayoutChart turns it into a scene of points, rectangles and texts for a given size,
 * and Labels picks texts out of that scene for comparison. ChartSvg then writes such a scene as
 * text.
 */
#include "history/chart_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "history/svg_chart.h"

namespace pw {
namespace {

TEST(ScaledDecimalText, TheShortestDecimalOfATick) {
  // Each case is value times ten to the exponent: 125 with -1 is 12.5, and 120 with -1 loses its
  // trailing zero to become 12.
  const std::tuple<long long, int, const char*> cases[] = {
      {25, -3, "0.025"}, {125, -1, "12.5"}, {120, -1, "12"}, {-5, -1, "-0.5"},
      {2, 6, "2000000"}, {0, -4, "0"},      {7, 0, "7"},     {-1000, -2, "-10"}};
  for (const auto& [value, exponent, text] : cases)
    EXPECT_EQ(ScaledDecimalText(value, exponent), text) << value << "e" << exponent;
}

ChartData Days(long first, long days, double low, double high) {
  ChartData data;
  data.title = "ABC";
  data.x0 = static_cast<double>(first);
  data.x1 = static_cast<double>(first + days);
  // The step limits long spans to about 50 samples: 200 days are sampled every 4 days, 12000 every
  // 240.
  for (long d = 0; d < days; d += std::max(1L, days / 50)) {
    ChartSample s;
    s.x = static_cast<double>(first + d) + 0.5;
    s.value = low + (high - low) * static_cast<double>(d) / static_cast<double>(days);
    s.date = DateOfDay(first + d);
    s.valueText = "1";
    data.samples.push_back(s);
    data.bars.push_back({static_cast<double>(first + d), static_cast<double>(first + d + 1), 10});
  }
  data.low = low;
  // The last sample stays below the high parameter because d never reaches days. For 100 days from
  // 12.3 to 13.9 it is day 98, with the value 13.868.
  data.high = data.samples.back().value;
  data.volumeHigh = 10;
  data.records = data.samples.size();
  return data;
}

// A negative y accepts texts at any height. Otherwise y is compared exactly, so the caller has to
// pass the very coordinate the layout uses.
std::vector<std::string> Labels(const ChartScene& scene, TextAnchor anchor, double y) {
  std::vector<std::string> labels;
  for (const SceneText& t : scene.texts)
    if (t.anchor == anchor && (y < 0 || t.y == y)) labels.push_back(t.text);
  return labels;
}

TEST(LayoutChart, DatesAreLabelledByDaysMonthsOrYearsAsTheSpanAllows) {
  const long may1 = DayNumber({2024, 5, 1});
  const double bottom = kDefaultChartHeight - 7.0;
  // Three days have four boundaries, so the end of the axis is labelled too, with the day after
  // the last sample.
  EXPECT_EQ(Labels(LayoutChart(Days(may1, 3, 1, 2), 800, 480), TextAnchor::kMiddle, bottom),
            (std::vector<std::string>{"2024-05-01", "2024-05-02", "2024-05-03", "2024-05-04"}));
  const std::vector<std::string> months =
      Labels(LayoutChart(Days(may1, 200, 1, 2), 800, 480), TextAnchor::kMiddle, bottom);
  EXPECT_EQ(months, (std::vector<std::string>{"2024-05", "2024-06", "2024-07", "2024-08", "2024-09",
                                              "2024-10", "2024-11"}));
  const std::vector<std::string> years =
      Labels(LayoutChart(Days(DayNumber({1990, 3, 1}), 12000, 1, 2), 800, 480), TextAnchor::kMiddle,
             bottom);
  // The data run from March 1990 to January 2023, and the outermost labels are the multiples of
  // five within that span.
  EXPECT_EQ(years.front(), "1995");
  EXPECT_EQ(years.back(), "2020");
}

TEST(LayoutChart, TheValueAxisHasRoundTicksAroundTheLineAndTheLineStaysInItsPanel) {
  const ChartScene scene = LayoutChart(Days(DayNumber({2024, 5, 1}), 100, 12.3, 13.9), 800, 480);
  EXPECT_EQ(Labels(scene, TextAnchor::kEnd, -1),
            (std::vector<std::string>{"12.2", "12.4", "12.6", "12.8", "13", "13.2", "13.4", "13.6",
                                      "13.8", "14", "10"}));  // the last: the volume's top
  EXPECT_DOUBLE_EQ(scene.yLow, 12.2);
  EXPECT_DOUBLE_EQ(scene.yHigh, 14);
  for (const ScenePoint& p : scene.quote.points) {
    EXPECT_TRUE(scene.plot.contains(p.x, p.y)) << p.x << "," << p.y;
  }
  // The y coordinate grows downwards, so a greater y means that the volume panel lies below the
  // quote panel.
  EXPECT_GT(scene.volume.y, scene.plot.y + scene.plot.h);
  // One value only: the axis still has a span.
  ChartData flat = Days(DayNumber({2024, 5, 1}), 1, 5, 5);
  const ChartScene single = LayoutChart(flat, 240, 160);
  EXPECT_LT(single.yLow, 5);
  EXPECT_GT(single.yHigh, 5);
  EXPECT_TRUE(single.plot.contains(single.quote.points[0].x, single.quote.points[0].y));
}

TEST(ChartSvg, TextIsUtf8AndEscapedAndNumbersHaveAPoint) {
  ChartData data = Days(DayNumber({2024, 5, 1}), 3, 1, 2);
  // \xE9 is a Latin-1 letter that becomes the two bytes C3 A9 in UTF-8. \x01 is a control
  // character that XML 1.0 does not allow, so a question mark is expected in its place.
  data.title = "A&B\xE9<\x01>";
  const std::string svg = ChartSvg(LayoutChart(data, 800, 480));
  EXPECT_NE(svg.find(">A&amp;B\xC3\xA9&lt;?&gt;   2024-05-01"), std::string::npos);
  // Coordinates: x,y pairs of decimals with points, whatever the locale.
  const std::size_t points = svg.find("points=\"") + 8;
  const std::string first = svg.substr(points, svg.find(' ', points) - points);
  EXPECT_EQ(first.find_first_not_of("0123456789.,"), std::string::npos) << first;
  EXPECT_EQ(std::count(first.begin(), first.end(), ','), 1) << first;
  // The closing tag and its newline are 7 characters, so nothing may follow them.
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

}  // namespace
}  // namespace pw
