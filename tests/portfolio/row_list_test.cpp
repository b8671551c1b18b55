/*
 * Exercises the list of rows in a portfolio: entries in sorted order and one total row at the end,
 * all plain strings of fixed width. AddEntryRow, UpdateTotal and DeleteEntries change the list in
 * place and leave a total that fits the entries still there. The total row begins with zz, so
 * several cases make sure that entries with such tickers are not mistaken for it.
 */
#include "portfolio/row_list.h"

#include <gtest/gtest.h>

#include "portfolio/entry_row.h"

namespace pw {
namespace {

using Rows = std::vector<std::string>;

// An entry row worth value, valued or not.
std::string Entry(const std::string& ticker, int pieces, const std::string& quote) {
  EntryRow r = MakeEntryRow({ticker, "01.02.1998", std::to_string(pieces), quote});
  // ASSERT macros work only in functions returning void, so a bad row is reported here and still
  // returned.
  EXPECT_TRUE(r.status.ok()) << r.status.message();
  return r.row;
}

TEST(RowList, TotalRowSumsTheOtherRowsAndSortsLast) {
  Rows rows;
  UpdateTotal(rows);
  EXPECT_EQ(rows, Rows{TotalRow(0)});  // a new portfolio
  // The value is right-aligned in nine characters: 2 + 54 + 9 = 65.
  EXPECT_EQ(rows[0], "zz" + std::string(54, ' ') + "     0,00");

  AddEntryRow(rows, Entry("ibm", 10, "100"));    // 1000,00
  AddEntryRow(rows, Entry("ABC", 100, "12,5"));  // 1250,00
  AddEntryRow(rows, Entry("zeta", 1, "0,5"));    // a lowercase z, still an entry: 0,50
  AddEntryRow(rows, Entry("\xC4pfel", 2, "1"));  // beyond ASCII, beside A, before the total
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].substr(0, 3), "ABC");
  EXPECT_EQ(rows[1].substr(0, 5), "\xC4pfel");
  EXPECT_EQ(rows[2].substr(0, 3), "ibm");
  EXPECT_EQ(rows[3].substr(0, 4), "zeta");
  // 1250 + 2 + 1000 + 0,50 = 2252,50.
  EXPECT_EQ(rows[4], TotalRow(2252.5));
  EXPECT_TRUE(IsTotalRow(rows[4]));
  EXPECT_EQ(rows[4].size(), 65u);

  // A file's old total row, wherever it stands, is replaced.
  Rows stored = {TotalRow(99), Entry("X", 1, "2")};
  UpdateTotal(stored);
  EXPECT_EQ(stored, (Rows{Entry("X", 1, "2"), TotalRow(2)}));
}

TEST(RowList, OnlyTheTotalRowIsATotalRow) {
  // The letters alone cannot decide, because an entry with the ticker zz begins with them too. A
  // bare zz and the upper-case form do count as totals.
  struct Case {
    std::string row;
    bool total;
  } cases[] = {
      {TotalRow(1325), true},
      {TotalRow(-3.5), true},
      {"ZZ" + std::string(54, ' ') + "      1,00", true},
      {"zz", true},
      {Entry("zz", 1, "1"), false},
      {Entry("ZZTOP", 1, "1"), false},
      {"z row", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTotalRow(c.row), c.total) << c.row;
}

TEST(RowList, DeleteTakesTheSelectedTextsAndPassesOverTheRowThatMovesUp) {
  const std::string a = Entry("AAA", 1, "1"), b = Entry("BBB", 2, "1");
  const std::string zed = Entry("zed", 4, "1");
  // Rows are matched by their text and not by their index. In {a, a, a, b} with row 0 selected,
  // the first a goes, the second moves up into its place and is passed over, and the third goes as
  // well, so one a stays. Repeated or impossible indices do no harm.
  struct Case {
    const char* what;
    Rows rows;  // without the total row, which is added
    std::vector<int> selected;
    Rows left;
    int surplus;
  } cases[] = {
      {"two identical, one selected: one stays", {a, a, b}, {1}, {a, b}, 0},
      {"three identical, one selected: two go", {a, a, a, b}, {0}, {a, b}, 0},
      {"both identical selected: both go", {a, a}, {0, 1}, {}, 0},
      {"the total row is not deleted", {a, b}, {0, 2}, {b}, 0},
      {"an entry beginning with z can go", {a, zed}, {1}, {a}, 0},
      {"nothing selected", {a}, {}, {a}, 0},
      {"indices outside the list", {a}, {-1, 5, 0, 0}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rows rows = c.rows, left = c.left;
    UpdateTotal(rows);
    UpdateTotal(left);
    EntryDeletion d = DeleteEntries(rows, c.selected);
    EXPECT_EQ(rows, left);
    EXPECT_EQ(d.surplus, c.surplus);
  }
}

TEST(RowList, DeleteWorksOnTheFirstHundredSelectedRows) {
  Rows rows;
  std::vector<int> all;
  for (int i = 0; i < 103; ++i) {
    char ticker[8];
    // Three digits keep the order of the texts the same as that of the numbers, which the checks
    // on T099 and T100 rely on.
    std::snprintf(ticker, sizeof ticker, "T%03d", i);
    rows.push_back(Entry(ticker, 1, "1"));
    all.push_back(i);
  }
  UpdateTotal(rows);
  all.push_back(103);  // the total row counts too
  EntryDeletion d = DeleteEntries(rows, all);
  // 104 rows are selected, 103 entries and the total row. The first 100 are deleted and the other
  // 4 reported as surplus, so T100 to T102 stay, worth 1 each.
  EXPECT_EQ(d.surplus, 4);
  ASSERT_EQ(d.removed.size(), 100u);
  EXPECT_EQ(d.removed.back(), 99);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].substr(0, 4), "T100");
  EXPECT_EQ(rows[3], TotalRow(3));
}

}  // namespace
}  // namespace pw
