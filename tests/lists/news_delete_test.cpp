/*
 * Checks the parts behind deleting news without a window: which texts one run takes, which rows
 * and files a set of texts removes, and that file deletion stays inside the news folder.
 * CollectNewsTexts cuts the selection at 100, PlanNewsRemoval turns texts into rows and file
 * names, and EraseRows then closes up lines and records alike. The removal rule is tested twice,
 * with hand-written cases and against a plain reference loop on random lists.
 */
#include "lists/news_delete.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "app/row_removal.h"
#include "lists/article_path.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ScopedTempDir;
using test::WriteFile;

std::vector<std::string> Texts(int n) {
  std::vector<std::string> t;
  for (int i = 0; i < n; ++i) t.push_back("n" + std::to_string(i));
  return t;
}

TEST(CollectNewsTexts, TakesTheFirstHundredAndCountsTheRest) {
  // With 102 selected, 100 are taken and the surplus is 2; nothing selected gives zero for both.
  struct Case {
    int selected;
    std::size_t taken;
    int surplus;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {100, 100, 0}, {101, 100, 1}, {102, 100, 2}, {1000, 100, 900}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    const NewsCollection got = CollectNewsTexts(Texts(c.selected));
    ASSERT_EQ(got.texts.size(), c.taken);
    EXPECT_EQ(got.surplus, c.surplus);
    // The last text taken shows that the first ones are kept in order, "n99" for a full run.
    // back() must not be called on an empty vector, hence the condition.
    if (c.taken > 0) {
      EXPECT_EQ(got.texts.back(), "n" + std::to_string(c.taken - 1));
    }
  }
}

// What Delete News does to the entries: the plan, then the lines and the
// records closed up in step, as the Newslist does it.
template <std::size_t N>
NewsRemoval RemoveEntries(std::vector<std::string>& lines, std::array<NewsRecord, N>& table,
                          const std::vector<std::string>& texts) {
  // Both EraseRows calls need the number of rows before the removal, so it is kept here before
  // lines shrinks.
  const std::size_t before = lines.size();
  NewsRemoval removal = PlanNewsRemoval(lines, table, texts);
  EraseRows(std::span<std::string>(lines), before, removal.rows);
  // EraseRows works on a span and cannot shorten the vector; the freed places at its end are cut
  // off here. The table keeps its fixed size.
  lines.resize(before - removal.rows.size());
  EraseRows(std::span<NewsRecord>(table), before, removal.rows);
  return removal;
}

// Lines and records for RemoveEntries: record k holds file k.html.
struct NewsFixture {
  // The number in a file name is the original row, so the names left after a removal tell which
  // entries survived. There may be at most kNewsCapacity texts.
  explicit NewsFixture(std::vector<std::string> texts) : lines(std::move(texts)) {
    for (std::size_t k = 0; k < lines.size(); ++k)
      table[k] = NewsRecord{std::to_string(k) + ".html", lines[k]};
  }
  std::vector<std::string> fileNames(std::size_t n) const {
    std::vector<std::string> names;
    for (std::size_t k = 0; k < n; ++k) names.push_back(table[k].fileName);
    return names;
  }
  std::vector<std::string> lines;
  std::array<NewsRecord, kNewsCapacity> table;
};

TEST(NewsRemoval, RemovesEqualTextsButNotTheEntryThatMovedUp) {
  // A removal lets the next entry move up into the place just passed, so that entry is skipped for
  // the rest of the pass. In A A A B the first A goes, the second moves to row 0 unseen, and the
  // third, now at row 1, goes: rows 0 and 2. Another pass for the same text starts at the top
  // again and gets the survivor.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> texts;
    std::vector<std::string> linesAfter;
    std::vector<std::string> filesAfter;
    std::vector<int> rows;
    std::vector<std::string> removedFiles;
  } cases[] = {
      {"equal entry elsewhere goes too",
       {"A", "B", "A", "C"},
       {"A"},
       {"B", "C"},
       {"1.html", "3.html"},
       {0, 2},
       {"0.html", "2.html"}},
      {"directly following equal entry stays",
       {"A", "A", "B"},
       {"A"},
       {"A", "B"},
       {"1.html", "2.html"},
       {0},
       {"0.html"}},
      {"three in a row: first and third go",
       {"A", "A", "A", "B"},
       {"A"},
       {"A", "B"},
       {"1.html", "3.html"},
       {0, 2},
       {"0.html", "2.html"}},
      {"the next pass gets the survivor",
       {"A", "A", "B"},
       {"A", "A"},
       {"B"},
       {"2.html"},
       {0, 1},
       {"0.html", "1.html"}},
      {"entry after a removal of another text is skipped",
       {"A", "B", "C"},
       {"A", "B"},
       {"C"},
       {"2.html"},
       {0, 1},
       {"0.html", "1.html"}},
      {"case and blanks matter",
       {"a", "A ", "A"},
       {"A"},
       {"a", "A "},
       {"0.html", "1.html"},
       {2},
       {"2.html"}},
      {"rows are numbered as before",
       {"X", "A", "Y", "B"},
       {"B", "A"},
       {"X", "Y"},
       {"0.html", "2.html"},
       {1, 3},
       {"3.html", "1.html"}},
      {"text not in the list", {"A"}, {"Z"}, {"A"}, {"0.html"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewsFixture f(c.lines);
    const NewsRemoval got = RemoveEntries(f.lines, f.table, c.texts);
    EXPECT_EQ(f.lines, c.linesAfter);
    EXPECT_EQ(f.fileNames(c.linesAfter.size()), c.filesAfter);
    // Line and record must still belong together after both were closed up separately.
    for (std::size_t k = 0; k < f.lines.size(); ++k) EXPECT_EQ(f.table[k].text, f.lines[k]);
    // The records freed at the end are empty.
    for (std::size_t k = f.lines.size(); k < c.lines.size(); ++k) {
      EXPECT_EQ(f.table[k].fileName, "") << k;
      EXPECT_EQ(f.table[k].text, "") << k;
    }
    // The rows are in ascending order and numbered as before the removal, but the file names come
    // in the order of the passes. For texts B, A on X A Y B that is rows 1, 3 and files 3.html,
    // 1.html.
    EXPECT_EQ(got.rows, c.rows);
    EXPECT_EQ(got.fileNames, c.removedFiles);
  }
}

// The pass exactly as the command describes it: erase one entry, move the
// later records up, step on.
NewsRemoval LiteralPasses(std::vector<std::string>& lines, std::vector<NewsRecord>& table,
                          const std::vector<std::string>& texts) {
  NewsRemoval r;
  for (const std::string& text : texts) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] != text) continue;
      r.fileNames.push_back(table[i].fileName);
      // After the erase the loop still adds one to i, so the entry that moved up into row i is not
      // compared. This is the behaviour the plan has to reproduce.
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      for (std::size_t k = i; k + 1 < table.size(); ++k) table[k] = table[k + 1];
      // The move copies the last record down without clearing it, so the end has to be emptied by
      // hand.
      table.back() = NewsRecord{};
    }
  }
  return r;
}

TEST(NewsRemoval, AgreesWithTheLiteralPassesOnRandomLists) {
  // A fixed seed gives the same lists on each run, and the traced round number finds a failure
  // again.
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const int n = static_cast<int>(rng() % 40);
    std::vector<std::string> lines;
    // Four letters over up to 39 lines make equal texts and neighbours frequent, which is where
    // skipping matters.
    for (int i = 0; i < n; ++i) lines.push_back(std::string(1, static_cast<char>('A' + rng() % 4)));
    std::vector<std::string> texts;
    // Up to four texts from five letters: repeats give a second pass over the same text, and E
    // never occurs in the lines.
    for (int i = 0, m = static_cast<int>(rng() % 5); i < m; ++i)
      texts.push_back(std::string(1, static_cast<char>('A' + rng() % 5)));

    NewsFixture f(lines);
    std::vector<std::string> refLines = lines;
    // One record more than there are lines, so an empty one moves up from the end and the
    // comparison below can look just past the last line.
    std::vector<NewsRecord> refTable(f.table.begin(), f.table.begin() + n + 1);
    const NewsRemoval ref = LiteralPasses(refLines, refTable, texts);
    const NewsRemoval got = RemoveEntries(f.lines, f.table, texts);

    EXPECT_EQ(f.lines, refLines);
    for (int k = 0; k <= n; ++k)
      EXPECT_EQ(f.table[static_cast<std::size_t>(k)].fileName,
                refTable[static_cast<std::size_t>(k)].fileName)
          << k;
    EXPECT_EQ(got.fileNames, ref.fileNames);
    EXPECT_EQ(got.rows.size(), ref.fileNames.size());
  }
}

TEST(NewsRemoval, EntriesPastTheTableHaveEmptyRecords) {
  std::vector<std::string> lines = {"A", "B", "A"};
  // A table of one record for three lines. The A in row 2 has no record, so it is removed with an
  // empty file name, and closing up must not reach past the table although it is told of three
  // rows.
  std::array<NewsRecord, 1> table = {NewsRecord{"0.html", "A"}};
  const NewsRemoval got = RemoveEntries(lines, table, {"A"});
  EXPECT_EQ(lines, (std::vector<std::string>{"B"}));
  EXPECT_EQ(table[0].fileName, "");
  EXPECT_EQ(got.rows, (std::vector<int>{0, 2}));
  EXPECT_EQ(got.fileNames, (std::vector<std::string>{"0.html", ""}));
}

// A WorkDir with NewsDir and a sentinel beside it that no name may reach.
struct NewsFolder {
  NewsFolder() {
    ::mkdir(newsDir.c_str(), 0777);
    WriteFile(sentinel, "keep");
  }
  ScopedTempDir dir;
  // Built from dir, so it must be declared after it: members are initialised in the order of
  // declaration.
  std::string newsDir = dir.file("news") + "/";
  std::string sentinel = dir.file("sentinel.txt");
};

TEST(DeleteArticleFile, DeletesInsideNewsDirOnlyAndIgnoresMissingFiles) {
  NewsFolder f;
  WriteFile(f.newsDir + "news0.html", "x");
  // Besides the real file these are a missing one, a path to the folder above, an empty name that
  // would mean the folder itself, and "..".
  for (const char* name : {"news0.html", "news9.html", "../sentinel.txt", "", ".."})
    DeleteArticleFile(test::RealFiles(), f.newsDir, name);
  // An absolute path must not lead out of the folder either.
  DeleteArticleFile(test::RealFiles(), f.newsDir, f.sentinel);
  EXPECT_FALSE(test::FileExists(f.newsDir + "news0.html"));
  EXPECT_TRUE(test::FileExists(f.sentinel));
  EXPECT_TRUE(test::DirectoryExists(f.newsDir));
}

}  // namespace
}  // namespace pw
