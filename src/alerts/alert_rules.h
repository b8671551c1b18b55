// The price alert rules a user keeps in a file of their own (alerts.txt in
// the WorkDir, or what --alerts names), one rule a line:
//   TICKER FIELD OP NUMBER     IBM quote > 150
//   * FIELD OP NUMBER          * change% <= -5     (every ticker)
// FIELD is quote, change, change% or volume; OP is <, <=, > or >=; NUMBER
// is read by ReadAlertNumber. Blank lines are ignored, and so is a '#' at
// the start of a line or after a blank, with the rest of its line. The
// file is Windows-1252 bytes, like the ticker list, and a ticker matches a
// ticker of the list byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "app/workspace.h"
#include "platform/file_system.h"

namespace pw {

enum class AlertField { kQuote, kChange, kChangePercent, kVolume };
enum class AlertOp { kLess, kLessOrEqual, kGreater, kGreaterOrEqual };

struct AlertRule {
  std::string ticker;  // empty for "*": every ticker
  AlertField field = AlertField::kQuote;
  AlertOp op = AlertOp::kGreater;
  double number = 0;
  std::string numberText;  // as written, each run of blanks in it made one
  int line = 0;            // in the file, from 1
};

// "quote", "change", "change%", "volume".
const char* AlertFieldName(AlertField field);
// "<", "<=", ">", ">=".
const char* AlertOpText(AlertOp op);
// value op number.
bool AlertHolds(AlertOp op, double value, double number);

enum class RuleLine { kRule, kNone, kBad };

// One line of the file, without its line feed (a carriage return before
// it is dropped here): kRule with rule filled but for its line, kNone for
// a blank or comment line, kBad with what is wrong in problem.
RuleLine ParseAlertRule(std::string_view line, AlertRule& rule, std::string& problem);

// A rule file may be this large (about 150,000 rules); a larger one is
// refused before it is read, so that no file can fill the memory.
inline constexpr std::uint64_t kAlertRulesMaxBytes = 4 << 20;

struct AlertRulesLoad {
  std::vector<AlertRule> rules;  // in file order
  // The file is not there (isNotFound), cannot be read, or, with badRules,
  // holds a mistake: "<path> line N: <what is wrong>", or is too large.
  Status status;
  bool badRules = false;
};

// Reads the whole rule file (a plain file; a folder or FIFO is refused
// without waiting) and stops at its first mistake.
AlertRulesLoad LoadAlertRules(FileSystem& files, const std::string& path);

// Where settings put the rule file: kAlertsFileName or settings.alertsFile,
// a relative name taken in the WorkDir.
std::string AlertRulesPath(const Settings& settings, const Workspace& workspace);

}  // namespace pw
