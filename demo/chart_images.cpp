/*
 * Draws bar charts into an image whose pixels are palette indexes. Each chart function first scans
 * the days for its scale, then draws the frame, then one bar per day with the oldest at the left,
 * and finally moves the image out of the canvas. Rows count from the top, so bars grow towards
 * smaller y.
 */
#include "demo/chart_images.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "demo/market.h"

namespace pw::demo {

namespace {

// Each value is an index into the palette in Canvas's constructor, so the two lists must keep the
// same order.
enum Colour : std::uint8_t { kWhite, kBlack, kGrid, kPriceBar, kUp, kDown };

constexpr int kMargin = 8;
// (216 - 16) / 40 = 5 pixels a day, so the slots fill the 200-pixel plot exactly and each bar is 3
// wide. The division drops any remainder, which would leave a gap at the right.
constexpr int kSlot = (kChartWidth - 2 * kMargin) / kChartDays;  // bar plus gap
constexpr int kBarWidth = kSlot - 2;

class Canvas {
 public:
  Canvas(int width, int height)
      : image_{width,
               height,
               {{255, 255, 255},
                {0, 0, 0},
                {208, 208, 208},
                {24, 48, 128},
                {0, 128, 64},
                {192, 32, 32}},
               std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), kWhite)} {}

  // Fills x0 <= x < x1, y0 <= y < y1, clipped to the image.
  void fill(int x0, int y0, int x1, int y1, Colour colour) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image_.width);
    y1 = std::min(y1, image_.height);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        image_.pixels[static_cast<std::size_t>(y * image_.width + x)] = colour;
      }
    }
  }

  // Called before the bars, which then cover the grid lines. For height 120 and step 26 the lines
  // fall at y 86, 60 and 34; the next, 8, is the plot's top edge and ends the loop.
  void frame(int gridStep) {
    const int w = image_.width;
    const int h = image_.height;
    for (int y = h - kMargin - gridStep; y > kMargin; y -= gridStep) {
      fill(kMargin, y, w - kMargin, y + 1, kGrid);
    }
    // The border lies one pixel outside the plot, so bars cannot overwrite it.
    fill(kMargin - 1, kMargin - 1, w - kMargin + 1, kMargin, kBlack);
    fill(kMargin - 1, h - kMargin, w - kMargin + 1, h - kMargin + 1, kBlack);
    fill(kMargin - 1, kMargin - 1, kMargin, h - kMargin + 1, kBlack);
    fill(w - kMargin, kMargin - 1, w - kMargin + 1, h - kMargin + 1, kBlack);
  }

  // A bar for day slot i rising from the bottom of the plot to the given
  // fraction of its height.
  void bar(int i, double fraction, Colour colour) {
    // The clamp leaves at least one pixel, so a fraction of zero still marks its day.
    const int plotHeight = image_.height - 2 * kMargin;
    const int top = image_.height - kMargin -
                    std::clamp(static_cast<int>(std::lround(fraction * plotHeight)), 1, plotHeight);
    const int x = kMargin + 1 + i * kSlot;
    fill(x, top, x + kBarWidth, image_.height - kMargin, colour);
  }

  IndexedImage take() { return std::move(image_); }

 private:
  IndexedImage image_;
};

}  // namespace

IndexedImage PriceChart(const Company& company, Date lastDay) {
  const std::int64_t last = DayNumber(lastDay);
  int low = CloseEighths(company, last);
  int high = low;
  for (int i = 0; i < kChartDays; ++i) {
    const int close = CloseEighths(company, last - kChartDays + 1 + i);
    low = std::min(low, close);
    high = std::max(high, close);
  }
  // Leave room under the lowest bar so that it still shows as a bar.
  const double floor = low - (high - low + 8) * 0.25;
  // With low 100 and high 120, floor is 93 and span 27, so the lowest bar gets 7/27 of the height.
  // When all closes are equal, the added 8 still gives a span of 2, which keeps the division below
  // from being by zero.
  const double span = high - floor;

  Canvas canvas(kChartWidth, kPriceChartHeight);
  canvas.frame(26);
  for (int i = 0; i < kChartDays; ++i) {
    const int close = CloseEighths(company, last - kChartDays + 1 + i);
    canvas.bar(i, (close - floor) / span, kPriceBar);
  }
  return canvas.take();
}

IndexedImage VolumeChart(const Company& company, Date lastDay) {
  const std::int64_t last = DayNumber(lastDay);
  // Starting at 1 keeps the later division valid even if every volume is 0.
  std::int64_t most = 1;
  for (int i = 0; i < kChartDays; ++i) {
    most = std::max(most, DayVolume(company, last - kChartDays + 1 + i));
  }

  Canvas canvas(kChartWidth, kVolumeChartHeight);
  canvas.frame(16);
  for (int i = 0; i < kChartDays; ++i) {
    const std::int64_t day = last - kChartDays + 1 + i;
    // The first bar is compared with the day before the chart's range; an unchanged close counts
    // as up.
    const bool up = CloseEighths(company, day) >= CloseEighths(company, day - 1);
    canvas.bar(i, static_cast<double>(DayVolume(company, day)) / static_cast<double>(most),
               up ? kUp : kDown);
  }
  return canvas.take();
}

}  // namespace pw::demo
