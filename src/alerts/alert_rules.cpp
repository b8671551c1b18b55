/*
 * Turns the text of a rule file into AlertRule values. LoadAlertRules reads the file into memory
 * under a size limit and passes it line by line to ParseAlertRule, which cuts ticker, field,
 * operator and number off the front in that order. The first step that fails leaves its wording in
 * problem, and the loader adds path and line number to it. The same name tables serve parsing and
 * display.
 */
#include "alerts/alert_rules.h"

#include <array>
#include <memory>

#include "alerts/alert_number.h"
#include "app/workspace.h"
#include "platform/ascii.h"
#include "platform/line_reader.h"

namespace pw {

namespace {

// A page name is the ticker and ".html", at most NAME_MAX (255) bytes.
constexpr std::size_t kMaxTickerBytes = 250;

// ParseField casts an index of this table to AlertField and AlertFieldName goes the other way, so
// the names must stand in the enum's order.
constexpr std::array<const char*, 4> kFieldNames = {"quote", "change", "change%", "volume"};
// Tied to the order of AlertOp in the same way, through ParseOp and AlertOpText.
constexpr std::array<const char*, 4> kOpTexts = {"<", "<=", ">", ">="};
constexpr char kFieldChoice[] = "quote, change, change% or volume";
constexpr char kOpChoice[] = "<, <=, > or >=";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// The front of text up to the first byte that stops() accepts.
template <typename Stop>
std::string_view TakeUntil(std::string_view& text, Stop stops) {
  std::size_t n = 0;
  while (n < text.size() && !stops(text[n])) ++n;
  std::string_view taken = text.substr(0, n);
  text.remove_prefix(n);
  return taken;
}

// '!' counts although no operator uses it: "!=" is then taken as one piece and named in the
// message, instead of being reported as a missing operator.
bool IsOpByte(char c) {
  return c == '<' || c == '>' || c == '=' || c == '!';
}

// The line without a comment: '#' at its start or after a blank.
std::string_view WithoutComment(std::string_view line) {
  // A '#' inside a word is kept, so a ticker such as A#B survives.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
  return line;
}

// Blanks at the front are dropped and a tab becomes a space. A run at the end would leave one
// space, but ParseAlertRule has trimmed the line by then.
std::string CollapsedBlanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (!IsBlank(c))
      out += c;
    else if (!out.empty() && out.back() != ' ')
      out += ' ';
  }
  return out;
}

bool ParseTicker(std::string_view ticker, AlertRule& rule, std::string& problem) {
  // An empty ticker is the mark for every ticker, which AlertBook tests for.
  if (ticker == "*") {
    rule.ticker.clear();
    return true;
  }
  if (!IsBareFileName(ticker) || ticker.size() > kMaxTickerBytes) {
    problem = ShownValue(ticker) + " cannot be a ticker: it cannot name a file in ticker/";
    return false;
  }
  rule.ticker = ticker;
  return true;
}

bool ParseField(std::string_view field, AlertRule& rule, std::string& problem) {
  for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
    // Field names match in either case, while tickers are kept byte for byte.
    if (EqualNoCase(field, kFieldNames[i])) {
      rule.field = static_cast<AlertField>(i);
      return true;
    }
  }
  problem = "unknown field " + ShownValue(field) + ": " + kFieldChoice;
  return false;
}

bool ParseOp(std::string_view op, std::string_view field, AlertRule& rule, std::string& problem) {
  for (std::size_t i = 0; i < kOpTexts.size(); ++i) {
    // The whole run of operator bytes has to match, so "=>" and ">>" are refused.
    if (op == kOpTexts[i]) {
      rule.op = static_cast<AlertOp>(i);
      return true;
    }
  }
  problem = op.empty() ? "no operator after " + ShownValue(field) + ": " + kOpChoice
                       : ShownValue(op) + " is no operator: " + kOpChoice;
  return false;
}

bool ParseNumber(std::string_view text, AlertRule& rule, std::string& problem) {
  if (text.empty()) {
    // Names the operator through rule.op, so ParseOp must have succeeded before.
    problem = std::string("no number after \"") + AlertOpText(rule.op) + "\"";
    return false;
  }
  const AlertNumber number = ReadAlertNumber(text);
  if (!number.ok()) {
    problem = ShownValue(text) + " " + NumberProblemText(number.problem);
    if (number.problem == NumberProblem::kNotANumber)
      problem += ": write a decimal (151.25, -5, 1,234,500) or a fraction (12 1/2, 1/4)";
    return false;
  }
  rule.number = number.value;
  rule.numberText = CollapsedBlanks(text);
  return true;
}

// The file from its start, at most limit bytes of it.
Status ReadUpTo(ReadableFile& file, std::size_t limit, std::string& text) {
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    const std::size_t size = text.size();
    // The size of text doubles as the file offset. It must not exceed limit on entry, or this
    // subtraction wraps.
    const std::size_t want = std::min(kChunk, limit - size);
    text.resize(size + want);
    std::size_t got = 0;
    Status s = file.readAt(size, text.data() + size, want, got);
    text.resize(size + got);
    // Fewer bytes than asked for are taken as the end of the file.
    if (!s.ok() || got < want || text.size() == limit) return s;
  }
}

}  // namespace

const char* AlertFieldName(AlertField field) {
  return kFieldNames[static_cast<std::size_t>(field)];
}

const char* AlertOpText(AlertOp op) {
  return kOpTexts[static_cast<std::size_t>(op)];
}

// Compares exactly, with no tolerance. "quote >= 12 1/3" holds on a row showing 12 1/3 because
// both sides come from ReadAlertNumber.
bool AlertHolds(AlertOp op, double value, double number) {
  switch (op) {
    case AlertOp::kLess: return value < number;
    case AlertOp::kLessOrEqual: return value <= number;
    case AlertOp::kGreater: return value > number;
    case AlertOp::kGreaterOrEqual: return value >= number;
  }
  return false;
}

RuleLine ParseAlertRule(std::string_view line, AlertRule& rule, std::string& problem) {
  // IsBlank does not know the carriage return, so left in place it would make an empty line look
  // like a ticker and would end up in the number.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string_view rest = SkipBlanks(WithoutComment(line));
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  if (rest.empty()) return RuleLine::kNone;
  const std::string_view ticker = TakeUntil(rest, IsBlank);
  if (!ParseTicker(ticker, rule, problem)) return RuleLine::kBad;
  rest = SkipBlanks(rest);
  if (rest.empty()) {
    problem = ShownValue(ticker) + " needs a field, an operator and a number, as in " +
              (rule.ticker.empty() ? "* change% <= -5" : rule.ticker + " quote > 150");
    return RuleLine::kBad;
  }
  // The field also ends at an operator byte, so "IBM quote>150" parses. The ticker ends only at a
  // blank, so the blank after it is required.
  const std::string_view field = TakeUntil(rest, [](char c) { return IsBlank(c) || IsOpByte(c); });
  if (!ParseField(field, rule, problem)) return RuleLine::kBad;
  rest = SkipBlanks(rest);
  const std::string_view op = TakeUntil(rest, [](char c) { return !IsOpByte(c); });
  if (!ParseOp(op, field, rule, problem)) return RuleLine::kBad;
  // All that is left goes to ParseNumber, inner blanks included, so "12 1/2" arrives whole.
  return ParseNumber(SkipBlanks(rest), rule, problem) ? RuleLine::kRule : RuleLine::kBad;
}

AlertRulesLoad LoadAlertRules(FileSystem& files, const std::string& path) {
  AlertRulesLoad load;
  std::unique_ptr<ReadableFile> file;
  if (Status s = OpenPlainFile(files, path, file); !s.ok()) {
    load.status = s;
    return load;
  }
  std::string text;
  // One byte beyond the limit tells a file that is too large from one that just fits: 4,194,304
  // bytes pass, 4,194,305 do not.
  if (Status s = ReadUpTo(*file, kAlertRulesMaxBytes + 1, text); !s.ok()) {
    load.status = s;
    return load;
  }
  if (text.size() > kAlertRulesMaxBytes) {
    load.status = Status::Error(path + " is larger than 4 MB, more than any rule file needs (" +
                                "a rule takes a line of about 20 bytes)");
    load.badRules = true;
    return load;
  }
  std::string_view rest = text;
  for (int number = 1; !rest.empty(); ++number) {
    // A last line without a line feed gives npos, which min turns into the rest of the text.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    // Made anew for each line, since a failed parse can leave a rule partly filled.
    AlertRule rule;
    std::string problem;
    const RuleLine kind = ParseAlertRule(rest.substr(0, end), rule, problem);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (kind == RuleLine::kNone) continue;
    if (kind == RuleLine::kBad) {
      load.status = Status::Error(path + " line " + std::to_string(number) + ": " + problem);
      load.badRules = true;
      // One mistake discards the rules before it too, so a caller gets the whole file or nothing.
      load.rules.clear();
      return load;
    }
    // Blank and comment lines are counted as well, so this is the line an editor shows.
    rule.line = number;
    load.rules.push_back(std::move(rule));
  }
  return load;
}

std::string AlertRulesPath(const Settings& settings, const Workspace& workspace) {
  if (settings.alertsFile.empty()) return WorkPath(workspace, kAlertsFileName);
  // A name starting with the separator is absolute and used as it stands.
  if (settings.alertsFile.front() == kPathSeparator) return settings.alertsFile;
  return WorkPath(workspace, settings.alertsFile);
}

}  // namespace pw
