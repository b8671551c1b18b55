// The rules against the quotes table rows: the fields cut from the row,
// which rules fire, and which could not be checked.
#include "alerts/alert_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "alerts/quote_fields.h"
#include "extract/quote_row.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

// A row as BuildQuoteRow lays it out: each cell padded to its width.
std::string Row(const std::vector<std::string>& cells) {
  std::string row;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    row += cells[k];
    // A cell longer than its column gets no padding, so the cells after it move right. Cells
    // beyond the last known width are not padded at all.
    if (k < std::size(kQuoteColumnWidths) && cells[k].size() < kQuoteColumnWidths[k])
      row.append(kQuoteColumnWidths[k] - cells[k].size(), ' ');
    // The separator follows the last cell too, so a row ends in a blank.
    row += ' ';
  }
  return row;
}

// Lines are numbered from 1 by their place in the list, and the messages expected below quote
// these numbers. A line that does not parse fails the test but still takes its place.
std::vector<AlertRule> Rules(const std::vector<std::string>& lines) {
  std::vector<AlertRule> rules;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    AlertRule rule;
    std::string problem;
    EXPECT_EQ(ParseAlertRule(lines[i], rule, problem), RuleLine::kRule) << problem;
    rule.line = static_cast<int>(i + 1);
    rules.push_back(rule);
  }
  return rules;
}

// Goes through the book's lookup by ticker, so each test covers the choice of rules as well as
// their comparison.
TickerCheck Check(const std::vector<std::string>& rules, const std::string& ticker,
                  const std::string& row) {
  const AlertBook book(Rules(rules));
  return CheckQuoteRow(book.rulesFor(ticker), ticker, row);
}

TEST(QuoteFieldsTest, EachFieldAtItsColumnAndACellPastItsWidthPushesTheOthers) {
  const std::string row = Row({"IBM", "4:01PM", "151 1/4", "-1 1/4", "-5.20%", "1,234,500"});
  // 17 is two separators plus 15 characters for the ticker and time columns.
  EXPECT_EQ(row.find("151 1/4"), 17u);
  EXPECT_EQ(SplitQuoteRow(row),
            (QuoteFields{"IBM", "4:01PM", "151 1/4", "-1 1/4", "-5.20%", "1,234,500"}));
  // The table line (the row less its last blank) reads the same.
  EXPECT_EQ(SplitQuoteRow(row.substr(0, row.size() - 1))[5], "1,234,500");
  // With 15 characters for the first two columns and 6 of them needed by 4:01PM, the ticker column
  // holds at most 9. LONGTICKER has 10, so the fields after it no longer start at their usual
  // offsets.
  const std::string wide =
      Row({"LONGTICKER", "4:01PM", "12345678901", "+1/4", "+100.00%", "12,345,678,901"});
  EXPECT_EQ(SplitQuoteRow(wide), (QuoteFields{"LONGTICKER", "4:01PM", "12345678901", "+1/4",
                                              "+100.00%", "12,345,678,901"}));
  // A seventh cell is left out; a short row has empty fields.
  EXPECT_EQ(SplitQuoteRow(Row({"A", "t", "1", "2", "3%", "4", "extra"}))[5], "4");
  EXPECT_EQ(SplitQuoteRow(Row({"A", "t", "1"})), (QuoteFields{"A", "t", "1", "", "", ""}));
  EXPECT_EQ(SplitQuoteRow(""), (QuoteFields{}));
}

// Each field meets all four operators. Numbers equal to the value tell strict from non-strict:
// change < -1.25 stays silent while change <= -1 1/4 fires, which also shows that the decimal and
// the fraction are read as the same number. The volume cases do the same with and without commas.
TEST(AlertCheckTest, EveryOperatorAtAboveAndBelowItsNumberOnEveryField) {
  // quote 150, change -1 1/4, change% -5.20, volume 1,234,500
  const std::string row = Row({"IBM", "4:01PM", "150", "-1 1/4", "-5.20%", "1,234,500"});
  struct Case {
    const char* rule;
    bool fires;
  } cases[] = {
      {"IBM quote < 150", false},        {"IBM quote < 150.01", true},
      {"IBM quote <= 150", true},        {"IBM quote <= 149 3/4", false},
      {"IBM quote > 150", false},        {"IBM quote > 149.99", true},
      {"IBM quote >= 150", true},        {"IBM quote >= 150 1/8", false},
      {"IBM change < -1.25", false},     {"IBM change <= -1 1/4", true},
      {"IBM change > -1 1/2", true},     {"IBM change >= -1", false},
      {"IBM change% <= -5.2", true},     {"IBM change% < -5.2", false},
      {"IBM change% > -5.21", true},     {"IBM change% >= -5.19", false},
      {"IBM volume >= 1,234,500", true}, {"IBM volume > 1234500", false},
      {"IBM volume < 1234501", true},    {"IBM volume <= 1,234,499", false},
  };
  for (const Case& c : cases) {
    const TickerCheck check = Check({c.rule}, "IBM", row);
    EXPECT_EQ(check.fired.size(), c.fires ? 1u : 0u) << c.rule;
    // Shows that a silent rule was compared and found false, rather than skipped.
    EXPECT_TRUE(check.notChecked.empty()) << c.rule;
  }
  // The line names the value as the page shows it and the number as written.
  EXPECT_EQ(Check({"IBM change%   <=   -5"}, "IBM", row).fired,
            (std::vector<std::string>{"IBM change% -5.20% <= -5"}));
  // -1.25 is below -1.125, so the rule fires. The two blanks inside the rule's number come out as
  // one.
  EXPECT_EQ(Check({"IBM change < -1  1/8"}, "IBM", row).fired,
            (std::vector<std::string>{"IBM change -1 1/4 < -1 1/8"}));
}

// A third has no finite decimal or binary form. Both >= and <= must fire on 12 1/3 and > must not,
// so a rounding difference between the row's side and the rule's side would show.
TEST(AlertCheckTest, FractionsOnBothSidesCompareExactly) {
  const std::string row = Row({"ABC", "4:01PM", "12 1/3", "+1/8", "+1.00%", "100"});
  EXPECT_EQ(
      Check({"ABC quote >= 12 1/3", "ABC quote <= 12 1/3", "ABC quote > 12 1/3"}, "ABC", row).fired,
      (std::vector<std::string>{"ABC quote 12 1/3 >= 12 1/3", "ABC quote 12 1/3 <= 12 1/3"}));
  // 1/8 equals .125, so >= fires and < does not. The line keeps the plus sign of the value and the
  // rule's own spelling of the number.
  EXPECT_EQ(Check({"ABC change >= .125", "ABC change < 1/8"}, "ABC", row).fired,
            (std::vector<std::string>{"ABC change +1/8 >= .125"}));
}

TEST(AlertCheckTest, StarRulesApplyToEveryTickerInFileOrderWithItsOwn) {
  const std::vector<std::string> rules = {"* quote > 0", "IBM quote > 100", "MSFT quote > 0",
                                          "* volume < 1"};
  // The row would satisfy the MSFT rule as well, since 150 > 0, so its absence from the results
  // shows that rules are picked by ticker. Volume 0 lets the last star rule fire.
  const std::string row = Row({"IBM", "4:01PM", "150", "+1", "+1%", "0"});
  EXPECT_EQ(
      Check(rules, "IBM", row).fired,
      (std::vector<std::string>{"IBM quote 150 > 0", "IBM quote 150 > 100", "IBM volume 0 < 1"}));
  // The row still begins with IBM; the name in the lines comes from the ticker passed in, not from
  // the row's first cell.
  EXPECT_EQ(Check(rules, "ZED", row).fired,
            (std::vector<std::string>{"ZED quote 150 > 0", "ZED volume 0 < 1"}));
  const AlertBook book(Rules(rules));
  // The star is not listed as a named ticker.
  EXPECT_EQ(book.namedTickers(), (std::vector<std::string>{"IBM", "MSFT"}));
  EXPECT_TRUE(book.names("MSFT"));
  EXPECT_FALSE(book.names("ZED"));
  EXPECT_TRUE(AlertBook(Rules({"IBM quote > 1"})).rulesFor("ZED").empty());
}

// An unreadable cell holds back only the rules on that field: volume and change% still fire. The
// messages are grouped by field, so the quote rules at places 1 and 3 share one line although a
// volume rule stands between them.
TEST(AlertCheckTest, AValueThatIsNoNumberOrAMissingRowChecksNothingAndSaysSo) {
  const std::string row = Row({"IBM", "4:01PM", "N/A", "--", "+1.00%", "1,234,500"});
  const TickerCheck check =
      Check({"IBM quote > 1", "IBM volume > 1", "* quote < 1", "IBM change > 0", "IBM change% > 0"},
            "IBM", row);
  EXPECT_EQ(check.fired,
            (std::vector<std::string>{"IBM volume 1,234,500 > 1", "IBM change% +1.00% > 0"}));
  EXPECT_EQ(check.notChecked,
            (std::vector<std::string>{
                "IBM: quote \"N/A\" is no number; not checked: the rules of lines 1 and 3",
                "IBM: change \"--\" is no number; not checked: the rule of line 4"}));
  std::vector<std::string> many;
  // Eight rules exceed what the message lists: it names five line numbers and counts the other 8 -
  // 5 = 3. The empty row passed below stands for a page without a quote row.
  for (int i = 0; i < 8; ++i) many.push_back("* quote > " + std::to_string(i));
  EXPECT_EQ(Check(many, "ABC", "").notChecked,
            (std::vector<std::string>{"ABC: the stored page holds no quote row; not checked: "
                                      "the rules of lines 1, 2, 3, 4, 5 and 3 more"}));
  // A ticker without rules says nothing.
  EXPECT_TRUE(Check({"IBM quote > 1"}, "ZED", "").notChecked.empty());
}

TEST(AlertCheckTest, AStoredPageIsReadAsTheQuotesTableReadsIt) {
  test::ScopedTempDir dir;
  const std::string tickerDir = dir.path() + "/";
  // The page has a heading row, line breaks between cells, bold around the quote and a seventh
  // cell holding a link. The results below show that quote and volume still land in their own
  // fields.
  test::WriteFile(dir.file("IBM.html"),
                  "<table><tr><th>More Info</th></tr>\n<tr><td>IBM</td><td>4:01PM</td><td><b>151 "
                  "1/4</b></td>\n<td>+1/4</td><td>+0.17%</td><td>1,234,500</td>\n"
                  "<td><a href=\"c\">Chart</a></td></tr></table>\n");
  FileSystem& files = test::RealFiles();
  const AlertBook book(Rules({"IBM quote > 150", "NOPE quote > 1", "* volume > 1,000,000"}));
  StoredTickerCheck ibm = CheckStoredTicker(files, SourceSet{}, tickerDir, book, "IBM");
  EXPECT_FALSE(ibm.missing);
  EXPECT_TRUE(ibm.status.ok());
  EXPECT_EQ(ibm.check.fired, (std::vector<std::string>{"IBM quote 151 1/4 > 150",
                                                       "IBM volume 1,234,500 > 1,000,000"}));
  // NOPE has a rule of its own and the star rule besides, yet with no page it is reported as
  // missing instead of as an error.
  EXPECT_TRUE(CheckStoredTicker(files, SourceSet{}, tickerDir, book, "NOPE").missing);
  EXPECT_TRUE(CheckStoredTicker(files, SourceSet{}, tickerDir, book, "../x").missing);
  // A directory bearing the page's name exists but cannot be read as a file, which separates a
  // failed read, with a bad status, from a missing page.
  std::filesystem::create_directory(dir.file("BAD.html"));
  const StoredTickerCheck bad = CheckStoredTicker(files, SourceSet{}, tickerDir, book, "BAD");
  EXPECT_FALSE(bad.missing);
  EXPECT_FALSE(bad.status.ok());
  // Without rules for it, a ticker's page is only looked for.
  const AlertBook own(Rules({"IBM quote > 150"}));
  // No rule in this book applies to BAD, and the directory is enough for the page to count as
  // present.
  EXPECT_FALSE(CheckStoredTicker(files, SourceSet{}, tickerDir, own, "BAD").missing);
  EXPECT_TRUE(CheckStoredTicker(files, SourceSet{}, tickerDir, own, "NOPE").missing);
}

}  // namespace
}  // namespace pw
