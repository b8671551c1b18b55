// What a chart of the price history shows: the samples of its line (a
// record each, or per column of the chart the first, lowest, highest and
// last of its records, so that a long history draws as its records would
// without a point per record), the volume bars and the span of both axes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/calendar_date.h"
#include "platform/file_system.h"

namespace pw {

struct ChartSample {
  // Days since 1970-01-01, the time of day as a fraction.
  double x = 0;
  double value = 0;
  CalendarDate date;
  std::string time;
  std::string valueText;   // the decimal as stored
  std::string volumeText;  // empty for a chart without volume
};

struct VolumeBar {
  double x0 = 0;  // the span it stands on, in days
  double x1 = 0;
  double volume = 0;
};

struct ChartData {
  std::string title;
  double x0 = 0;  // the x axis, in days
  double x1 = 1;
  std::vector<ChartSample> samples;  // in time order
  bool hasVolume = true;
  std::vector<VolumeBar> bars;
  double low = 0;  // of every value on the chart
  double high = 0;
  double volumeHigh = 0;
  std::uint64_t records = 0;  // on the chart
};

// The days a chart shows; either end may be open.
struct DateRange {
  std::optional<CalendarDate> from;
  std::optional<CalendarDate> to;
  bool contains(const CalendarDate& date) const {
    return (!from || *from <= date) && (!to || date <= *to);
  }
};

// The place of a record's time within its day: "4:01PM", "11:35AM",
// "16:01" and "16:01:30" read as times; anything else is noon.
double TimeOfDay(std::string_view time);

// Keeps what a chart of `columns` columns over [x0, x1] draws of samples
// added in time order: per column the first, lowest, highest and last
// sample (each once, in their order), and one volume bar per day, or per
// column where a day is narrower than two columns.
class SeriesReducer {
 public:
  SeriesReducer(double x0, double x1, int columns);
  // REQUIRES: sample.x is not below the last one's.
  void add(const ChartSample& sample, double volume);
  // The samples, bars and ranges into data (x0, x1 included).
  void finish(ChartData& data);

 private:
  int column(double x) const;
  void flushColumn();
  void flushDay();

  double x0_, x1_;
  int columns_;
  bool perDay_;
  int current_ = -1;
  std::uint64_t count_ = 0;
  struct Kept {
    ChartSample sample;
    std::uint64_t order = 0;
  };
  Kept first_, lowest_, highest_, last_;
  long day_ = 0;
  bool haveDay_ = false;
  double dayVolume_ = 0;
  std::vector<ChartSample> samples_;
  std::vector<VolumeBar> bars_;
  double low_ = 0;
  double high_ = 0;
};

// The chart of a ticker's history file over range, for a chart of
// `columns` columns. The axis runs from the start of range's first day to
// the end of its last; without a start from the first record's day, without
// an end to the last record's. Not ok when the file cannot be read
// or is not a history, and when no record lies in range.
Status LoadTickerChart(FileSystem& files, const std::string& path, const std::string& ticker,
                       const DateRange& range, int columns, ChartData& data);

// The date of the last record of the history file at path; nothing when
// there is none or it cannot be read.
std::optional<CalendarDate> LastHistoryDate(FileSystem& files, const std::string& path);

}  // namespace pw
