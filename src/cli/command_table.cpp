/*
 * Describes each command without a window as one row of data, with the small functions that take
 * its options and operands. The parser finds a row by its name, then calls an option's apply
 * function, which writes into the CommandLine and returns an error text, empty when the value is
 * taken. Operands go to the row's takeOperand, and its check runs last, over the finished line.
 * The usage and help texts are built from the same rows, so a changed option shows in both.
 */
#include "cli/command_table.h"

#include <array>
#include <optional>

#include "cli/history_args.h"
#include "extract/date_filter.h"

namespace pw {

namespace {

// Shared by TakeCsv and TakeFormat, so that the message is the same whichever option came first.
constexpr char kCsvAndFormat[] = "--csv and --format cannot be given together";

// Each of the two options looks for the other, because the parser applies them in the order typed:
// "--format tsv --csv" is refused here, "--csv --format tsv" in TakeFormat. The ignored string is
// the empty value a switch is given.
std::string TakeCsv(CommandLine& line, const std::string&, const LocalDateTime&) {
  if (line.format) return kCsvAndFormat;
  line.csv = true;
  return {};
}

// "tsv or json"
std::string FormatChoices() {
  // The words are separated by spaces, and only the last space is replaced, so "tsv json" becomes
  // "tsv or json". A single word has no space and is returned as it is.
  std::string words = kRecordFormatWords;
  const std::size_t last = words.rfind(' ');
  return last == std::string::npos ? words : words.replace(last, 1, " or ");
}

// An unknown name leaves line.format empty, and the error text returned with it ends the parse.
// "--format xml" is answered with the name as typed and the choices from FormatChoices.
std::string TakeFormat(CommandLine& line, const std::string& name, const LocalDateTime&) {
  if (line.csv) return kCsvAndFormat;
  line.format = RecordFormatNamed(name);
  if (!line.format) return "unknown format \"" + name + "\": --format takes " + FormatChoices();
  return {};
}

// One definition for every command that offers --format, copied into their option arrays below.
// Designated initializers must follow the order in which the members are declared; a member left
// out keeps its default.
constexpr CommandOption kFormatOption = {
    .name = "--format",
    .value = "tsv|json",
    .help = "records for scripts: tab-separated values with\na header line, or a JSON array",
    .kind = ValueKind::kWord,
    .words = kRecordFormatWords,
    .needs = "tsv or json",
    .apply = &TakeFormat};

// Used by headlines and news search alike. The day is turned into its key here, while parsing, so
// a bad date fails before the command runs. On failure dayKey is left as it was, since an empty
// key already means every day.
std::string TakeDay(CommandLine& line, const std::string& day, const LocalDateTime& today) {
  std::optional<std::string> key = DayFilterKey(day, today);
  if (!key)
    return "bad date \"" + day + "\": --day takes a day DD.MM.YYYY from 1997 up to " +
           std::to_string(today.year);
  line.dayKey = std::move(*key);
  return {};
}

// An empty value marks a switch: the parser takes no further word for it, and "--csv=x" matches no
// option. It has to be "" and not null, because the parser and CommandUsage read its first
// character.
constexpr std::array<CommandOption, 2> kQuotesOptions = {{
    {.name = "--csv", .value = "", .help = "the CSV form", .apply = &TakeCsv},
    kFormatOption,
}};

// Setting a flag twice changes nothing, so a repeated --new is accepted.
std::string TakeNew(CommandLine& line, const std::string&, const LocalDateTime&) {
  line.newOnly = true;
  return {};
}

std::string TakeUrls(CommandLine& line, const std::string&, const LocalDateTime&) {
  line.urls = true;
  return {};
}

// "--ticker=" arrives here as an empty value. It is refused because an empty line.ticker is also
// what a line without the option has, and the two could not be told apart later.
std::string TakeSearchTicker(CommandLine& line, const std::string& ticker, const LocalDateTime&) {
  if (ticker.empty()) return "--ticker needs a ticker";
  line.ticker = ticker;
  return {};
}

// Each argument is kept whole and in order. A quoted "Acme Corp" stays one element, which is how a
// phrase remains distinct from two separate words.
std::string TakeSearchWord(CommandLine& line, const std::string& word) {
  line.words.push_back(word);
  return {};
}

// Stands in the row in place of a null takeOperand, for which the parser would fall back to
// reading the word as a ticker.
std::string RefuseOperand(CommandLine&, const std::string&) {
  return "news get takes no arguments: it reads its lines from standard input";
}

// This can only be judged once all arguments are read, as the words may follow the options. The
// parser skips it with --help, so "news search --help" works without words.
std::string CheckSearchWords(const CommandLine& line) {
  return line.words.empty() ? "news search needs the words to look for" : "";
}

constexpr std::array<CommandOption, 2> kNewsSearchOptions = {{
    {.name = "--ticker",
     .value = "T",
     .help = "only the entries of ticker T",
     .kind = ValueKind::kText,
     .needs = "a ticker",
     .apply = &TakeSearchTicker},
    {.name = "--day",
     .value = "DD.MM.YYYY",
     .help = "only the entries of that day",
     .kind = ValueKind::kText,
     .needs = "a date, DD.MM.YYYY",
     .apply = &TakeDay},
}};

// The line breaks inside the help strings are part of the text, which HelpLines receives together
// with the option's name and value.
constexpr std::array<CommandOption, 4> kHeadlinesOptions = {{
    {.name = "--day",
     .value = "DD.MM.YYYY",
     .help = "only the headlines of that day, from 1997 up to\nthis year",
     .kind = ValueKind::kText,
     .needs = "a date, DD.MM.YYYY",
     .apply = &TakeDay},
    {.name = "--new",
     .value = "",
     .help = "only the headlines that no earlier --new run\n"
             "printed (by their address, else their text);\n"
             "seen.txt remembers the last 100000; with\n"
             "--notify the desktop is told how many are new",
     .apply = &TakeNew},
    {.name = "--urls",
     .value = "",
     .help = "each line followed by a tab and the article's\n"
             "address, as \"pellwick news get\" reads them",
     .apply = &TakeUrls},
    kFormatOption,
}};

// Builds the options that take an ISO day, which differ only in name, help and apply function. It
// is constexpr so that the constexpr arrays below can call it. A missing day reads "--from needs a
// value".
constexpr CommandOption kDayOption(const char* name, const char* help,
                                   std::string (*apply)(CommandLine&, const std::string&,
                                                        const LocalDateTime&)) {
  return {.name = name,
          .value = "YYYY-MM-DD",
          .help = help,
          .kind = ValueKind::kText,
          .needs = "a value",
          .apply = apply};
}

// With takesRest, --import takes every word after it, even one that looks like an option: in
// "--import a.txt --to 2020-01-31" the last two words also go to TakeImportFile. Other options
// therefore have to stand before it.
constexpr std::array<CommandOption, 4> kHistoryOptions = {{
    kDayOption("--from", "only the records from that day on", &TakeHistoryFrom),
    kDayOption("--to", "only the records up to that day", &TakeHistoryTo),
    kFormatOption,
    {.name = "--import",
     .value = "FILE...",
     .help = "reads saved plain quotes tables (K<ddmmyyyy>.txt,\n"
             "the day from the name) into the records, leaving\n"
             "out those that are there already; a FILE named\n"
             "without a folder is in the folder pellwick was\n"
             "started in, as is a relative one",
     .kind = ValueKind::kFile,
     .needs = "at least one file",
     .apply = &TakeImportFile,
     .takesRest = true},
}};

constexpr std::array<CommandOption, 1> kAlertsOptions = {{kFormatOption}};

// In the usage line, required drops the square brackets around --out. --from and --to share their
// apply functions with history, so both commands fill the same fields.
constexpr std::array<CommandOption, 4> kPlotOptions = {{
    {.name = "--out",
     .value = "FILE",
     .help = "the image, FILE.svg or FILE.png; a relative name\n"
             "is taken from the folder pellwick was started in",
     .kind = ValueKind::kFile,
     .needs = "a file name ending in .svg or .png",
     .apply = &TakePlotOut,
     .required = true},
    kDayOption("--from", "the first day shown (default: the first record's)", &TakeHistoryFrom),
    kDayOption("--to", "the last day shown (default: the last record's)", &TakeHistoryTo),
    {.name = "--size",
     .value = "WxH",
     .help = "the size in pixels (default 800x480; from 240x160\nup to 4000x4000)",
     .kind = ValueKind::kText,
     .needs = "WIDTHxHEIGHT",
     .apply = &TakePlotSize},
}};

// The order of the rows is the order of the general help. A kind needs its own row here, or
// CommandInfoOf falls back to the first one; kWindow has none, as it is no command word. A name of
// two words must hold exactly one space, because the parser joins "news" and the next word that
// way. Rows without a takeOperand have their operands read as tickers.
const std::array<CommandInfo, 9> kCommands = {{
    {CommandKind::kGet,
     "get",
     "download the quote pages into ticker/",
     "Downloads the quote page of each TICKER, or of every ticker in t_list.txt,\n"
     "into ticker/<ticker>.html by the rules of Get ... in the window: one after\n"
     "the other, or up to --connections at once; the whole list, however long.\n"
     "Progress goes to standard error when it is a terminal. A page replaces the\n"
     "old one only once it has arrived whole. The first transfer that fails ends\n"
     "the job, as in the window.\n"
     "Exit status: 0 when every page arrived; 1 otherwise, with each ticker that\n"
     "failed and why on standard error (the pages that arrived are kept).\n",
     {},
     kReadByGet},
    {CommandKind::kQuotes, "quotes", "print the quotes table of the stored pages",
     "Prints the quotes table of the stored pages of each TICKER, or of every\n"
     "ticker in t_list.txt, byte for byte as the Quotes table saves it: the\n"
     "plain K file, or with --csv the I file (CSV). Lines end in CR LF. With a\n"
     "sources file, each ticker's stored answer is read by the entry that\n"
     "stored it; one that gives no row is named on standard error (status 1).\n"
     "With --format, one record per row in UTF-8, lines ending in LF: the\n"
     "ticker, time (HH:MM), quote, change, change_percent and volume as exact\n"
     "decimals (12 1/2 is 12.5, +2.04% is 2.04; no number: null, or an empty\n"
     "field), the source (classic, or the sources file's entry) and the date\n"
     "(YYYY-MM-DD) where the answer tells it.\n",
     kQuotesOptions, kReadByPageScans},
    {CommandKind::kHeadlines, "headlines", "print the headlines of the stored pages",
     "Prints the headlines of the stored pages of each TICKER, or of every ticker\n"
     "in t_list.txt, one per line, as the Headlines list shows them. The bytes\n"
     "are the pages' own (Windows-1252); pipe them through\n"
     "\"iconv -f WINDOWS-1252\" for UTF-8. With [[headlines]] in the sources\n"
     "file, the lines come from each ticker's stored feed; a feed that does not\n"
     "parse is named on standard error (status 1), and the others go on.\n"
     "With --format, one record per headline in UTF-8, lines ending in LF: the\n"
     "ticker, date (YYYY-MM-DD, where the line has one), title, url and source\n"
     "(classic, or the sources file's entry).\n",
     kHeadlinesOptions, kReadByPageScans | kReadByHeadlines},
    {CommandKind::kAlerts, "alerts", "print the price alerts that fire",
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
     "lines of the others are printed).\n"
     "With --format, one record per rule that fired in UTF-8, lines ending in LF:\n"
     "the ticker, field (quote, change, change_percent or volume), value, op,\n"
     "number and the ticker's row as quotes --format gives it; numbers as exact\n"
     "decimals (a number without one, such as 12 1/3, is null or empty).\n",
     kAlertsOptions, kReadByPageScans | kReadByAlerts},
    {CommandKind::kCheck,
     "check",
     "check the stored answers against the sources file",
     "Reads the stored answers of each TICKER, or of every ticker in t_list.txt,\n"
     "by the entry of the sources file that stored them, and prints one line per\n"
     "ticker: \"T: ok\", or \"T:\" and what is wrong (no stored answer, no quote\n"
     "row, a mapped field the answer lacks, a feed that does not parse): the\n"
     "sign that a service changed its layout. Without a sources file, the\n"
     "quote pages and their quote rows.\n"
     "Exit status: 0 when every ticker is ok, 3 otherwise.\n",
     {},
     kReadByPageScans},
    {.kind = CommandKind::kHistory,
     .name = "history",
     .summary = "print the price history kept in history/",
     .details = "With TICKER, prints its records, history/TICKER.csv: CSV with a header\n"
                "line, one record per download whose page showed a new quote. Without\n"
                "one, lists each ticker of history/ with its first and last day and its\n"
                "number of records (CSV as well).\n"
                "With --format, one record per line in UTF-8, lines ending in LF: the\n"
                "ticker, date, time (HH:MM where it reads as a time), quote, change,\n"
                "change_percent and volume as exact decimals, and source; the list as\n"
                "ticker, first, last (null, or an empty field, without records) and records.\n",
     .options = kHistoryOptions,
     .reads = kReadByPageScans,
     .operands = OperandKind::kOptionalTicker,
     .takeOperand = &TakeHistoryTicker,
     .check = &CheckHistoryArgs},
    {.kind = CommandKind::kPlot,
     .name = "plot",
     .summary = "draw the price history as a chart",
     .details = "Draws the quote of TICKER from history/TICKER.csv as a line over time,\n"
                "its volume as bars below and its last value labelled, into FILE: an SVG\n"
                "image for a name ending in .svg, a PNG image for .png (drawn by the\n"
                "window program, without a display). The file is replaced only once the\n"
                "image is whole.\n",
     .options = kPlotOptions,
     .reads = kReadByPageScans,
     .operands = OperandKind::kTicker,
     .takeOperand = &TakeHistoryTicker,
     .check = &CheckHistoryArgs},
    {.kind = CommandKind::kNewsGet,
     .name = "news get",
     .summary = "store the articles of headlines",
     .details = "Reads lines of a headline's text, a tab and the article's address (what\n"
                "\"pellwick headlines --urls\" prints) from standard input and stores each\n"
                "article as Get News ... does: news/news<n>.html with the pictures and style\n"
                "sheets it needs in news/news<n>_files/, its code taken out, a Newslist entry\n"
                "in n_list.txt (written after every article) and its text in the search\n"
                "index. A headline already in the news list is passed over. Prints each\n"
                "entry it stored: its text, a tab, and its file. It does not run while a\n"
                "Pellwick window in the same folder has the news list open.\n"
                "Exit status: 0 when every article was stored; 1 otherwise, with why on\n"
                "standard error.\n",
     .options = {},
     .reads = kReadByGet,
     .operands = OperandKind::kNone,
     .takeOperand = &RefuseOperand},
    {.kind = CommandKind::kNewsSearch,
     .name = "news search",
     .summary = "search the stored articles",
     .details = "Prints the Newslist entries whose article holds every WORD, best match\n"
                "first: the entry's text, a tab, and its file. Letter case and accents do\n"
                "not count; a word matches whole words (\"merger\" does not find\n"
                "\"mergers\"), and an argument of several words (\"Acme Corp\") matches them\n"
                "in that order. The search index news/index.sqlite is built from the\n"
                "articles when it is missing or damaged.\n",
     .options = kNewsSearchOptions,
     .reads = kReadByPageScans,
     .operands = OperandKind::kWords,
     .takeOperand = &TakeSearchWord,
     .check = &CheckSearchWords},
}};

}  // namespace

// The view refers to a constant of static lifetime, so callers may keep pointers to its rows, as
// the parser does.
std::span<const CommandInfo> CommandTable() {
  return kCommands;
}

const CommandInfo& CommandInfoOf(CommandKind kind) {
  for (const CommandInfo& c : kCommands)
    if (c.kind == kind) return c;
  // Keeps the returned reference valid for a kind without a row. For kWindow this would be the row
  // of get, so CommandName and CommandHelpText deal with kWindow before they call.
  return kCommands[0];
}

// The views point at string literals and stay valid. Without a default case, a compiler can warn
// when a new OperandKind is not handled here.
std::string_view OperandText(OperandKind operands) {
  switch (operands) {
    case OperandKind::kTickers: return "[TICKER...]";
    case OperandKind::kTicker: return "TICKER";
    case OperandKind::kOptionalTicker: return "[TICKER]";
    case OperandKind::kWords: return "WORDS...";
    case OperandKind::kNone: break;
  }
  // Reached for kNone; the empty text tells CommandUsage to add nothing.
  return "";
}

// Decides only where the usage line shows the operands; the parser accepts them before, between or
// after options. For kNone the answer has no effect, as its text is empty.
bool OperandsFirst(OperandKind operands) {
  return operands == OperandKind::kTicker || operands == OperandKind::kOptionalTicker ||
         operands == OperandKind::kWords;
}

// For history this gives "history [TICKER] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--format
// tsv|json] [--import FILE...]". The general help measures the result: one too long for its
// column, such as that of news search with 52 characters, has its summary on the next line.
std::string CommandUsage(const CommandInfo& command) {
  std::string usage = command.name;
  const std::string_view operands = OperandText(command.operands);
  const bool first = OperandsFirst(command.operands);
  if (first) usage.append(" ").append(operands);
  for (const CommandOption& o : command.options) {
    // The opening bracket written here and the closing one below hang on the same flag and must
    // change together.
    usage.append(o.required ? " " : " [").append(o.name);
    if (*o.value != '\0') usage.append(" ").append(o.value);
    if (!o.required) usage.append("]");
  }
  // The test for empty operands keeps a trailing space out of the usage of news get.
  if (!first && !operands.empty()) usage.append(" ").append(operands);
  return usage;
}

}  // namespace pw
