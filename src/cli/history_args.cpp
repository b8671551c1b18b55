/*
 * Checks the values given to the history and plot commands and stores them in a CommandLine. Each
 * taker gets one value, puts it into line.history or line.tickers and returns an error text, empty
 * when the value was accepted. Rules that need the finished line wait for CheckHistoryArgs, which
 * has to run after the last value is taken.
 */
#include "cli/history_args.h"

#include "app/workspace.h"
#include "cli/command_line.h"
#include "history/chart_scene.h"
#include "history/quote_table_import.h"
#include "platform/ascii.h"

namespace pw {

namespace {

// At most five digits pass on either side of the one x, so std::stoi can neither throw nor
// overflow. For "800x600" x is 3 and the size minus x is 4, within both limits. Width and height
// are set before the range test, so an out-of-range size changes them although false is returned.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos || x == 0 || x + 1 == text.size() || x > 5 || text.size() - x > 6 ||
      text.find_first_not_of("0123456789x") != std::string::npos ||
      text.find('x', x + 1) != std::string::npos)
    return false;
  width = std::stoi(text.substr(0, x));
  height = std::stoi(text.substr(x + 1));
  return width >= kMinChartWidth && width <= kMaxChartSide && height >= kMinChartHeight &&
         height <= kMaxChartSide;
}

std::string SizeRule() {
  return "--size takes WIDTHxHEIGHT in pixels, from " + std::to_string(kMinChartWidth) + "x" +
         std::to_string(kMinChartHeight) + " up to " + std::to_string(kMaxChartSide) + "x" +
         std::to_string(kMaxChartSide);
}

// The text must be longer than the suffix, so a bare ".svg" is no file name.
bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  return text.size() > suffix.size() &&
         EqualNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

std::string TakeDay(const char* name, const std::string& value, std::optional<CalendarDate>& day) {
  day = ParseIsoDate(value);
  if (day) return {};
  return "bad date \"" + value + "\": " + name + " takes a day YYYY-MM-DD (years 0001 to 9999)";
}

}  // namespace

std::string TakeHistoryFrom(CommandLine& line, const std::string& day, const LocalDateTime&) {
  return TakeDay("--from", day, line.history.from);
}

std::string TakeHistoryTo(CommandLine& line, const std::string& day, const LocalDateTime&) {
  return TakeDay("--to", day, line.history.to);
}

std::string TakeImportFile(CommandLine& line, const std::string& file, const LocalDateTime&) {
  HistoryArgs& h = line.history;
  // Refuses a ticker or day taken before the first file; later files skip the test.
  if (h.importFiles.empty() && (!line.tickers.empty() || h.from || h.to))
    return "--import takes files only, no ticker or days";
  if (line.format) return "--import prints no records: --format is not for it";
  // Only the last part of the path has to fit the pattern; the path itself is kept as typed and
  // resolved by the import.
  if (!QuoteTableNameDate(BaseName(file)))
    return "\"" + file + "\" is no saved quotes table: their names are K<ddmmyyyy>.txt";
  h.importFiles.push_back(file);
  return {};
}

std::string TakePlotOut(CommandLine& line, const std::string& file, const LocalDateTime&) {
  HistoryArgs& h = line.history;
  // The ending alone picks the format, in capitals or not: "A.PNG" sets png, "a.svg" clears it.
  h.png = EndsWithNoCase(file, ".png");
  h.out = file;
  if (!h.png && !EndsWithNoCase(file, ".svg"))
    return "--out needs a file name ending in .svg or .png, not \"" + file + "\"";
  return {};
}

std::string TakePlotSize(CommandLine& line, const std::string& size, const LocalDateTime&) {
  if (!ParseSize(size, line.history.width, line.history.height))
    return "bad size \"" + size + "\": " + SizeRule();
  return {};
}

std::string TakeHistoryTicker(CommandLine& line, const std::string& word) {
  std::string ticker;
  if (std::string error = TypedTicker(word, ticker); !error.empty()) return error;
  // Tested without its trailing blanks, since that is the form stored below.
  if (!IsBareFileName(TrimTrailingSpace(ticker)))
    return "\"" + word + "\" cannot be a ticker: it cannot name a file in history/";
  line.tickers.emplace_back(TrimTrailingSpace(ticker));
  return {};
}

std::string CheckHistoryArgs(const CommandLine& line) {
  const HistoryArgs& h = line.history;
  const std::string name = CommandName(line.command);
  // Equal days pass and make a range of one day.
  if (h.from && h.to && *h.to < *h.from)
    return "--from " + IsoDateText(*h.from) + " is after --to " + IsoDateText(*h.to);
  if (line.tickers.size() > 1)
    return name + " takes one ticker, not " + std::to_string(line.tickers.size());
  // Only plot insists on a ticker; history without one lists what is stored.
  if (line.command == CommandKind::kPlot && line.tickers.empty())
    return "plot needs a ticker (pellwick plot --help)";
  if (line.command == CommandKind::kPlot && h.out.empty())
    return "plot needs --out FILE.svg or --out FILE.png";
  return {};
}

}  // namespace pw
