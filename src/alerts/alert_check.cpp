/*
 * Groups price alert rules by ticker and judges a ticker's stored quote row against them.
 * CheckStoredTicker takes the rules that apply from an AlertBook, has the row read from the stored
 * answer and hands both to CheckQuoteRow, which sorts the outcome into fired lines and notes on
 * rules not checked. The fired results point into the book's own rules, so the book must outlive
 * them.
 */
#include "alerts/alert_check.h"

#include <array>
#include <optional>

#include "alerts/alert_number.h"
#include "alerts/quote_fields.h"
#include "app/workspace.h"
#include "extract/quote_row.h"
#include "sources/stored_answers.h"

namespace pw {

namespace {

// Where each field stands in the row.
constexpr std::array<QuoteColumn, 4> kFieldColumns = {
    QuoteColumn::kQuote, QuoteColumn::kChange, QuoteColumn::kChangePercent, QuoteColumn::kVolume};

// "the rule of line 3", "the rules of lines 3, 7 and 9", the first few.
std::string LinesText(const std::vector<int>& lines) {
  constexpr std::size_t kNamed = 5;
  if (lines.size() == 1) return "the rule of line " + std::to_string(lines.front());
  std::string text = "the rules of lines ";
  const std::size_t named = std::min(lines.size(), kNamed);
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) text += i + 1 == named && named == lines.size() ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  if (lines.size() > named) text += " and " + std::to_string(lines.size() - named) + " more";
  return text;
}

struct FieldValue {
  std::string_view text;  // as the row shows it
  AlertNumber number;
  std::vector<int> unchecked;  // the lines of the rules it failed
};

FieldValue ReadField(const QuoteFields& fields, AlertField field) {
  FieldValue value;
  // The field's enum value indexes kFieldColumns, so that table must keep the order of AlertField.
  value.text = fields[static_cast<std::size_t>(kFieldColumns[static_cast<std::size_t>(field)])];
  std::string_view number = value.text;
  // The sign is cut from the parsed text only: "-5.2%" compares as -5.2, while value.text still
  // shows "-5.2%".
  if (field == AlertField::kChangePercent && !number.empty() && number.back() == '%')
    number.remove_suffix(1);
  value.number = ReadAlertNumber(number);
  return value;
}

std::string FiredLine(std::string_view ticker, const AlertRule& rule, std::string_view value) {
  std::string line(ticker);
  line.append(" ").append(AlertFieldName(rule.field)).append(" ").append(value);
  line.append(" ").append(AlertOpText(rule.op)).append(" ").append(rule.numberText);
  return line;
}

}  // namespace

AlertBook::AlertBook(std::vector<AlertRule> rules) : rules_(std::move(rules)) {
  // Both lists hold indexes into rules_ and grow in rising order, which the merge in rulesFor
  // depends on.
  for (std::size_t i = 0; i < rules_.size(); ++i) {
    const std::string& ticker = rules_[i].ticker;
    if (ticker.empty()) {
      everyTicker_.push_back(i);
      continue;
    }
    std::vector<std::size_t>& own = byTicker_[ticker];
    // An empty list means this is the ticker's first rule, so the name is noted once however many
    // rules follow.
    if (own.empty()) named_.push_back(ticker);
    own.push_back(i);
  }
}

std::vector<const AlertRule*> AlertBook::rulesFor(std::string_view ticker) const {
  static const std::vector<std::size_t> kNone;
  const auto found = byTicker_.find(std::string(ticker));
  const std::vector<std::size_t>& own = found == byTicker_.end() ? kNone : found->second;
  std::vector<const AlertRule*> rules;
  rules.reserve(own.size() + everyTicker_.size());
  // Both lists are in file order: merged, so are the rules.
  std::size_t a = 0, b = 0;
  while (a < own.size() || b < everyTicker_.size()) {
    // With own {0, 3} and everyTicker_ {1} this takes 0, 1, 3. The end of everyTicker_ is tested
    // first, so neither list is read past its end. Two indexes are never equal, as a rule goes
    // into just one list.
    const bool takeOwn = b == everyTicker_.size() || (a < own.size() && own[a] < everyTicker_[b]);
    rules.push_back(&rules_[takeOwn ? own[a++] : everyTicker_[b++]]);
  }
  return rules;
}

TickerCheck CheckQuoteRow(const std::vector<const AlertRule*>& rules, std::string_view ticker,
                          std::string_view row) {
  TickerCheck check;
  if (rules.empty()) return check;
  const std::string who = std::string(ticker) + ": ";
  // A row of blanks has no fields to judge, so all the rules go into a single note.
  if (row.find_first_not_of(" \t") == std::string_view::npos) {
    std::vector<int> lines;
    lines.reserve(rules.size());
    for (const AlertRule* rule : rules) lines.push_back(rule->line);
    check.notChecked.push_back(
        who + "the stored page holds no quote row; not checked: " + LinesText(lines));
    return check;
  }
  const QuoteFields fields = SplitQuoteRow(row);
  // A field is read when the first rule asks for it and then shared, so a bad value yields one
  // note listing the lines of all the rules it stopped.
  std::array<std::optional<FieldValue>, kFieldColumns.size()> values;
  for (const AlertRule* rule : rules) {
    std::optional<FieldValue>& value = values[static_cast<std::size_t>(rule->field)];
    if (!value) value = ReadField(fields, rule->field);
    // A value that failed to parse must not reach AlertHolds: its number is 0, and a rule such as
    // "quote < 5" would fire on it.
    if (!value->number.ok())
      value->unchecked.push_back(rule->line);
    else if (AlertHolds(rule->op, value->number.value, rule->number)) {
      // The two lists are filled together, which keeps the line and its rule at the same index.
      check.fired.push_back(FiredLine(ticker, *rule, value->text));
      check.firedRules.push_back({rule, std::string(value->text)});
    }
  }
  // The notes come out in the order of AlertField, not in file order as the fired lines do.
  for (std::size_t f = 0; f < values.size(); ++f) {
    if (!values[f] || values[f]->unchecked.empty()) continue;
    check.notChecked.push_back(who + AlertFieldName(static_cast<AlertField>(f)) + " " +
                               ShownValue(values[f]->text) + " " +
                               NumberProblemText(values[f]->number.problem) +
                               "; not checked: " + LinesText(values[f]->unchecked));
  }
  return check;
}

StoredTickerCheck CheckStoredTicker(FileSystem& files, const SourceSet& sources,
                                    const std::string& tickerDir, const AlertBook& book,
                                    const std::string& ticker) {
  StoredTickerCheck result;
  const std::string page = TickerFilePath(tickerDir, ticker, kPageSuffix);
  if (page.empty()) {
    result.missing = true;
    return result;
  }
  const std::vector<const AlertRule*> rules = book.rulesFor(ticker);
  // Without a rule only whether something is stored counts; a classic page
  // need not be read for that.
  if (rules.empty() && sources.quotes.empty()) {
    result.missing = files.kindOf(page) == FileKind::kMissing;
    return result;
  }
  TickerQuoteRow row = ReadTickerQuoteRow(files, sources, tickerDir, ticker);
  result.missing = row.missing;
  result.status = std::move(row.file);
  // A read failure is left in status alone; the caller has to look there, as check stays empty.
  if (rules.empty() || result.missing || !result.status.ok()) return result;
  if (!row.problem.empty()) {
    // A problem with the row becomes a note while status stays ok, unlike a page that cannot be
    // read.
    result.check.notChecked.push_back(std::move(row.problem));
    return result;
  }
  // The check sees row.row through a view, so it has to run before the string is moved into the
  // result.
  result.check = CheckQuoteRow(rules, ticker, row.row);
  result.row = std::move(row.row);
  result.source = std::move(row.source);
  result.date = std::move(row.date);
  return result;
}

}  // namespace pw
