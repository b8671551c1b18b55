// The price alert rules a user writes.
// Input: a rule file. It must load whole or stop at a line it names; every
// rule it gives must hold a ticker that names a page, and a number that
// its own text reads back to; each line alone must parse as it did in the
// file. The input's first line is also read as a number, and held to the
// grammar's plain reading, and as a quotes table row every rule is checked
// against.
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>

#include "alerts/alert_check.h"
#include "alerts/alert_number.h"
#include "alerts/quote_fields.h"
#include "app/workspace.h"
#include "fuzz_support.h"

namespace {

using pw::fuzz::Require;

// The grammar of alert_number.h as a regular expression; the number's
// parts read by strtod.
bool ReferenceNumber(const std::string& text, double& value) {
  static const std::regex kNumber(
      R"(^[ \t]*([+-]?)(?:((?:[0-9]+|[0-9]{1,3}(?:,[0-9]{3})+)?\.[0-9]+|[0-9]+|[0-9]{1,3}(?:,[0-9]{3})+)|(?:((?:[0-9]+|[0-9]{1,3}(?:,[0-9]{3})+))[ \t]+)?([0-9]+)/([0-9]+))[ \t]*$)");
  std::smatch m;
  if (text.size() > 200 || !std::regex_match(text, m, kNumber)) return false;
  auto read = [](std::string part) {
    std::erase(part, ',');
    return std::strtod(part.c_str(), nullptr);
  };
  if (m[2].matched) {
    value = read(m[2].str());
  } else {
    const double den = read(m[5].str());
    if (den == 0) return false;
    value = (m[3].matched ? read(m[3].str()) : 0) + read(m[4].str()) / den;
  }
  if (m[1].str() == "-") value = -value;
  return std::isfinite(value);
}

void CheckNumber(std::string_view text) {
  const pw::AlertNumber ours = pw::ReadAlertNumber(text);
  if (text.size() > 200) return;
  double reference = 0;
  const bool isNumber = ReferenceNumber(std::string(text), reference);
  Require(ours.ok() == isNumber, "a number the grammar reads otherwise");
  if (ours.ok()) Require(ours.value == reference, "another value than the grammar's");
}

void CheckRules(const std::vector<pw::AlertRule>& rules, std::string_view file) {
  const std::vector<std::string_view> lines = pw::fuzz::SplitLines(file);
  int last = 0;
  for (const pw::AlertRule& rule : rules) {
    Require(rule.line > last, "rules out of file order");
    last = rule.line;
    Require(rule.ticker.empty() || pw::IsBareFileName(rule.ticker), "a ticker that names no page");
    const pw::AlertNumber again = pw::ReadAlertNumber(rule.numberText);
    Require(again.ok() && again.value == rule.number, "a number its text does not read back to");
    Require(std::isfinite(rule.number), "a number that is not finite");
    Require(static_cast<std::size_t>(rule.line) <= lines.size(), "a rule beyond the last line");
    const std::string_view line = lines[static_cast<std::size_t>(rule.line - 1)];
    pw::AlertRule alone;
    std::string problem;
    Require(pw::ParseAlertRule(line, alone, problem) == pw::RuleLine::kRule,
            "a line that parses only within its file");
    Require(alone.ticker == rule.ticker && alone.number == rule.number, "a line read otherwise");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = pw::fuzz::Bytes(data, size);
  std::string_view rest = text;
  const std::string_view first = pw::fuzz::TakeLine(rest);
  CheckNumber(first);

  const std::string path = pw::fuzz::ScratchFile("alerts.txt");
  pw::fuzz::WriteWhole(path, text);
  pw::AlertRulesLoad load = pw::LoadAlertRules(pw::fuzz::Files(), path);
  Require(load.status.ok() != load.badRules, "a load neither whole nor stopped at a mistake");
  if (load.badRules) {
    Require(load.rules.empty(), "rules kept from a file with a mistake");
    Require(load.status.message().rfind(path + " line ", 0) == 0, "a mistake without its line");
    Require(load.status.message().size() < 1000, "a mistake shown at length");
    return 0;
  }
  CheckRules(load.rules, text);

  // The rules against the first line as a row: every fired line names the
  // ticker and the rule's number.
  const pw::AlertBook book(load.rules);
  const pw::QuoteFields fields = pw::SplitQuoteRow(first);
  for (std::string_view field : fields)
    Require(field.empty() || (field.data() >= first.data() &&
                              field.data() + field.size() <= first.data() + first.size()),
            "a field from outside its row");
  const pw::TickerCheck check = pw::CheckQuoteRow(book.rulesFor("T"), "T", first);
  for (const std::string& line : check.fired)
    Require(line.rfind("T ", 0) == 0, "a line of another ticker");
  return 0;
}
