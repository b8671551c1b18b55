/*
 * Checks the two steps of deleting tickers from a list: gathering the selected texts up to a
 * limit, then finding the rows those texts remove. Row numbers refer to the list before any
 * removal. A plain erase loop serves as the reference, and random lists must give the same result
 * through both.
 */
#include "app/ticker_removal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace pw {
namespace {

TEST(CollectTickersForDelete, LeavesOutEmptyLinesAndCountsTheSurplus) {
  std::vector<std::string> selected = {"", "IBM", ""};
  TickerCollection c = CollectTickersForDelete(selected);
  EXPECT_EQ(c.texts, (std::vector<std::string>{"IBM"}));
  EXPECT_EQ(c.surplus, 0);

  selected.clear();
  // Gives T0 to T102 plus one empty line. T0 to T99 fill the limit of 100, and T100 to T102 are
  // the surplus of 3.
  for (int i = 0; i < 103; ++i) {
    selected.push_back("T" + std::to_string(i));
    if (i == 50) selected.push_back("");  // not counted towards the hundred
  }
  c = CollectTickersForDelete(selected);
  ASSERT_EQ(c.texts.size(), kTickerDeleteLimit);
  EXPECT_EQ(c.texts.front(), "T0");
  EXPECT_EQ(c.texts.back(), "T99");
  EXPECT_EQ(c.surplus, 3);
}

// With three equal lines, row 0 goes and the other two move up. The scan steps on to index 1,
// which is the former row 2, and removes it; the former row 1 now sits at index 0 and survives.
// Hence rows 0 and 2. Naming the text twice starts a second pass that finds the survivor.
TEST(TickerRowsToRemove, EqualLinesGoExceptTheOneThatMovedUp) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> texts;
    std::vector<int> rows;
  } cases[] = {
      {"single", {"IBM", "MSFT"}, {"MSFT"}, {1}},
      {"two equal in a row: only the first", {"A", "A", "B"}, {"A"}, {0}},
      {"three equal in a row: first and third", {"A", "A", "A"}, {"A"}, {0, 2}},
      {"same text twice catches the survivor", {"A", "A"}, {"A", "A"}, {0, 1}},
      {"case and blanks are compared", {"A", "a", "A "}, {"a"}, {1}},
      {"line after another removal is skipped", {"A", "B", "C"}, {"A", "B"}, {0, 1}},
      {"rows as numbered before", {"A", "B", "C", "D"}, {"D", "B"}, {1, 3}},
      {"nothing to remove", {"A"}, {"Z"}, {}},
      {"empty list", {}, {"A"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TickerRowsToRemove(c.lines, c.texts), c.rows);
  }
}

// Erase-and-step-on, the way the command reads.
std::vector<std::string> LiteralPasses(std::vector<std::string> lines,
                                       const std::vector<std::string>& texts) {
  // After an erase the next line takes index i, and the ++i passes over it. That skip is the
  // behaviour to be matched, so do not turn this into std::remove.
  for (const std::string& text : texts)
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == text) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  return lines;
}

TEST(TickerRowsToRemove, AgreesWithTheLiteralPassesOnRandomLists) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> lines;
    // Three letters over up to 29 lines make runs of equal lines frequent.
    for (int i = 0, n = static_cast<int>(rng() % 30); i < n; ++i)
      lines.push_back(std::string(1, static_cast<char>('A' + rng() % 3)));
    std::vector<std::string> texts;
    // Up to three texts, possibly repeated; "D" is never in the list and covers a text without a
    // match.
    for (int i = 0, m = static_cast<int>(rng() % 4); i < m; ++i)
      texts.push_back(std::string(1, static_cast<char>('A' + rng() % 4)));
    const std::vector<int> rows = TickerRowsToRemove(lines, texts);
    std::vector<std::string> kept;
    // Walks lines and rows together, which works only for ascending rows without duplicates. A row
    // out of order would leave its line in kept and fail the comparison.
    for (std::size_t k = 0, r = 0; k < lines.size(); ++k) {
      if (r < rows.size() && rows[r] == static_cast<int>(k))
        ++r;
      else
        kept.push_back(lines[k]);
    }
    EXPECT_EQ(kept, LiteralPasses(lines, texts));
  }
}

TEST(TickerRowsToRemove, HundredTextsOverTenThousandLines) {
  std::vector<std::string> lines;
  char buffer[16];
  for (int i = 0; i < 10000; ++i) {
    std::snprintf(buffer, sizeof buffer, "T%05d", i);
    lines.push_back(buffer);
  }
  std::vector<std::string> texts;
  // Every 97th line is picked, so the rows run from 0 to 9603 and no text occurs twice.
  for (int i = 0; i < 100; ++i) texts.push_back(lines[static_cast<std::size_t>(i * 97)]);
  const std::vector<int> rows = TickerRowsToRemove(lines, texts);
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows.front(), 0);
  EXPECT_EQ(rows.back(), 99 * 97);
}

}  // namespace
}  // namespace pw
