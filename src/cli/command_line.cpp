#include "cli/command_line.h"

#include <array>
#include <optional>
#include <utility>

#include "app/workspace.h"
#include "extract/date_filter.h"
#include "platform/ascii.h"
#include "platform/cp1252_text.h"

namespace pw {

namespace {

struct CommandInfo {
  CommandKind kind;
  const char* name;
  const char* usage;    // after "pellwick [options] "
  const char* summary;  // one line
  const char* details;  // the command's own options and rules
  unsigned reads;       // the settings it takes (SettingsReader bits)
};

const std::array<CommandInfo, 7> kCommands = {{
    {CommandKind::kGet, "get", "get [TICKER...]", "download the quote pages into ticker/",
     "Downloads the quote page of each TICKER, or of every ticker in t_list.txt,\n"
     "into ticker/<ticker>.html by the rules of Get ... in the window: one after\n"
     "the other, or up to --connections at once; the whole list, however long.\n"
     "Progress goes to standard error when it is a terminal. A page replaces the\n"
     "old one only once it has arrived whole. The first transfer that fails ends\n"
     "the job, as in the window.\n"
     "Exit status: 0 when every page arrived; 1 otherwise, with each ticker that\n"
     "failed and why on standard error (the pages that arrived are kept).\n",
     kReadByGet},
    {CommandKind::kQuotes, "quotes", "quotes [--csv] [TICKER...]",
     "print the quotes table of the stored pages",
     "Prints the quotes table of the stored pages of each TICKER, or of every\n"
     "ticker in t_list.txt, byte for byte as the Quotes table saves it: the\n"
     "plain K file, or with --csv the I file (CSV). Lines end in CR LF. With a\n"
     "sources file, each ticker's stored answer is read by the entry that\n"
     "stored it; one that gives no row is named on standard error (status 1).\n"
     "  --csv                     the CSV form\n",
     kReadByPageScans},
    {CommandKind::kHeadlines, "headlines", "headlines [--day DD.MM.YYYY] [--new] [TICKER...]",
     "print the headlines of the stored pages",
     "Prints the headlines of the stored pages of each TICKER, or of every ticker\n"
     "in t_list.txt, one per line, as the Headlines list shows them. The bytes\n"
     "are the pages' own (Windows-1252); pipe them through\n"
     "\"iconv -f WINDOWS-1252\" for UTF-8. With [[headlines]] in the sources\n"
     "file, the lines come from each ticker's stored feed; a feed that does not\n"
     "parse is named on standard error (status 1), and the others go on.\n"
     "  --day DD.MM.YYYY          only the headlines of that day, from 1997 up to\n"
     "                            this year\n"
     "  --new                     only the headlines that no earlier --new run\n"
     "                            printed (by their address, else their text);\n"
     "                            seen.txt remembers the last 100000; with\n"
     "                            --notify the desktop is told how many are new\n",
     kReadByPageScans | kReadByHeadlines},
    {CommandKind::kAlerts, "alerts", "alerts [TICKER...]", "print the price alerts that fire",
     "Checks the price alert rules of alerts.txt (or --alerts FILE) against the\n"
     "stored pages of each TICKER, or of every ticker in t_list.txt and every\n"
     "ticker a rule names, and prints a line for each rule that fires:\n"
     "  IBM quote 151.25 > 150\n"
     "A rule is a line TICKER FIELD OP NUMBER, or * FIELD OP NUMBER for every\n"
     "ticker: FIELD is quote, change, change% or volume, OP is <, <=, > or >=,\n"
     "NUMBER a decimal (151.25, -5, 1,234,500) or a fraction (12 1/2, 1/4).\n"
     "Blank lines and what follows a # are left out. With --notify the desktop\n"
     "is told too.\n"
     "Exit status: 4 when a rule fired, 0 when none did, 2 for a bad rule (the\n"
     "message names its line), 1 when the rules or a page cannot be read (the\n"
     "lines of the others are printed).\n",
     kReadByPageScans | kReadByAlerts},
    {CommandKind::kCheck, "check", "check [TICKER...]",
     "check the stored answers against the sources file",
     "Reads the stored answers of each TICKER, or of every ticker in t_list.txt,\n"
     "by the entry of the sources file that stored them, and prints one line per\n"
     "ticker: \"T: ok\", or \"T:\" and what is wrong (no stored answer, no quote\n"
     "row, a mapped field the answer lacks, a feed that does not parse): the\n"
     "sign that a service changed its layout. Without a sources file, the\n"
     "quote pages and their quote rows.\n"
     "Exit status: 0 when every ticker is ok, 3 otherwise.\n",
     kReadByPageScans},
    {CommandKind::kHistory, "history", "history [TICKER] [--from DAY] [--to DAY]",
     "print the price history kept in history/",
     "With TICKER, prints its records, history/TICKER.csv: CSV with a header\n"
     "line, one record per download whose page showed a new quote. Without\n"
     "one, lists each ticker of history/ with its first and last day and its\n"
     "number of records (CSV as well).\n"
     "  --from YYYY-MM-DD       only the records from that day on\n"
     "  --to YYYY-MM-DD         only the records up to that day\n"
     "  --import FILE...        reads saved plain quotes tables (K<ddmmyyyy>.txt,\n"
     "                          the day from the name) into the records, leaving\n"
     "                          out those that are there already; a FILE named\n"
     "                          without a folder is in the folder pellwick was\n"
     "                          started in, as is a relative one\n",
     kReadByPageScans},
    {CommandKind::kPlot, "plot", "plot TICKER --out FILE [--size WxH]",
     "draw the price history as a chart",
     "Draws the quote of TICKER from history/TICKER.csv as a line over time,\n"
     "its volume as bars below and its last value labelled, into FILE: an SVG\n"
     "image for a name ending in .svg, a PNG image for .png (drawn by the\n"
     "window program, without a display). The file is replaced only once the\n"
     "image is whole.\n"
     "  --out FILE              the image, FILE.svg or FILE.png; a relative name\n"
     "                          is taken from the folder pellwick was started in\n"
     "  --from YYYY-MM-DD       the first day shown (default: the first record's)\n"
     "  --to YYYY-MM-DD         the last day shown (default: the last record's)\n"
     "  --size WxH              the size in pixels (default 800x480; from 240x160\n"
     "                          up to 4000x4000)\n",
     kReadByPageScans},
}};

const CommandInfo* FindCommand(const std::string& word) {
  for (const CommandInfo& c : kCommands)
    if (word == c.name) return &c;
  return nullptr;
}

const CommandInfo& InfoOf(CommandKind kind) {
  for (const CommandInfo& c : kCommands)
    if (c.kind == kind) return c;
  return kCommands[0];
}

// A ticker given on the command line names its page file; one that cannot
// (also once its trailing blanks are gone, as get requests it) is refused
// before anything is read or fetched.
bool UsableTicker(const std::string& ticker) {
  return IsBareFileName(ticker) && IsBareFileName(TrimTrailingSpace(ticker));
}

// A ticker comes typed in UTF-8 and is used in Windows-1252, as t_list.txt
// and the window hold it, so that both name the same page and request.
// Empty when arg can be a ticker, which is then set; else why not.
std::string TickerArgument(const std::string& arg, std::string& ticker) {
  const std::string head = "\"" + arg + "\" cannot be a ticker: ";
  if (!IsValidUtf8(arg)) return head + "it is not UTF-8 text";
  std::optional<std::string> converted = Utf8ToCp1252(arg);
  if (!converted)
    return head + "tickers are Windows-1252 text, which has no " + CharactersOutsideCp1252(arg);
  if (!UsableTicker(*converted)) return head + "it cannot name a file in ticker/";
  ticker = std::move(*converted);
  return std::string();
}

// The arguments after the command word: its options, then tickers.
void ParseCommandArgs(const std::vector<std::string>& args, std::size_t first,
                      const LocalDateTime& today, CommandLine& line) {
  if (line.command == CommandKind::kHistory || line.command == CommandKind::kPlot) {
    ParseHistoryArgs(args, first, line);
    return;
  }
  const std::string name = CommandName(line.command);
  bool optionsEnded = false;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && line.command == CommandKind::kQuotes && arg == "--csv") {
      line.csv = true;
    } else if (!optionsEnded && line.command == CommandKind::kHeadlines && arg == "--new") {
      line.newOnly = true;
    } else if (!optionsEnded && line.command == CommandKind::kHeadlines &&
               (arg == "--day" || arg.rfind("--day=", 0) == 0)) {
      std::string day;
      if (arg == "--day") {
        if (i + 1 >= args.size()) {
          line.error = "--day needs a date, DD.MM.YYYY";
          return;
        }
        day = args[++i];
      } else {
        day = arg.substr(6);
      }
      std::optional<std::string> key = DayFilterKey(day, today);
      if (!key) {
        line.error = "bad date \"" + day + "\": --day takes a day DD.MM.YYYY from 1997 up to " +
                     std::to_string(today.year);
        return;
      }
      line.dayKey = *key;
    } else if (!optionsEnded && !arg.empty() && arg.front() == '-') {
      line.error =
          "unknown option " + arg + " of " + name + " (pellwick " + name + " --help lists them)";
      return;
    } else {
      std::string ticker;
      line.error = TickerArgument(arg, ticker);
      if (!line.error.empty()) return;
      line.tickers.push_back(std::move(ticker));
    }
  }
}

}  // namespace

const char* CommandName(CommandKind command) {
  return command == CommandKind::kWindow ? "pellwick" : InfoOf(command).name;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args, const EnvLookup& env,
                             const LocalDateTime& today) {
  CommandLine line;
  SettingsParse parsed = ParseSettings(args, env);
  line.settings = std::move(parsed.settings);
  line.help = parsed.showHelp;
  line.version = parsed.showVersion;
  if (!parsed.error.empty()) {
    line.error = parsed.error;
    return line;
  }
  const std::vector<std::string>& rest = parsed.remaining;
  // The command word comes first; the window's toolkit options start
  // with a single '-'.
  if (!rest.empty() && !rest.front().empty() && rest.front().front() != '-') {
    const CommandInfo* command = FindCommand(rest.front());
    if (!command) {
      line.error = "unknown command " + rest.front() + " (pellwick --help lists them)";
      return line;
    }
    line.command = command->kind;
    ParseCommandArgs(rest, 1, today, line);
    return line;
  }
  for (const std::string& arg : rest) {
    if (arg.rfind("--", 0) == 0) {
      line.error = "unknown option " + arg + " (pellwick --help lists them)";
      return line;
    }
    line.toolkitArgs.push_back(arg);
  }
  return line;
}

std::string CommandHelpText(CommandKind command) {
  if (command != CommandKind::kWindow) {
    const CommandInfo& c = InfoOf(command);
    return std::string("Usage: pellwick [options] ") + c.usage + "\n\n" + c.details + "\n" +
           SettingsHelpText(c.reads);
  }
  std::string text =
      "Usage: pellwick [options]                 start the window\n"
      "       pellwick [options] COMMAND [ARGS]  run one command without a window\n\n"
      "Commands:\n";
  constexpr std::size_t kSummaryColumn = 44;
  for (const CommandInfo& c : kCommands) {
    std::string usage = std::string("  ") + c.usage;
    // A usage that reaches the summary's column puts it on a line of its own.
    if (usage.size() >= kSummaryColumn) {
      text += usage + "\n";
      usage.clear();
    }
    usage.resize(kSummaryColumn, ' ');
    text += usage + c.summary + "\n";
  }
  text +=
      "\n\"pellwick COMMAND --help\" tells more. A command needs no display. Exit\n"
      "status: 0 done, 1 failed (standard error says why), 2 a bad command line\n"
      "or sources file, 3 a check that found a fault; alerts: 4 when a rule\n"
      "fired, 2 for a bad rule.\n"
      "A TICKER is typed in UTF-8 and taken as the Windows-1252 text that\n"
      "t_list.txt holds; one with a character Windows-1252 lacks is refused.\n\n";
  return text + SettingsHelpText(kReadByAll);
}

}  // namespace pw
