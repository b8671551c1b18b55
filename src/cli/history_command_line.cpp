/*
 * Turns the arguments of history and plot into line.history and line.tickers, and leaves the first
 * mistake as text in line.error, which ends the reading. ParseHistoryArgs walks args from first
 * and tries each one as "--", as --import, as an option through TakeOption, and last as a ticker.
 * Once --import is met, ParseImport takes all that follows as files. What depends on several
 * arguments together waits for CheckTogether, after the loop.
 */
#include "app/workspace.h"
#include "cli/command_line.h"
#include "history/chart_scene.h"
#include "history/quote_table_import.h"
#include "platform/ascii.h"

namespace pw {

namespace {

// "--name value" or "--name=value" at args[i]: true, with value, when arg
// is the option; error set when its value is missing.
bool OptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                 std::string& value, std::string& error) {
  const std::string& arg = args[i];
  if (arg == name) {
    // True even without a value: the argument was recognised, so the caller must look at error
    // before it uses value.
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return true;
    }
    // Moves the caller's index onto the value, so that its loop goes on after it.
    value = args[++i];
    return true;
  }
  // Matches only at the start: "--size=800x600" gives "800x600", while "--sizes" is left to be
  // told as unknown.
  if (arg.rfind(name + "=", 0) == 0) {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

// Takes digits, one x, digits. At most five digits stand on each side, so std::stoi cannot
// overflow an int: "800x600" has x at 3 and 7 - 3 = 4, which passes, while "100000x600" has x at 6
// and is refused. width and height are written before the range check, so they count only when the
// result is true.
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

// The text must be longer than the suffix, so a bare ".png" is refused as an output name.
bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  return text.size() > suffix.size() &&
         EqualNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

// One option of history or plot at args[i]; false when arg is none of
// them.
bool TakeOption(const std::vector<std::string>& args, std::size_t& i, CommandLine& line) {
  HistoryArgs& h = line.history;
  const bool plot = line.command == CommandKind::kPlot;
  std::string value;
  for (const char* name : {"--from", "--to"}) {
    // OptionValue leaves i and value alone when the option is another one, so the names can be
    // tried in turn.
    if (!OptionValue(args, i, name, value, line.error)) continue;
    if (!line.error.empty()) return true;
    std::optional<CalendarDate> date = ParseIsoDate(value);
    if (!date)
      line.error =
          "bad date \"" + value + "\": " + name + " takes a day YYYY-MM-DD (years 0001 to 9999)";
    (std::string(name) == "--from" ? h.from : h.to) = date;
    return true;
  }
  // Asked only for plot; with history, --out and --size fall through to the unknown option
  // message.
  if (plot && OptionValue(args, i, "--out", value, line.error)) {
    if (!line.error.empty()) return true;
    h.png = EndsWithNoCase(value, ".png");
    if (!h.png && !EndsWithNoCase(value, ".svg"))
      line.error = "--out needs a file name ending in .svg or .png, not \"" + value + "\"";
    h.out = value;
    return true;
  }
  if (plot && OptionValue(args, i, "--size", value, line.error)) {
    if (line.error.empty() && !ParseSize(value, h.width, h.height))
      line.error = "bad size \"" + value + "\": " + SizeRule();
    return true;
  }
  return false;
}

// The rules between the arguments, once all are read.
void CheckTogether(CommandLine& line) {
  const HistoryArgs& h = line.history;
  const std::string name = CommandName(line.command);
  // Equal days pass, as a range of one day.
  if (h.from && h.to && *h.to < *h.from) {
    line.error = "--from " + IsoDateText(*h.from) + " is after --to " + IsoDateText(*h.to);
  } else if (line.tickers.size() > 1) {
    // The checks run in order and the first that fails is told. A history without a ticker passes
    // them all.
    line.error = name + " takes one ticker, not " + std::to_string(line.tickers.size());
  } else if (line.command == CommandKind::kPlot && line.tickers.empty()) {
    line.error = "plot needs a ticker (pellwick plot --help)";
  } else if (line.command == CommandKind::kPlot && h.out.empty()) {
    line.error = "plot needs --out FILE.svg or --out FILE.png";
  }
}

// Judges each file by its name alone, without its folders, but keeps the path as given; the first
// name that fails ends the reading.
void ParseImport(const std::vector<std::string>& args, std::size_t first, CommandLine& line) {
  for (std::size_t i = first; i < args.size(); ++i) {
    if (!QuoteTableNameDate(BaseName(args[i]))) {
      line.error = "\"" + args[i] + "\" is no saved quotes table: their names are K<ddmmyyyy>.txt";
      return;
    }
    line.history.importFiles.push_back(args[i]);
  }
  if (line.history.importFiles.empty()) line.error = "--import needs at least one file";
}

}  // namespace

void ParseHistoryArgs(const std::vector<std::string>& args, std::size_t first, CommandLine& line) {
  const std::string name = CommandName(line.command);
  bool optionsEnded = false;
  for (std::size_t i = first; i < args.size() && line.error.empty(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && line.command == CommandKind::kHistory && arg == "--import") {
      // Catches a ticker or day before --import; one that comes after it is read as a file name
      // and fails the name test.
      if (!line.tickers.empty() || line.history.from || line.history.to) {
        line.error = "--import takes files only, no ticker or days";
        return;
      }
      ParseImport(args, i + 1, line);
      // Returns past CheckTogether, since an import has neither tickers nor days to compare.
      return;
    } else if (!optionsEnded && TakeOption(args, i, line)) {
    } else if (!optionsEnded && !arg.empty() && arg.front() == '-') {
      line.error =
          "unknown option " + arg + " of " + name + " (pellwick " + name + " --help lists them)";
    } else if (!IsBareFileName(TrimTrailingSpace(arg))) {
      line.error = "\"" + arg + "\" cannot be a ticker: it cannot name a file in history/";
    } else {
      // As get takes it: the trailing blanks are no part of the ticker.
      line.tickers.emplace_back(TrimTrailingSpace(arg));
    }
  }
  // The help needs none of the arguments it describes.
  if (line.error.empty() && !line.help) CheckTogether(line);
}

}  // namespace pw
