/*
 * Writes a chart request as seven strings and reads them back by position. The two functions must
 * agree on order and count, so a new field has to be added to both.
 */
#include "history/png_chart_request.h"

#include <charconv>

#include "history/chart_scene.h"

namespace pw {

namespace {

std::string DayText(const std::optional<CalendarDate>& date) {
  return date ? IsoDateText(*date) : std::string("-");
}

// "-" stands for an open end and leaves date as it was, empty in a fresh request; other text must
// be a valid date.
bool Day(const std::string& text, std::optional<CalendarDate>& date) {
  if (text == "-") return true;
  date = ParseIsoDate(text);
  return date.has_value();
}

// from_chars stops at the first character it cannot use, so end must reach the end of the text:
// "800px" is refused although 800 was read.
bool Side(const std::string& text, int low, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= low &&
         value <= kMaxChartSide;
}

}  // namespace

std::vector<std::string> PngChartArgs(const PngChartRequest& request) {
  return {request.historyPath,
          request.ticker,
          request.outPath,
          DayText(request.range.from),
          DayText(request.range.to),
          std::to_string(request.width),
          std::to_string(request.height)};
}

std::optional<PngChartRequest> ParsePngChartArgs(const std::vector<std::string>& args) {
  PngChartRequest request;
  if (args.size() != 7 || !Day(args[3], request.range.from) || !Day(args[4], request.range.to) ||
      !Side(args[5], kMinChartWidth, request.width) ||
      !Side(args[6], kMinChartHeight, request.height))
    return std::nullopt;
  request.historyPath = args[0];
  request.ticker = args[1];
  request.outPath = args[2];
  return request;
}

}  // namespace pw
