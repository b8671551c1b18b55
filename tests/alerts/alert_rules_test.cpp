// The rule file of the price alerts: what a rule may be, and that every
// kind of mistake is named with its line.
#include "alerts/alert_rules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ScopedTempDir;
using test::WriteFile;

// What one line should be parsed into. numberText is kept apart from number because messages quote
// the number as the rule wrote it, with its blanks tidied.
struct GoodCase {
  const char* line;
  const char* ticker;  // "" for every ticker
  AlertField field;
  AlertOp op;
  double number;
  const char* numberText;
};

// The rows also cover the spacing and the spelling: blanks around the operator are optional, a
// field may be written Quote, and runs of tabs inside a number become one space. A # begins a
// comment after a blank but is part of the ticker in A#B.
TEST(AlertRulesTest, ARuleIsATickerOrStarAFieldAnOperatorAndANumber) {
  const GoodCase cases[] = {
      {"IBM quote > 150", "IBM", AlertField::kQuote, AlertOp::kGreater, 150, "150"},
      {"* change% <= -5", "", AlertField::kChangePercent, AlertOp::kLessOrEqual, -5, "-5"},
      {"MSFT change < -1 1/2", "MSFT", AlertField::kChange, AlertOp::kLess, -1.5, "-1 1/2"},
      {"\tABC  volume\t>=  1,000,000 \r", "ABC", AlertField::kVolume, AlertOp::kGreaterOrEqual, 1e6,
       "1,000,000"},
      {"IBM quote>150", "IBM", AlertField::kQuote, AlertOp::kGreater, 150, "150"},
      {"IBM Quote >=12\t\t1/4", "IBM", AlertField::kQuote, AlertOp::kGreaterOrEqual, 12.25,
       "12 1/4"},
      {"IBM quote > 150 # far too high", "IBM", AlertField::kQuote, AlertOp::kGreater, 150, "150"},
      {"A#B quote < 1", "A#B", AlertField::kQuote, AlertOp::kLess, 1, "1"},
      {"\xC9TOILE quote < .5", "\xC9TOILE", AlertField::kQuote, AlertOp::kLess, 0.5, ".5"},
  };
  for (const GoodCase& c : cases) {
    AlertRule rule;
    std::string problem;
    // An assertion, not an expectation: after a refusal the fields of the rule would say nothing
    // useful. The parser's own words are printed to show why it refused.
    ASSERT_EQ(ParseAlertRule(c.line, rule, problem), RuleLine::kRule) << c.line << ": " << problem;
    EXPECT_EQ(rule.ticker, c.ticker) << c.line;
    EXPECT_EQ(rule.field, c.field) << c.line;
    EXPECT_EQ(rule.op, c.op) << c.line;
    EXPECT_EQ(rule.number, c.number) << c.line;
    EXPECT_EQ(rule.numberText, c.numberText) << c.line;
  }
  // Lines without a rule are kNone, not kBad, so a caller can skip them without reporting a
  // mistake. A lone carriage return is what an empty line of a CRLF file leaves once the line feed
  // is taken off.
  for (const char* none : {"", "   \t", "# a comment", "  # indented", "\r"}) {
    AlertRule rule;
    std::string problem;
    EXPECT_EQ(ParseAlertRule(none, rule, problem), RuleLine::kNone) << none;
  }
}

TEST(AlertRulesTest, EachKindOfMistakeSaysWhatIsWrong) {
  const std::string longTicker(300, 'A');
  // 1,048,576 digits: a number this long is refused for its size, and the message must still stay
  // short.
  const std::string megabyte(1 << 20, '9');
  // The line is a std::string and not a const char* because one row has a zero byte inside it.
  // That row gives its length, 13, since a C string would end after the A.
  struct BadCase {
    std::string line;
    std::string problem;
  } cases[] = {
      {"IBM", "\"IBM\" needs a field, an operator and a number, as in IBM quote > 150"},
      {"*", "\"*\" needs a field, an operator and a number, as in * change% <= -5"},
      {"IBM price > 150", "unknown field \"price\": quote, change, change% or volume"},
      {"IBM quote", "no operator after \"quote\": <, <=, > or >="},
      {"IBM quote 150", "no operator after \"quote\": <, <=, > or >="},
      {"IBM quote = 150", "\"=\" is no operator: <, <=, > or >="},
      {"IBM quote => 150", "\"=>\" is no operator: <, <=, > or >="},
      {"IBM quote != 150", "\"!=\" is no operator: <, <=, > or >="},
      {"IBM quote >", "no number after \">\""},
      {"IBM quote > # none", "no number after \">\""},
      {"IBM quote > 1e999", "\"1e999\" is no number: write a decimal"},
      {"IBM quote > nan", "\"nan\" is no number: write a decimal"},
      {"IBM quote > 1,5", "\"1,5\" is no number: write a decimal"},
      {"IBM quote > 12 1/0", "\"12 1/0\" divides by zero"},
      {"IBM quote > " + std::string(400, '9'), "\"999"},
      {"../x quote > 1", "\"../x\" cannot be a ticker: it cannot name a file in ticker/"},
      {"a/b quote > 1", "\"a/b\" cannot be a ticker"},
      {".. quote > 1", "\"..\" cannot be a ticker"},
      {longTicker + " quote > 1", "cannot be a ticker"},
      {std::string("A\0B quote > 1", 13), "\"A\\x00B\" cannot be a ticker"},
      {"IBM quote > " + megabyte, "is too large"},
  };
  for (const BadCase& c : cases) {
    AlertRule rule;
    std::string problem;
    EXPECT_EQ(ParseAlertRule(c.line, rule, problem), RuleLine::kBad) << c.line.substr(0, 40);
    // The expected text is only a part of the message, so a row can name the words that matter and
    // leave the rest open. For the 400 nines just the start of the quoted number is given, as the
    // message cuts it.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    // A long line is shown cut, never whole.
    EXPECT_LT(problem.size(), 300u) << c.line.substr(0, 40);
  }
}

// Loading is all or nothing: the first bad line fails the whole file, and no rule from it is
// handed out.
TEST(AlertRulesTest, TheFileIsReadWholeAndItsFirstMistakeNamedWithItsLine) {
  ScopedTempDir dir;
  FileSystem& files = test::RealFiles();
  const std::string path = dir.file("alerts.txt");
  WriteFile(path, "# mine\r\nIBM quote > 150\r\n\r\n* change% <= -5\nMSFT volume >= 1,000");
  AlertRulesLoad load = LoadAlertRules(files, path);
  ASSERT_TRUE(load.status.ok()) << load.status.message();
  ASSERT_EQ(load.rules.size(), 3u);
  EXPECT_EQ(load.rules[0].line, 2);
  EXPECT_EQ(load.rules[1].line, 4);
  EXPECT_EQ(load.rules[2].line, 5);  // the last line needs no line feed
  EXPECT_EQ(load.rules[2].number, 1000);

  WriteFile(path, "IBM quote > 150\n\nIBM quote = 150\nIBM bad\n");
  load = LoadAlertRules(files, path);
  EXPECT_TRUE(load.badRules);
  EXPECT_TRUE(load.rules.empty());
  EXPECT_EQ(load.status.message(), path + " line 3: \"=\" is no operator: <, <=, > or >=");

  // 100 MB: refused after reading the first 4 MB, not held whole.
  WriteFile(path, "IBM quote > 150\n");
  // Growing the file fills it with zero bytes after the one good rule, which makes a large file
  // without writing 100 MB from the test.
  std::filesystem::resize_file(path, 100u << 20);
  load = LoadAlertRules(files, path);
  EXPECT_TRUE(load.badRules);
  // rfind with position 0 looks only at the start, so this asks whether the message begins with
  // the path and the limit.
  EXPECT_EQ(load.status.message().rfind(path + " is larger than 4 MB", 0), 0u)
      << load.status.message();
}

// badRules is kept for mistakes in the text of the rules. A caller can tell three failures apart:
// no file, a file that cannot be read, and a file with a bad rule. A missing file can then be
// passed over in silence while the others are reported.
TEST(AlertRulesTest, AMissingOrUnreadableFileIsNoMistakeInARule) {
  ScopedTempDir dir;
  FileSystem& files = test::RealFiles();
  AlertRulesLoad missing = LoadAlertRules(files, dir.file("alerts.txt"));
  EXPECT_TRUE(missing.status.isNotFound());
  EXPECT_FALSE(missing.badRules);
  // A folder exists under that name but cannot be read as a file, so this is a failure that must
  // not pass for a missing file.
  std::filesystem::create_directory(dir.file("folder"));
  AlertRulesLoad folder = LoadAlertRules(files, dir.file("folder"));
  EXPECT_FALSE(folder.status.ok());
  EXPECT_FALSE(folder.status.isNotFound());
  EXPECT_FALSE(folder.badRules);
  EXPECT_NE(folder.status.message().find(dir.file("folder")), std::string::npos);
}

// An empty setting means alerts.txt. A relative path is taken from the workspace folder, not from
// the folder the process happens to run in, and an absolute path is used as it stands.
TEST(AlertRulesTest, TheFileIsInTheWorkingFolderUnlessTheSettingsNameAnother) {
  const Workspace workspace = MakeWorkspace("/w");
  Settings settings;
  EXPECT_EQ(AlertRulesPath(settings, workspace), "/w/alerts.txt");
  settings.alertsFile = "rules/mine.txt";
  EXPECT_EQ(AlertRulesPath(settings, workspace), "/w/rules/mine.txt");
  settings.alertsFile = "/etc/pellwick-alerts";
  EXPECT_EQ(AlertRulesPath(settings, workspace), "/etc/pellwick-alerts");
}

// Each operator is tried just below, at and just above the number, so a mix-up of < and <= shows
// in the middle column and a swapped direction in the outer two.
TEST(AlertRulesTest, EveryOperatorHoldsOnItsSideOfTheNumberOnly) {
  struct OpCase {
    AlertOp op;
    bool below, at, above;
  } cases[] = {
      {AlertOp::kLess, true, false, false},
      {AlertOp::kLessOrEqual, true, true, false},
      {AlertOp::kGreater, false, false, true},
      {AlertOp::kGreaterOrEqual, false, true, true},
  };
  for (const OpCase& c : cases) {
    // Quarters have an exact binary form, so 149.75, 150 and 150.25 compare without any rounding.
    EXPECT_EQ(AlertHolds(c.op, 149.75, 150), c.below) << AlertOpText(c.op);
    EXPECT_EQ(AlertHolds(c.op, 150, 150), c.at) << AlertOpText(c.op);
    EXPECT_EQ(AlertHolds(c.op, 150.25, 150), c.above) << AlertOpText(c.op);
  }
}

}  // namespace
}  // namespace pw
