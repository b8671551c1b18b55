/*
 * Checks portfolio rows from typed fields to valued text, and the reading of prices they rest on.
 * MakeEntryRow turns four fields into a fixed-column row with question marks in place of the
 * current quote and the change, or into a stop message. ValueEntry looks up the row's ticker in a
 * quotes table and fills those columns, and UpdateTotal puts the sum in a closing row. Since
 * columns matter, blanks are typed as visible dots here: Blanks turns them into real blanks for
 * the code, and Dots turns results back for comparison.
 */
#include "portfolio/entry_row.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "portfolio/portfolio_texts.h"
#include "portfolio/row_list.h"
#include "quote_fixture.h"

namespace pw {
namespace {

using test::Quote;

// · stands for a blank, so that the columns can be counted.
std::string Dots(const std::string& text) {
  // The dot is two bytes in UTF-8, so the result is for comparing and display; its size is not the
  // row's column count.
  std::string out;
  for (char c : text) out += c == ' ' ? std::string("\xC2\xB7") : std::string(1, c);
  return out;
}
std::string Blanks(std::string text) {
  std::string out;
  // For a dot, i moves on by two, once in the body and once in the loop header. At the last byte
  // compare sees a single character, which can't match.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\xC2\xB7") == 0) {  // the · as typed in this file
      out += ' ';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

const std::string kUnvalued =
    Blanks("ABC·······01.02.1998··100·····12,500····?·······??········1250,00");
// The change is taken against the buy quote: (13,25 - 12,5) / 12,5 = 6 %, and the value is 100 x
// 13,25 = 1325.
const std::string kValued =
    Blanks("ABC·······01.02.1998··100·····12,500····13,250··+6,00·····1325,00");
const std::string kTotal =
    Blanks("zz························································1325,00");

// Keeps two outcomes apart: "none" means ParsePrice refused the text, while "0" is a price it
// returned, as for an empty text in mode 1.
std::string Price(std::string_view text, int mode) {
  std::optional<double> p = ParsePrice(text, mode);
  if (!p) return "none";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", *p);
  return buffer;
}

TEST(PortfolioRows, WorkedExampleAndPriceExamples) {
  // The list starts with no total row, so rows.back() below is the row UpdateTotal added; with one
  // entry the sum equals that entry's value.
  std::vector<std::string> rows = {kValued};
  UpdateTotal(rows);
  struct Case {
    const char* what;
    std::string actual;
    std::string expected;
  } cases[] = {
      {"unvalued row", MakeEntryRow({"ABC", "01.02.1998", "100", "12,5"}).row, kUnvalued},
      {"valued row", ValueEntry(kUnvalued, {Quote("ABC", 13.25)}), kValued},
      {"total row", rows.back(), kTotal},
      {"12 1/2", Price("12 1/2", 1), "12.5"},
      {"12 1/2 and blanks", Price("12 1/2    ", 1), "12.5"},
      {"12.375", Price("12.375", 1), "12.375"},
      {"1/2", Price("1/2", 1), "0.5"},
      {"+1/4", Price("+1/4", 1), "0.25"},
      {"-1 1/4", Price("-1 1/4", 1), "-1.25"},
      {"-1/4", Price("-1/4", 1), "-0.25"},
      {"decimal and blanks", Price("12.5      ", 1), "12.5"},
      {"whole and white space", Price("12 \r\f\v", 1), "12"},
      {"no number", Price("", 1), "0"},
      {"zero denominator", Price("12 1/0", 1), "none"},
      {"empty denominator", Price("12 1/", 1), "none"},
      {"text after a blank", Price("12 abc", 1), "none"},
      {"N/A", Price("N/A", 1), "none"},
      {"mode 2", Price("+2.04", 2), "2.04"},
      {"mode 2 reads no fraction", Price("1/2", 2), "1"},
      {"mode 2 overflow", Price("1e999", 2), "none"},
      {"other mode", Price("12", 3), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Dots(c.actual), Dots(c.expected)) << c.what;
  // Both rows are 65 bytes long, which keeps the total's value column under that of the entries.
  EXPECT_EQ(kUnvalued.size(), 65u);
  EXPECT_EQ(kTotal.size(), 65u);
}

TEST(PortfolioRows, PadFieldLeavesOneColumnForTheNextText) {
  // One column of the width is kept back, so 3 letters in width 11 get 11 - 1 - 3 = 7 blanks. A
  // text that fills or exceeds its width gets none, nor does a zero or negative width.
  struct Case {
    std::string text;
    int width;
    std::size_t blanks;
  } cases[] = {
      {"ABC", 11, 7},         {"", 9, 8},  {"1234567890", 11, 0},
      {"12345678901", 11, 0}, {"x", 0, 0}, {"x", -5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PadField(c.text, c.width), std::string(c.blanks, ' ')) << c.text << " " << c.width;
}

TEST(PortfolioRows, EntryDialogChecksAndBuildsTheUnvaluedRow) {
  // Pieces keep the typed text in the row, even 100x, while the quote is rewritten with three
  // decimals. The value comes from the numbers as read, so 1.234,5 counts as 1.234 and gives 100 x
  // 1.234 = 123,40.
  struct Case {
    const char* what;
    EntryFields fields;
    std::string row;  // · for blanks; or the stop message
  } cases[] = {
      {"decimal point", {"ABC", "01.02.1998", "100", "12.5"}, kUnvalued},
      {"thousands point and comma",
       {"ABC", "01.02.1998", "100", "1.234,5"},
       "ABC·······01.02.1998··100·····1,234·····?·······??·········123,40"},
      {"pieces as typed",
       {"ABC", "01.02.1998", "100x", "12,5"},
       "ABC·······01.02.1998··100x····12,500····?·······??········1250,00"},
      {"long ticker runs into the date",
       {"ABCDEFGHIJ", "01.02.1998", "1", "2"},
       "ABCDEFGHIJ01.02.1998··1·······2,000·····?·······??···········2,00"},
      {"empty date",
       {"ABC", "", "1", "2"},
       "ABC···················1·······2,000·····?·······??···········2,00"},
      // 1.005 is a little below it in binary, so "%.2f" gives 1.00.
      {"rounded as %.2f rounds",
       {"ABC", "d", "1", "1,005"},
       "ABC·······d···········1·······1,005·····?·······??···········1,00"},
      {"product rounded",
       {"ABC", "d", "3", "0,335"},
       "ABC·······d···········3·······0,335·····?·······??···········1,01"},
      // Buy quotes are read as the quotes table's prices are, fractions
      // included.
      {"a fraction",
       {"ABC", "d", "100", "21 1/4"},
       "ABC·······d···········100·····21,250····?·······??········2125,00"},
      {"a fraction alone",
       {"ABC", "d", "100", "1/2"},
       "ABC·······d···········100·····0,500·····?·······??··········50,00"},
      {"blanks around a fraction",
       {"ABC", "d", "100", " 21\t1/4  "},
       "ABC·······d···········100·····21,250····?·······??········2125,00"},
      {"a fraction with a zero denominator", {"ABC", "d", "100", "21 1/0"}, kNumberInputInvalid},
      {"text after the number", {"ABC", "d", "100", "21 EUR"}, kNumberInputInvalid},
      {"a negative fraction", {"ABC", "d", "100", "-1 1/4"}, kNumberInputInvalid},
      {"empty ticker", {"", "01.02.1998", "x", "x"}, kInvalidTicker},
      {"ticker starting with a blank", {" ABC", "d", "1", "1"}, kInvalidTicker},
      {"no pieces", {"ABC", "d", "0", "1"}, kNumberInputInvalid},
      {"negative pieces", {"ABC", "d", "-5", "1"}, kNumberInputInvalid},
      {"pieces not a number", {"ABC", "d", "x100", "1"}, kNumberInputInvalid},
      {"quote 0", {"ABC", "d", "1", "0"}, kNumberInputInvalid},
      {"quote not a number", {"ABC", "d", "1", "abc"}, kNumberInputInvalid},
      {"value beyond any number", {"ABC", "d", "1000", "1e308"}, kNumberInputInvalid},
      // The count is an int wherever it is read back; a larger one would be
      // stored as typed and valued as 2147483647.
      {"most pieces",
       {"ABC", "d", "2147483647", "1"},
       "ABC·······d···········21474836471,000·····?·······??·······2147483647,00"},
      {"leading zeros",
       {"ABC", "d", "000000000000001", "2"},
       "ABC·······d···········0000000000000012,000·····?·······??···········2,00"},
      {"one piece too many", {"ABC", "d", "2147483648", "1"}, kTooManyPieces},
      {"pieces beyond the arithmetic", {"ABC", "d", "99999999999", "1"}, kTooManyPieces},
      {"a huge negative count", {"ABC", "d", "-99999999999", "1"}, kNumberInputInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryRow r = MakeEntryRow(c.fields);
    // A refused entry has its message compared in place of a row. The expected messages go through
    // Blanks too, which leaves text without dots unchanged.
    EXPECT_EQ(Dots(r.status.ok() ? r.row : r.status.message()), Dots(Blanks(c.row)));
  }
}

TEST(PortfolioRows, ValueEntryTakesTheLastExactMatch) {
  // ABC appears twice and the later 13.25 has to win over 10, while abc with 99 has to be passed
  // over. NOQ has a record but no quote.
  const std::vector<QuoteRecord> table = {Quote("ABC", 10), Quote("abc", 99), Quote("ABC", 13.25),
                                          Quote("NOQ", std::nullopt), Quote("ZERO", 2)};
  struct Case {
    const char* what;
    std::string row, expected;
  } cases[] = {
      {"later row counts", kUnvalued, kValued},
      {"valued again", Blanks("ABC·······01.02.1998··100·····12,500····99,000··+692,00···9900,00"),
       kValued},
      {"case-sensitive",
       Blanks("Abc·······d············1·······2,000·····?·······??···········2,00"),
       Blanks("Abc·······d············1·······2,000·····?·······??···········2,00")},
      {"not in the table",
       Blanks("XYZ·······d············1·······2,000·····?·······??···········2,00"),
       Blanks("XYZ·······d············1·······2,000·····?·······??···········2,00")},
      {"quote with no value",
       Blanks("NOQ·······d············1·······2,000·····?·······??···········2,00"),
       Blanks("NOQ·······d············1·······2,000·····?·······??···········2,00")},
      {"buy quote 0", Blanks("ZERO······d············10······0,000·····?·······??···········0,00"),
       Blanks("ZERO······d···········10······0,000·····2,000···??··········20,00")},
      {"loss and no change",
       Blanks("ABC·······d············2·······13,250····?·······??··········26,50"),
       Blanks("ABC·······d···········2·······13,250····13,250··0,00········26,50")},
      {"a loss", Blanks("ZERO······d············1·······4,000·····?·······??···········4,00"),
       Blanks("ZERO······d···········1·······4,000·····2,000···-50,00·······2,00")},
      // Stored by an older copy that took any count (which runs into the
      // buy quote): not valued as a smaller count.
      {"pieces beyond the arithmetic",
       Blanks("ABC·······d···········999999999991,000·····?·······??·······2147483647,00"),
       Blanks("ABC·······d···········999999999991,000·····?·······??·······2147483647,00")},
  };
  for (const Case& c : cases) EXPECT_EQ(Dots(ValueEntry(c.row, table)), Dots(c.expected)) << c.what;
}

}  // namespace
}  // namespace pw
