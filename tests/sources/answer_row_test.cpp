// The quote row of a CSV or JSON answer: the classic row's layout, and the
// rules for each cell.
#include "sources/answer_row.h"

#include <gtest/gtest.h>

#include "sources/local_zone.h"
#include "sources/number_text.h"

namespace pw {
namespace {

using Kind = AnswerValue::Kind;

// all() passes the values by position, so its order must stay the one BuildAnswerRow reads. A
// member that a test leaves alone stands for a value the answer lacks.
struct Values {
  AnswerValue time, quote, change, percent, previous, volume;
  AnswerValues all() const { return {time, quote, change, percent, previous, volume}; }
};

AnswerValue Text(std::string t) {
  return {Kind::kText, std::move(t)};
}
AnswerValue Number(std::string t) {
  return {Kind::kNumber, std::move(t)};
}

// The six cells at the columns 0, 8, 17, 28, 38 and 47, each followed by
// the padding to its width and one blank.
std::string Row(const std::vector<std::string>& cells) {
  // A column is the sum of the widths before it plus one blank for each: 7 + 1 = 8, 8 + 8 + 1 =
  // 17, 17 + 10 + 1 = 28. There are six widths, so a caller may pass at most six cells.
  static constexpr std::size_t kWidths[] = {7, 8, 10, 9, 8, 12};
  std::string row;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    std::string cell = cells[k];
    // A longer cell is not cut; it moves the cells after it to the right, as the row under test
    // does.
    if (cell.size() < kWidths[k]) cell.resize(kWidths[k], ' ');
    row += cell + " ";
  }
  return row;
}

TEST(AnswerRowTest, CellsStandWhereTheClassicRowHasThem) {
  // The number is 16:01 UTC on 8 June 1998. Without a fixed zone the expected time would depend on
  // the machine.
  test::LocalZone zone("UTC0");
  Values v;
  v.time = Number("897321660");
  v.quote = Number("140.25");
  v.change = Number("-1.5");
  v.percent = Number("-1.0582011");
  v.volume = Number("3456789");
  const AnswerRow row = BuildAnswerRow("IBM", v.all());
  EXPECT_EQ(row.failure, "");
  EXPECT_EQ(row.row, Row({"IBM", "16:01", "140.25", "-1.5", "-1.06%", "3456789"}));
  // The widths add up to 54, and six blanks make 60: the last cell is padded as well.
  EXPECT_EQ(row.row.size(), 60u);
  EXPECT_EQ(row.row.find("16:01"), 8u);
  EXPECT_EQ(row.row.find("140.25"), 17u);
  EXPECT_EQ(row.row.find("-1.5 "), 28u);
  EXPECT_EQ(row.row.find("-1.06%"), 38u);
  EXPECT_EQ(row.row.find("3456789"), 47u);
}

TEST(AnswerRowTest, TheTimeOfANumberIsLocalTextStaysAsWritten) {
  Values v;
  v.quote = Text("1");
  v.time = Number("897321660");
  {
    test::LocalZone zone("EST5");
    // Five hours behind UTC, 16:01 becomes 11:01.
    EXPECT_EQ(BuildAnswerRow("T", v.all()).row, Row({"T", "11:01", "1", "", "", ""}));
    EXPECT_EQ(BuildAnswerRow("T", v.all()).date, "1998-06-08");
    // Unix seconds tell the day too, in the local zone.
    v.time = Number("897357600");
    // This moment is 02:00 on 9 June in UTC but 21:00 on 8 June in the zone set here, so a day
    // taken from UTC would fail.
    EXPECT_EQ(BuildAnswerRow("T", v.all()).date, "1998-06-08");
    v.time = Number("897375600.5");
    // Five hours later it is 02:00 on 9 June in the local zone too; the half second does not
    // matter.
    EXPECT_EQ(BuildAnswerRow("T", v.all()).date, "1998-06-09");
  }
  v.time = Text("4:01PM");
  // A time given as text goes into its cell unchanged and tells no day, so the date stays empty.
  EXPECT_EQ(BuildAnswerRow("T", v.all()).row, Row({"T", "4:01PM", "1", "", "", ""}));
  EXPECT_EQ(BuildAnswerRow("T", v.all()).date, "");
  // A valid number, but far beyond the dates a calendar can hold: the date is left empty and the
  // quote does not suffer.
  v.time = Number("1e300");
  EXPECT_EQ(BuildAnswerRow("T", v.all()).date, "");
}

TEST(AnswerRowTest, TheTimeOfAFractionOfASecondIsItsWholeSecondBefore) {
  test::LocalZone zone("UTC0");
  struct Case {
    const char* seconds;
    const char* time;
  };
  // Seconds are rounded down, not toward zero, which differs before 1970: -0.5 becomes -1, or
  // 23:59:59 of the day before, and -60.5 becomes -61, or 23:58:59. Cutting off the fraction would
  // give 00:00 and 23:59 instead. An exponent is read as well: 1e3 is 16 minutes and 40 seconds.
  const Case kCases[] = {
      {"897321660", "16:01"},   {"897321659.999", "16:00"},
      {"897321660.5", "16:01"}, {"59.5", "00:00"},
      {"60", "00:01"},          {"-0.5", "23:59"},
      {"-60", "23:59"},         {"-60.5", "23:58"},
      {"1e3", "00:16"},
  };
  for (const Case& c : kCases) {
    Values v;
    v.quote = Text("1");
    v.time = Number(c.seconds);
    EXPECT_EQ(BuildAnswerRow("T", v.all()).row, Row({"T", c.time, "1", "", "", ""})) << c.seconds;
  }
}

// The percent of a computed change comes from the unrounded difference. For 10.00 after 9.995 the
// change 0.005 shows as +0.01, while the percent is 0.005 / 9.995 = +0.05%; the rounded change
// would give +0.10%. A previous close of 0 still gives a change but no percent, as there is
// nothing to divide by.
TEST(AnswerRowTest, ChangeAndPercentByTheRules) {
  struct Case {
    Values values;
    std::string change;
    std::string percent;
  };
  auto with = [](AnswerValue quote, AnswerValue change, AnswerValue percent, AnswerValue previous) {
    Values v;
    v.quote = std::move(quote);
    v.change = std::move(change);
    v.percent = std::move(percent);
    v.previous = std::move(previous);
    return v;
  };
  const AnswerValue none;
  // A percent that is a number is rounded to two places, halves away from zero, so -2.445 gives
  // -2.45%; one that rounds to zero takes a plus, as -0.004 does. Text that is no number passes
  // through. The change "-1/4" leaves the percent empty although the previous close is known, and
  // an empty change counts as missing.
  const Case cases[] = {
      // As written, "+" before a positive change without a sign.
      {with(Number("10"), Number("0.25"), Number("2.5"), none), "+0.25", "+2.50%"},
      {with(Number("10"), Text("+0.25"), Text("2.456%"), none), "+0.25", "+2.46%"},
      {with(Number("10"), Text("0"), Text("-0.004"), none), "0", "+0.00%"},
      {with(Number("10"), Text("unch"), Text("n/a"), none), "unch", "n/a"},
      {with(Number("10"), Text("-1/4"), none, Number("10.25")), "-1/4", ""},
      {with(Number("10"), Number("-0.25"), Number("-2.445"), none), "-0.25", "-2.45%"},
      // From the previous close: the quote's decimals, at least two.
      {with(Number("140.25"), none, none, Number("141.75")), "-1.50", "-1.06%"},
      {with(Number("12.3456"), none, none, Number("12")), "+0.3456", "+2.88%"},
      {with(Number("12"), Text(""), none, Number("12")), "+0.00", "+0.00%"},
      {with(Number("10.00"), none, none, Number("9.995")), "+0.01", "+0.05%"},
      {with(Number("1e2"), none, none, Number("99.5")), "+0.50", "+0.50%"},
      {with(Number("5"), none, none, Number("0")), "+5.00", ""},
      {with(Number("5"), none, none, Text("closed")), "", ""},
      {with(Number("0.1"), none, none, Number("0.3")), "-0.20", "-66.67%"},
  };
  for (const Case& c : cases) {
    const AnswerRow row = BuildAnswerRow("T", c.values.all());
    ASSERT_EQ(row.failure, "");
    // The quote goes into its cell as written, so "1e2" is not turned into 100.
    EXPECT_EQ(row.row, Row({"T", "", c.values.quote.text, c.change, c.percent, ""}))
        << c.values.quote.text << " " << c.values.change.text << " " << c.values.previous.text;
  }
}

TEST(AnswerRowTest, AQuoteThatIsNoNumberFailsTheAnswer) {
  // A value that is missing, empty or of another kind is reported as no quote; other text must be
  // a finite decimal number. The quote is stricter than the change here: a fraction such as "12
  // 1/2" is refused.
  const std::pair<AnswerValue, std::string> cases[] = {
      {AnswerValue{}, "no quote"},
      {Text(""), "no quote"},
      {AnswerValue{Kind::kOther, ""}, "no quote"},
      {Text("NaN"), "the quote \"NaN\" is not a number"},
      {Number("1e999"), "the quote \"1e999\" is not a number"},
      {Text("inf"), "the quote \"inf\" is not a number"},
      {Text("0x1A"), "the quote \"0x1A\" is not a number"},
      {Text("12 1/2"), "the quote \"12 1/2\" is not a number"},
  };
  for (const auto& [quote, failure] : cases) {
    Values v;
    v.quote = quote;
    const AnswerRow row = BuildAnswerRow("T", v.all());
    EXPECT_EQ(row.failure, failure) << quote.text;
    // A failure leaves no partial row behind.
    EXPECT_EQ(row.row, "");
  }
}

TEST(AnswerRowTest, CellsAreWindows1252OnOneLineAndLongOnesPushTheRest) {
  Values v;
  v.quote = Text("1.5");
  // The carriage return and the line feed become a blank each, the euro sign becomes byte 0x80,
  // and the character that Windows-1252 lacks becomes "?". That makes 13 bytes in a column of 8,
  // so the quote starts at 22 instead of 17.
  v.time = Text("16:01\r\nET \xE2\x82\xAC \xE4\xB8\xAD");
  v.volume = Text("1234567890123456");
  EXPECT_EQ(BuildAnswerRow("T", v.all()).row,
            "T       16:01  ET \x80 ? 1.5                           1234567890123456 ");
}

TEST(NumberTextTest, NumbersAsAnswersWriteThem) {
  // Blanks around a number are allowed, blanks inside it are not, and a digit may be missing on
  // one side of the point. 1e309 is refused because it overflows a double.
  for (const char* yes : {"1", "-1.5", "+0.25", ".5", "5.", "1e2", "1.5E-3", " 12.50 "})
    EXPECT_TRUE(IsNumberText(yes)) << yes;
  for (const char* no :
       {"", "-", ".", "1e", "1e+", "abc", "1,5", "nan", "inf", "0x10", "1e309", "1 2", "--1"})
    EXPECT_FALSE(IsNumberText(no)) << no;
  EXPECT_EQ(DecimalsOf("12.3456"), 4);
  // The exponent shifts the count: 1.5e1 is 15 and has no decimals, 15e-3 is 0.015 and has three.
  EXPECT_EQ(DecimalsOf("1.5e1"), 0);
  EXPECT_EQ(DecimalsOf("15e-3"), 3);
  // Past 18 digits the sums are a long double's: near, signed, no crash.
  EXPECT_TRUE(SignedDifference("1e30", "1", 2).starts_with("+10000000000000000000"));
  // Just the leading digits are compared, since the precision of a long double differs between
  // platforms.
  EXPECT_TRUE(SignedDifference("-1e300", "1", 2).starts_with("-1000000000000000"));
  EXPECT_EQ(SignedPercent("-0.005"), "-0.01%");
  EXPECT_EQ(SignedRatioPercent("1", "3"), "+33.33%");
  EXPECT_EQ(SignedRatioPercent("-2", "3"), "-66.67%");
}

}  // namespace
}  // namespace pw
