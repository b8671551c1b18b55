// The price alert rules checked against the quotes table rows of the
// stored pages: which rules fire for a ticker, and which could not be
// checked and why. One thread at a time; an AlertBook is read-only once
// made and may be shared.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "alerts/alert_rules.h"
#include "platform/file_system.h"
#include "sources/source_set.h"

namespace pw {

// The rules, found by ticker.
class AlertBook {
 public:
  explicit AlertBook(std::vector<AlertRule> rules);

  // The rules for ticker and those for every ticker, in file order.
  std::vector<const AlertRule*> rulesFor(std::string_view ticker) const;
  // The tickers the rules name, each once, in the order of their first rule.
  const std::vector<std::string>& namedTickers() const { return named_; }
  bool names(const std::string& ticker) const { return byTicker_.count(ticker) != 0; }

 private:
  std::vector<AlertRule> rules_;
  std::unordered_map<std::string, std::vector<std::size_t>> byTicker_;
  std::vector<std::size_t> everyTicker_;
  std::vector<std::string> named_;
};

// A rule that fired, and the value it fired on as the row shows it.
struct FiredRule {
  const AlertRule* rule = nullptr;  // into the rules checked
  std::string value;
};

struct TickerCheck {
  // One line per rule that fired, in file order: the ticker, the field,
  // its value as the page shows it, the operator and the rule's number:
  // "IBM quote 151.25 > 150".
  std::vector<std::string> fired;
  // The rule and value of each line of fired, at the same index.
  std::vector<FiredRule> firedRules;
  // Why rules were not checked: "IBM: quote "N/A" is no number; not
  // checked: the rule of line 3".
  std::vector<std::string> notChecked;
};

// rules against row, the ticker's quotes table row (empty when its page
// yields none).
TickerCheck CheckQuoteRow(const std::vector<const AlertRule*>& rules, std::string_view ticker,
                          std::string_view row);

struct StoredTickerCheck {
  bool missing = false;  // there is no stored page (or the ticker cannot name one)
  Status status;         // the stored page cannot be read
  TickerCheck check;
  // The quote row checked, and where it came from (TickerQuoteRow's).
  std::string row;
  std::string source;
  std::string date;
};

// The rules of book for ticker against its stored answer in tickerDir
// (which ends in the separator), read by the entry of sources that stored
// it, as the quotes table reads it. A ticker without rules only has its
// answer looked for.
StoredTickerCheck CheckStoredTicker(FileSystem& files, const SourceSet& sources,
                                    const std::string& tickerDir, const AlertBook& book,
                                    const std::string& ticker);

}  // namespace pw
