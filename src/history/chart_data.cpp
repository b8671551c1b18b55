/*
 * Reduces a history file to the samples and volume bars that a chart of a given number of columns
 * can show. LoadTickerChart fixes the axis from the range or the first and last records, then
 * RecordPass parses the lines in order and feeds those in range to a SeriesReducer. The reducer
 * holds one open column and one open day, writing each out when the next begins. finish() closes
 * the last ones and moves the results out, so it comes once, after the last add().
 */
#include "history/chart_data.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "history/history_file.h"
#include "history/quote_number.h"
#include "platform/ascii.h"

namespace pw {

namespace {

// Digits from pos on, at most max of them; their count.
std::size_t TakeNumber(std::string_view text, std::size_t& pos, int& value, std::size_t max) {
  // Digits beyond max stay at pos for the caller to trip over: "123:00" gives hour 12, then '3'
  // where TimeOfDay wants ':'.
  std::size_t n = 0;
  value = 0;
  while (pos < text.size() && n < max && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos++] - '0');
    ++n;
  }
  return n;
}

}  // namespace

// The time as a fraction of the day: "4:30 PM" is 59400 seconds, 0.6875. Text that cannot be read
// gives noon, so its record still lands within its day.
double TimeOfDay(std::string_view time) {
  constexpr double kNoon = 0.5;
  std::size_t pos = 0;
  int hour = 0, minute = 0, second = 0;
  if (TakeNumber(time, pos, hour, 2) == 0 || pos >= time.size() || time[pos++] != ':' ||
      TakeNumber(time, pos, minute, 2) != 2 || minute > 59)
    return kNoon;
  if (pos < time.size() && time[pos] == ':') {
    ++pos;
    if (TakeNumber(time, pos, second, 2) != 2 || second > 59) return kNoon;
  }
  std::string_view rest = time.substr(pos);
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (EqualNoCase(rest, "AM") || EqualNoCase(rest, "PM")) {
    if (hour < 1 || hour > 12) return kNoon;
    // The remainder turns hour 12 into 0 first, so 12 AM is 0 and 12 PM is 12.
    hour = hour % 12 + (EqualNoCase(rest, "PM") ? 12 : 0);
  } else if (!rest.empty() || hour > 23) {
    return kNoon;
  }
  return (hour * 3600 + minute * 60 + second) / 86400.0;
}

// An empty or reversed axis is widened to one day, and columns to at least one, so the divisions
// by either never meet zero.
SeriesReducer::SeriesReducer(double x0, double x1, int columns)
    : x0_(x0), x1_(x1 > x0 ? x1 : x0 + 1), columns_(std::max(columns, 1)) {
  // Days get bars of their own from two columns a day on: 800 columns over 365 days do, over 730
  // days they do not.
  perDay_ = columns_ / (x1_ - x0_) >= 2;
}

int SeriesReducer::column(double x) const {
  const double at = std::floor((x - x0_) / (x1_ - x0_) * columns_);
  // Clamped while still a double, since converting one too large for int is undefined. A position
  // at x1 falls into the last column.
  return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(columns_ - 1)));
}

// Expects samples in order of x: a return to an earlier column would open it a second time. Of
// equal values the earliest stays lowest or highest.
void SeriesReducer::add(const ChartSample& sample, double volume) {
  const int c = column(sample.x);
  const Kept kept{sample, count_};
  if (c != current_) {
    flushColumn();
    current_ = c;
    first_ = lowest_ = highest_ = kept;
  } else if (sample.value < lowest_.sample.value) {
    lowest_ = kept;
  } else if (sample.value > highest_.sample.value) {
    highest_ = kept;
  }
  last_ = kept;
  low_ = count_ == 0 ? sample.value : std::min(low_, sample.value);
  high_ = count_ == 0 ? sample.value : std::max(high_, sample.value);
  ++count_;
  // The volume on a page is the day's so far: the day's last one counts.
  const long day = DayNumber(sample.date);
  // flushDay() writes out day_ and dayVolume_, so it must run before they take the new day's
  // values.
  if (haveDay_ && day != day_) flushDay();
  day_ = day;
  haveDay_ = true;
  dayVolume_ = volume;
}

// The four kept samples may be the same one. Sorting by arrival puts repeats side by side, where
// they are dropped: orders 5, 7, 5, 9 become 5, 7, 9.
void SeriesReducer::flushColumn() {
  if (current_ < 0) return;
  std::array<const Kept*, 4> kept = {&first_, &lowest_, &highest_, &last_};
  std::sort(kept.begin(), kept.end(),
            [](const Kept* a, const Kept* b) { return a->order < b->order; });
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (i == 0 || kept[i]->order != kept[i - 1]->order) samples_.push_back(kept[i]->sample);
  current_ = -1;
}

void SeriesReducer::flushDay() {
  const double day = static_cast<double>(day_);
  if (perDay_) {
    bars_.push_back({day, day + 1, dayVolume_});
    return;
  }
  // Days sharing a column share one bar with the highest of their volumes, not the sum. With x0 =
  // 0 and columns two days wide, days 10 and 11 both start at 10; volumes 300 and 500 give one bar
  // of 500.
  const double width = (x1_ - x0_) / columns_;
  const double start = x0_ + column(day + 0.5) * width;
  // Exact comparison works here: the same column gives the same start by the same arithmetic.
  if (!bars_.empty() && bars_.back().x0 == start) {
    bars_.back().volume = std::max(bars_.back().volume, dayVolume_);
  } else {
    bars_.push_back({start, start + width, dayVolume_});
  }
}

void SeriesReducer::finish(ChartData& data) {
  flushColumn();
  if (haveDay_) flushDay();
  haveDay_ = false;
  data.x0 = x0_;
  data.x1 = x1_;
  data.samples = std::move(samples_);
  data.bars = std::move(bars_);
  data.low = low_;
  data.high = high_;
  data.volumeHigh = 0;
  for (const VolumeBar& bar : data.bars) data.volumeHigh = std::max(data.volumeHigh, bar.volume);
  data.records = count_;
}

namespace {

std::string RangeText(const DateRange& range) {
  std::string text;
  if (range.from) text += " from " + IsoDateText(*range.from);
  if (range.to) text += " up to " + IsoDateText(*range.to);
  return text;
}

// The records of a history file in range into a reducer, one line after
// the other, in date order.
class RecordPass {
 public:
  // Keeps references, so path and range must outlive the pass.
  RecordPass(const std::string& path, const DateRange& range) : path_(path), range_(range) {}

  // False, with status(), at a line that is no record; false, ok, after
  // the last day of range: the lines after it are later still.
  bool take(std::string_view line, std::uint64_t number, SeriesReducer& reducer) {
    if (Status s = ParseRecordLine(line, record_); !s.ok()) return fail(number, ": " + s.message());
    // Checked before the range, so records ahead of range.from must be in order too. Equal dates
    // are fine.
    if (record_.date < previous_) return fail(number, " is dated before the line above it");
    previous_ = record_.date;
    if (range_.to && *range_.to < record_.date) return false;
    if (!range_.contains(record_.date)) return true;
    ChartSample sample;
    const double day = static_cast<double>(DayNumber(record_.date));
    // x never goes back, as the reducer needs: a record with an unreadable time after one at 16:00
    // is placed at 16:00, not at noon.
    sample.x = std::max(lastX_, day + TimeOfDay(record_.time));
    lastX_ = sample.x;
    sample.value = StoredDecimalValue(record_.quote);
    sample.date = record_.date;
    sample.time = std::move(record_.time);
    sample.valueText = std::move(record_.quote);
    sample.volumeText = std::move(record_.volume);
    // Read from the sample, as record_.volume has been moved from by now.
    reducer.add(sample, StoredDecimalValue(sample.volumeText));
    return true;
  }
  const Status& status() const { return status_; }

 private:
  bool fail(std::uint64_t number, const std::string& why) {
    status_ = NotAHistory(path_, "line " + std::to_string(number) + why);
    return false;
  }

  const std::string& path_;
  const DateRange& range_;
  HistoryRecord record_;
  CalendarDate previous_{1, 1, 1};
  double lastX_ = -1e18;
  Status status_;
};

}  // namespace

Status LoadTickerChart(FileSystem& files, const std::string& path, const std::string& ticker,
                       const DateRange& range, int columns, ChartData& data) {
  data = ChartData{};
  HistoryFile history;
  if (Status s = history.open(files, path); !s.ok())
    return s.isNotFound() ? Status::NotFound(NoHistoryText(ticker, path)) : s;
  std::uint64_t size = 0;
  std::optional<HistoryRecord> last;
  // The last record is fetched ahead of the pass because the reducer needs the end of the axis
  // before its first sample.
  Status s = history.file().size(size);
  if (s.ok()) s = LastHistoryRecord(history.file(), size, last);
  if (!s.ok()) return s;
  HistoryLines& lines = history.lines();
  std::string_view line;
  if (!last || !lines.next(line)) return Status::Error("no records in " + path);
  // The first record starts the axis unless the range does.
  HistoryRecord first;
  if (Status p = ParseRecordLine(line, first); !p.ok())
    return NotAHistory(path, "line 2: " + p.message());
  const double x0 = static_cast<double>(DayNumber(range.from ? *range.from : first.date));
  // One past the last day, which gives that day its full width: a range of a single day spans 1.
  const double x1 = static_cast<double>(DayNumber(range.to ? *range.to : last->date) + 1);
  SeriesReducer reducer(x0, x1, columns);
  RecordPass pass(path, range);
  // line already holds the first record, so it is taken before next() is called. A range starting
  // after the axis ends skips the loop and ends in the "no records" error below.
  for (bool more = x1 > x0 && pass.take(line, lines.lineNumber(), reducer);
       more && lines.next(line);)
    more = pass.take(line, lines.lineNumber(), reducer);
  // Errors are looked at before finish(), so a file that fails midway leaves data empty.
  if (!pass.status().ok()) return pass.status();
  if (lines.malformed()) return NotAHistory(path, lines.status().message());
  if (!lines.status().ok()) return lines.status();
  reducer.finish(data);
  data.title = ticker;
  if (data.records == 0) return Status::Error("no records of " + ticker + RangeText(range));
  return Status::Ok();
}

std::optional<CalendarDate> LastHistoryDate(FileSystem& files, const std::string& path) {
  HistoryFile history;
  std::uint64_t size = 0;
  std::optional<HistoryRecord> last;
  // The order matters: the file is opened, then size is filled in, then the last record is read
  // with it. A failure at any step gives no date.
  if (!history.open(files, path).ok() || !history.file().size(size).ok() ||
      !LastHistoryRecord(history.file(), size, last).ok() || !last)
    return std::nullopt;
  return last->date;
}

}  // namespace pw
