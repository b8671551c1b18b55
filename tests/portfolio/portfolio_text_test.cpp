/*
 * Pins the plaintext form of a portfolio: personal data between HEADER_START and HEADER_END, then
 * the rows, then a line of 27 blanks, with CR CR LF after each line. PortfolioPlaintext writes
 * that form, and ReadPortfolioText takes it apart again and values the rows from a quotes table on
 * the way. The reader accepts more than the writer produces, such as bare LF ends or header words
 * inside other lines, and the cases fix what becomes of those.
 */
#include "portfolio/portfolio_text.h"

#include <gtest/gtest.h>

#include "quote_fixture.h"

namespace pw {
namespace {

using test::Quote;

using Lines = std::vector<std::string>;

// Without a quote, question marks fill the quote and change columns, and the value falls back to
// the buying price: 100 x 12,5 = 1250,00.
const std::string kRow = "ABC       01.02.1998  100     12,500    ?       ??        1250,00";
const std::string kValued = "ABC       01.02.1998  100     12,500    13,250  +6,00     1325,00";
// 2 + 56 + 7 characters make 65, the width of the entry rows above.
const std::string kTotal = "zz" + std::string(56, ' ') + "1250,00";

TEST(PortfolioText, WritesEveryLineWithCrCrLfAndTheClosingBlanks) {
  EXPECT_EQ(PortfolioPlaintext("Name:  Jo\r\n\r\n  Street 1\r\n", {kRow, kTotal}),
            "HEADER_START\r\r\n"
            "Name:  Jo\r\r\n"
            "  Street 1\r\r\n"
            "HEADER_END\r\r\n" +
                kRow + "\r\r\n" + kTotal + "\r\r\n" + std::string(27, ' ') + "\r\r\n");
  EXPECT_EQ(PortfolioPlaintext("", {}),
            "HEADER_START\r\r\nHEADER_END\r\r\n" + std::string(27, ' ') + "\r\r\n");
}

TEST(PortfolioText, PersonalDataLinesEndAtCrOrLfAndEmptyOnesVanish) {
  // CR and LF each end a line, so CR LF leaves an empty line between its two characters; dropping
  // empty lines hides it. A line of one blank is not empty and stays.
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\n\r\nb", {"a", "b"}},
      {"a\nb", {"a", "b"}},  // the line ends of a Qt text field
      {"a\rb\r", {"a", "b"}},
      {" \r\n  x  \r\n", {" ", "  x  "}},  // blanks are kept as typed
  };
  for (const Case& c : cases) EXPECT_EQ(PersonalDataLines(c.text), c.lines) << c.text;
}

TEST(PortfolioText, TheFirstLineTellsWhetherThePasswordWasRight) {
  struct Case {
    std::string text;
    bool header;
  } cases[] = {
      {"HEADER_START\r\r\n", true},
      {"xxHEADER_STARTyy\r\r\nmore", true},
      {"HEADER_START", true},
      {"", false},
      {"\r\r\nHEADER_START\r\r\n", false},  // only the first line counts
      {"header_start\r\r\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasPortfolioHeader(c.text), c.header) << c.text;
}

TEST(PortfolioText, ReaderFollowsTheHeaderStateLineByLine) {
  const std::vector<QuoteRecord> table = {Quote("ABC", 13.25)};
  auto plain = [](const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\r\n";
    return text;
  };
  // The header words count anywhere in a line. "my HEADER_END here" ends the personal data and is
  // itself lost, and the real HEADER_END after it becomes a row. A row containing HEADER_START is
  // kept, but the lines after it are personal data until the next HEADER_END.
  struct Case {
    const char* what;
    std::string text;
    // Empty lines inside the personal data are kept on reading, although the writer leaves them
    // out.
    std::string personal;
    // Rows that are empty or begin with a blank are dropped, which also disposes of the closing
    // line of 27 blanks.
    Lines rows;
  } cases[] = {
      {"the written form",
       plain({"HEADER_START", "Name: Jo", "HEADER_END", kRow, kTotal, std::string(27, ' ')}),
       "Name: Jo\r\n", Lines{kValued, kTotal}},
      {"empty and blank-first lines dropped",
       plain({"HEADER_START", "", " indented", "HEADER_END", "", " " + kRow, kRow}),
       "\r\n indented\r\n", Lines{kValued}},
      {"z rows are never valued", plain({"HEADER_START", "HEADER_END", "zABC x", "z" + kRow}), "",
       Lines{"zABC x", "z" + kRow}},
      {"HEADER_END inside the personal data",
       plain({"HEADER_START", "line 1", "my HEADER_END here", "line 3", "HEADER_END", kRow}),
       "line 1\r\n", Lines{"line 3", "HEADER_END", kValued}},
      {"HEADER_START inside a row",
       plain({"HEADER_START", "HEADER_END", "HEADER_START row", kRow, "HEADER_END", kRow}),
       kRow + "\r\n", Lines{"HEADER_START row", kValued}},
      {"lines before the header are ignored", plain({"junk", "HEADER_START", "HEADER_END", kRow}),
       "", Lines{kValued}},
      {"LF-only lines and a last line without an end", "HEADER_START\nme\nHEADER_END\n" + kRow,
       "me\r\n", Lines{kValued}},
      {"no header end: all personal data", plain({"HEADER_START", "a", kRow}),
       "a\r\n" + kRow + "\r\n", Lines{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PortfolioContent content = ReadPortfolioText(c.text, table);
    EXPECT_EQ(content.personalData, c.personal);
    EXPECT_EQ(content.rows, c.rows);
  }
}

TEST(PortfolioText, WrittenPortfolioReadsBackTheSame) {
  const std::string personal = "Name: Jo\r\n  Street 1\r\n";
  const Lines rows = {kValued, kTotal};
  // With an empty quotes table nothing is valued anew, so kValued must come back with the figures
  // it was stored with.
  PortfolioContent back = ReadPortfolioText(PortfolioPlaintext(personal, rows), {});
  EXPECT_EQ(back.personalData, personal);
  EXPECT_EQ(back.rows, rows);
  EXPECT_EQ(DefaultPersonalData("dep.txt"), "Name:         dep.txt\r\n");
}

TEST(PortfolioText, TheDefaultPersonalDataNamesTheFileInWindows1252WhereItCan) {
  // The path is a file name, UTF-8; the personal data Windows-1252.
  EXPECT_EQ(DefaultPersonalData("/w/M\xC3\xBCller.dep"), "Name:         /w/M\xFCller.dep\r\n");
  // These Cyrillic letters do not exist in Windows-1252, so the whole name is left out, the plain
  // ".dep" included.
  EXPECT_EQ(DefaultPersonalData("\xD0\x94\xD0\xB5\xD0\xBF\xD0\xBE.dep"), "Name:         \r\n");
}

}  // namespace
}  // namespace pw
