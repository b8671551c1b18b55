/*
 * Turns chart data into lines, rectangles and texts at pixel positions. The panels are sized first
 * and the value axis is fixed next, because the later steps convert days and values to pixels from
 * the rectangles and value range already stored in the scene. Tick steps are kept as a small
 * integer times a power of ten, so that labels are built from integers and not from rounded
 * doubles. The nearest-sample lookup runs the day-to-pixel mapping backwards.
 */
#include "history/chart_scene.h"

#include <algorithm>
#include <cmath>

namespace pw {

namespace {

constexpr double kLeft = 64;    // room for the value labels
constexpr double kRight = 72;   // room for the last value's label
constexpr double kTop = 28;     // the title
constexpr double kBottom = 22;  // the date labels
constexpr double kPanelGap = 10;
constexpr double kVolumeShare = 0.25;
constexpr double kValueLabelSpacing = 36;
constexpr double kDateLabelSpacing = 90;

// A tick step m * 10^e, m one of 1, 2 and 5.
struct Step {
  long long m = 1;
  int e = 0;
  double value() const { return static_cast<double>(m) * std::pow(10.0, e); }
};

// Rounds span / ticks up to 1, 2 or 5 times a power of ten: a span of 7 over 5 ticks is 1.4 raw
// and gives 2. REQUIRES: span above 0, for the logarithm.
Step NiceStep(double span, int ticks) {
  const double raw = span / std::max(ticks, 1);
  Step step;
  step.e = static_cast<int>(std::floor(std::log10(raw)));
  for (long long m : {1LL, 2LL, 5LL, 10LL}) {
    step.m = m;
    // The tolerance lets a raw step that is a nice value but for rounding match it, instead of
    // going on to the next larger one.
    if (step.value() >= raw * (1 - 1e-9)) break;
  }
  // Keeps m at 1, 2 or 5: a raw step of 7 ends as 10 * 10^0 and is stored as 1 * 10^1.
  if (step.m == 10) {
    step.m = 1;
    ++step.e;
  }
  return step;
}

struct ValueAxis {
  Step step;
  long long first = 0;  // the ticks first..last, in steps
  long long last = 0;
};

// Widens the range outwards to whole steps, so that the data lies between the first and last tick.
// 9.7 to 12.4 at 5 ticks has step 1 and ticks 9 to 13.
ValueAxis ValueTicks(double low, double high, int ticks) {
  // A flat series has no span to divide, so it gets 1% of its value on both sides, or 1 at zero: a
  // constant 50 becomes 49.5 to 50.5.
  if (high <= low) {
    const double pad = low == 0 ? 1 : std::fabs(low) * 0.01;
    low -= pad;
    high += pad;
  }
  ValueAxis axis;
  axis.step = NiceStep(high - low, ticks);
  const double step = axis.step.value();
  axis.first = static_cast<long long>(std::floor(low / step));
  axis.last = static_cast<long long>(std::ceil(high / step));
  // Keeps the axis at least one step high, since yOf divides by its height.
  if (axis.last == axis.first) ++axis.last;
  return axis;
}

struct DateTick {
  long day;
  std::string label;
};

enum class Unit { kDay, kMonth, kYear };

std::vector<DateTick> TicksOf(Unit unit, int n, long firstDay, long lastDay) {
  std::vector<DateTick> ticks;
  if (unit == Unit::kDay) {
    // Weeks start on Mondays; 1970-01-05 was one.
    const long base = n >= 7 ? 4 : 0;
    // The first day from firstDay on that is base plus a multiple of n. Adding n corrects the
    // negative remainder % can give: for n 7 and firstDay 10, (4 - 10) % 7 is -6, which becomes 1,
    // so the first tick is day 11.
    long day = firstDay + ((base - firstDay) % n + n) % n;
    for (; day <= lastDay; day += n) ticks.push_back({day, IsoDateText(DateOfDay(day))});
    return ticks;
  }
  CalendarDate date = DateOfDay(firstDay);
  // Moves forward to the first of a month, and for years to 1 January, so that no tick stands left
  // of the axis: 1970-03-15 becomes 1970-04-01, then 1971-01-01.
  if (date.day != 1) date = AddMonths({date.year, date.month, 1}, 1);
  if (unit == Unit::kYear && date.month != 1) date = {date.year + 1, 1, 1};
  for (int guard = 0; guard < 100000 && DayNumber(date) <= lastDay; ++guard) {
    // Counted from January or year 0 and not from the axis start, so that ticks keep their places
    // when the range moves: n 3 gives January, April, July and October.
    const bool on = unit == Unit::kMonth ? (date.month - 1) % n == 0 : date.year % n == 0;
    if (on) {
      std::string label = IsoDateText(date);
      label.resize(unit == Unit::kMonth ? 7 : 4);
      ticks.push_back({DayNumber(date), label});
    }
    const CalendarDate next = AddMonths(date, unit == Unit::kMonth ? 1 : 12);
    // A date that no longer advances would repeat its tick until the guard ran out.
    if (next == date) break;
    date = next;
  }
  return ticks;
}

// The densest ticks of days, weeks, months or years that leave room for
// their labels.
std::vector<DateTick> DateTicks(double x0, double x1, int maxTicks) {
  struct Choice {
    Unit unit;
    int n;
    // An approximate length, used just to estimate the number of ticks; TicksOf works with real
    // dates.
    double days;
  };
  static constexpr Choice kChoices[] = {
      {Unit::kDay, 1, 1},        {Unit::kDay, 2, 2},         {Unit::kDay, 7, 7},
      {Unit::kDay, 14, 14},      {Unit::kMonth, 1, 30.4},    {Unit::kMonth, 2, 60.9},
      {Unit::kMonth, 3, 91.3},   {Unit::kMonth, 6, 182.6},   {Unit::kYear, 1, 365.2},
      {Unit::kYear, 2, 730.5},   {Unit::kYear, 5, 1826},     {Unit::kYear, 10, 3652},
      {Unit::kYear, 20, 7305},   {Unit::kYear, 50, 18262},   {Unit::kYear, 100, 36524},
      {Unit::kYear, 200, 73048}, {Unit::kYear, 500, 182621}, {Unit::kYear, 1000, 365242}};
  // Rounded inwards, so that ticks stay within the axis.
  const long first = static_cast<long>(std::ceil(x0));
  const long last = static_cast<long>(std::floor(x1));
  for (const Choice& c : kChoices) {
    // The choices go from dense to sparse, so the first that fits wins: 365 days with room for 7
    // ticks are 12 months, too many, and then about 6 steps of two months.
    if ((x1 - x0) / c.days > maxTicks) continue;
    return TicksOf(c.unit, c.n, first, last);
  }
  return {};
}

std::string CountText(std::uint64_t n) {
  return std::to_string(n) + (n == 1 ? " record" : " records");
}

// Fills the scene part by part. panels must run first and valueAxis before line, as xOf and yOf
// read what these set. It holds references, so data and scene must outlive it.
class Layout {
 public:
  Layout(const ChartData& data, ChartScene& scene) : data_(data), scene_(scene) {}

  void panels() {
    const double w = scene_.width - kLeft - kRight;
    const double inner = scene_.height - kTop - kBottom;
    // At a height of 480, inner is 430: 107 pixels for the volume, 10 for the gap and 313 for the
    // price.
    const double volume = data_.hasVolume ? std::floor(inner * kVolumeShare) : 0;
    const double price = data_.hasVolume ? inner - volume - kPanelGap : inner;
    scene_.plot = {kLeft, kTop, w, price};
    if (data_.hasVolume) scene_.volume = {kLeft, kTop + price + kPanelGap, w, volume};
    scene_.x0 = data_.x0;
    scene_.x1 = data_.x1;
  }

  void valueAxis() {
    const SceneRect& p = scene_.plot;
    const ValueAxis axis =
        ValueTicks(data_.low, data_.high, static_cast<int>(p.h / kValueLabelSpacing));
    const double step = axis.step.value();
    // The outermost ticks become the panel's edges; set before the loop, because yOf maps by them.
    scene_.yLow = static_cast<double>(axis.first) * step;
    scene_.yHigh = static_cast<double>(axis.last) * step;
    for (long long k = axis.first; k <= axis.last; ++k) {
      const double y = yOf(static_cast<double>(k) * step);
      scene_.grid.push_back({{{p.x, y}, {p.x + p.w, y}}, kChartGrid, 1});
      scene_.texts.push_back(
          {p.x - 6, y + 4, ScaledDecimalText(k * axis.step.m, axis.step.e), TextAnchor::kEnd});
    }
  }

  void dateAxis() {
    const SceneRect& p = scene_.plot;
    // With volume, the date lines run on through the gap to the foot of the lower panel.
    const double bottom = data_.hasVolume ? scene_.volume.y + scene_.volume.h : p.y + p.h;
    for (const DateTick& tick :
         DateTicks(data_.x0, data_.x1, static_cast<int>(p.w / kDateLabelSpacing))) {
      const double x = xOf(static_cast<double>(tick.day));
      scene_.grid.push_back({{{x, p.y}, {x, bottom}}, kChartGrid, 1});
      scene_.texts.push_back({x, scene_.height - 7.0, tick.label, TextAnchor::kMiddle});
    }
  }

  void frames() {
    for (const SceneRect* r : {&scene_.plot, &scene_.volume}) {
      if (r->h <= 0) continue;
      scene_.grid.push_back({{{r->x, r->y},
                              {r->x + r->w, r->y},
                              {r->x + r->w, r->y + r->h},
                              {r->x, r->y + r->h},
                              {r->x, r->y}},
                             kChartFrame,
                             1});
    }
  }

  void bars() {
    if (!data_.hasVolume || data_.volumeHigh <= 0) return;
    const SceneRect& v = scene_.volume;
    // Asking for one tick rounds the highest volume up to a nice number: 1234500 gives a top of
    // 2000000, the only value labelled.
    const ValueAxis axis = ValueTicks(0, data_.volumeHigh, 1);
    const double top = static_cast<double>(axis.last) * axis.step.value();
    for (const VolumeBar& bar : data_.bars) {
      // Clipped to the axis, so that a bar cannot reach into the label margins.
      double left = xOf(std::max(bar.x0, data_.x0));
      double right = xOf(std::min(bar.x1, data_.x1));
      // Wider bars give up 15% on each side as a gap, so 10 pixels are drawn as 7; narrower ones
      // get no gap, and none is drawn narrower than 1 pixel.
      if (right - left > 3) {
        const double inset = (right - left) * 0.15;
        left += inset;
        right -= inset;
      }
      const double h = bar.volume / top * v.h;
      scene_.bars.push_back({left, v.y + v.h - h, std::max(right - left, 1.0), h});
    }
    scene_.texts.push_back({v.x - 6, v.y + 10,
                            ScaledDecimalText(axis.last * axis.step.m, axis.step.e),
                            TextAnchor::kEnd});
  }

  void line() {
    scene_.quote.color = kChartLine;
    scene_.quote.width = 1.5;
    // One point per sample in the same order: ChartView uses a sample's index to find its point.
    for (const ChartSample& s : data_.samples)
      scene_.quote.points.push_back({xOf(s.x), yOf(s.value)});
    if (data_.samples.empty()) return;
    const ChartSample& last = data_.samples.back();
    scene_.last = scene_.quote.points.back();
    scene_.texts.push_back({scene_.plot.x + scene_.plot.w + 6, scene_.last->y + 4, last.valueText,
                            TextAnchor::kStart, 11, true, kChartLine});
  }

  void title() {
    std::string text = data_.title;
    if (!data_.samples.empty()) {
      // x1 is the end of the last day, hence the - 1: an axis from 0 to 31 reads 1970-01-01 to
      // 1970-01-31.
      text += "   " + IsoDateText(DateOfDay(static_cast<long>(std::floor(data_.x0)))) + " to " +
              IsoDateText(DateOfDay(static_cast<long>(std::ceil(data_.x1)) - 1)) + ", " +
              CountText(data_.records);
    }
    scene_.texts.push_back({kLeft, 18, text, TextAnchor::kStart, 12, true});
  }

 private:
  // REQUIRES: x1 differs from x0, as the defaults of ChartData do.
  double xOf(double x) const {
    const SceneRect& p = scene_.plot;
    return p.x + (x - data_.x0) / (data_.x1 - data_.x0) * p.w;
  }
  // Pixel rows grow downwards, so yHigh lands on the panel's top edge.
  double yOf(double value) const {
    const SceneRect& p = scene_.plot;
    return p.y + (scene_.yHigh - value) / (scene_.yHigh - scene_.yLow) * p.h;
  }

  const ChartData& data_;
  ChartScene& scene_;
};

}  // namespace

int ChartColumns(int width) {
  return std::max(1, static_cast<int>(width - kLeft - kRight));
}

ChartScene LayoutChart(const ChartData& data, int width, int height) {
  ChartScene scene;
  scene.width = width;
  scene.height = height;
  Layout layout(data, scene);
  layout.panels();
  layout.valueAxis();
  layout.dateAxis();
  layout.frames();
  layout.bars();
  layout.line();
  layout.title();
  return scene;
}

std::size_t NearestSample(const ChartData& data, const ChartScene& scene, double px) {
  if (data.samples.empty() || scene.plot.w <= 0) return std::string::npos;
  const double x = scene.x0 + (px - scene.plot.x) / scene.plot.w * (scene.x1 - scene.x0);
  // The first sample at or after x; the binary search relies on the samples being in time order.
  auto it = std::lower_bound(data.samples.begin(), data.samples.end(), x,
                             [](const ChartSample& s, double at) { return s.x < at; });
  if (it == data.samples.end()) return data.samples.size() - 1;
  // Steps back only if the sample before is strictly nearer; a tie keeps the later one.
  if (it != data.samples.begin() && x - std::prev(it)->x < it->x - x) --it;
  return static_cast<std::size_t>(it - data.samples.begin());
}

std::string ScaledDecimalText(long long value, int exponent) {
  // Without this a positive exponent would append zeros to the 0.
  if (value == 0) return "0";
  const auto bits = static_cast<unsigned long long>(value);
  // Negated as unsigned, since the lowest long long has no positive counterpart.
  const std::string digits = std::to_string(value < 0 ? 0ULL - bits : bits);
  std::string text = value < 0 ? "-" : "";
  if (exponent >= 0) return text + digits + std::string(static_cast<std::size_t>(exponent), '0');
  const std::size_t scale = static_cast<std::size_t>(-exponent);
  // Leaves at least one digit before the point: 25 at scale 3 becomes 0025, split into 0 and 025.
  const std::string padded =
      digits.size() > scale ? digits : std::string(scale + 1 - digits.size(), '0') + digits;
  // Trailing zeros go, and the point with them if nothing is left: 1500 at scale 3 gives 1.5, 2000
  // gives 2.
  std::string decimals = padded.substr(padded.size() - scale);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  text += padded.substr(0, padded.size() - scale);
  if (!decimals.empty()) text += "." + decimals;
  return text;
}

}  // namespace pw
