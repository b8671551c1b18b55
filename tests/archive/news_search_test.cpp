/*
 * Runs searches against real article files in a temporary folder. SearchNews builds or mends the
 * index file there when it must, brings it in line with the Newslist entries if told that the list
 * stands, and returns the matches best first. The index stays on disk between calls, so within a
 * test the order of searches, file changes and removals is what is being tested; each Archive
 * starts with a folder of its own. Some tests open NewsIndex on the same folder to remove or put
 * articles without the list taking part.
 */
#include "archive/news_search.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <thread>

#include "archive/news_index.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ReadFile;
using test::WriteFile;

// 64 MiB, or 67108864 bytes, far above any page written here. The shift is done in 64 bits.
constexpr std::uint64_t kLimit = std::uint64_t{64} << 20;

// A news folder with articles and the Newslist's entries for them.
struct Archive {
  // newsDir is already set when this body runs, since member initializers come first. It ends in
  // "/", so file names are appended to it directly.
  Archive() { std::filesystem::create_directory(newsDir); }
  // The name comes from the number of entries: the first article is news0.html, the next
  // news1.html. After entries were taken out, a further add() could reuse a name still on disk.
  void add(const std::string& text, const std::string& body) {
    const std::string file = "news" + std::to_string(entries.size()) + ".html";
    WriteFile(newsDir + file, "<html><body><p>" + body + "</p></body></html>");
    entries.push_back({file, text});
  }
  // An empty ticker or day does not narrow the search. listStands says whether the entries may
  // correct the index: if true, articles missing from them are dropped from it; if false, the
  // index keeps what it has.
  NewsSearchResult search(std::vector<std::string> words, bool listStands = true,
                          const std::string& ticker = {}, const std::string& day = {}) {
    return SearchNews(test::RealFiles(), newsDir, entries, listStands,
                      {std::move(words), ticker, day}, kLimit);
  }
  // File names in the order of rank, so comparing them checks the ranking as well as the matches.
  std::vector<std::string> files(std::vector<std::string> words, bool listStands = true) {
    std::vector<std::string> names;
    for (const NewsRecord& m : search(std::move(words), listStands).matches)
      names.push_back(m.fileName);
    return names;
  }

  // Must stay declared before newsDir, whose initializer calls dir.file(): members are initialized
  // in the order of their declaration.
  test::ScopedTempDir dir;
  std::string newsDir = dir.file("news") + "/";
  std::vector<NewsRecord> entries;
};

// FTS5's bm25 with k1 = 1.2 and b = 0.75 over five articles of 14 words in
// all (average length 2.8); "merger" and "acme" stand in two each, so both
// have idf = ln((5 - 2 + 0.5) / (2 + 0.5)) = ln 1.4.
//   merger: news0 (twice in 3 words) 2 * 2.2 / (2 + 1.2 * (0.25 + 0.75 * 3 / 2.8)) = 1.348
//           news1 (once in 4 words)  2.2 / (1 + 1.2 * (0.25 + 0.75 * 4 / 2.8))    = 0.851
//   acme:   news2 (once in 2 words)  2.2 / (1 + 1.2 * (0.25 + 0.75 * 2 / 2.8))    = 1.132
//           news0 (once in 3 words)  2.2 / (1 + 1.2 * (0.25 + 0.75 * 3 / 2.8))    = 0.972
TEST(NewsSearch, RanksAsWorkedOutByHand) {
  Archive a;
  a.add("980608: ACME - Acme merger", "merger merger Acme");
  a.add("980608: GLBX - Talks", "Merger talks continue today");
  a.add("980609: ACME - Profit", "ACME profit");
  a.add("980609: OIL - Oil", "oil prices rise");
  a.add("980610: BANK - Bank", "bank earnings");
  EXPECT_EQ(a.files({"merger"}), (std::vector<std::string>{"news0.html", "news1.html"}));
  EXPECT_EQ(a.files({"acme"}), (std::vector<std::string>{"news2.html", "news0.html"}));
  // Every word must stand in the article.
  EXPECT_EQ(a.files({"MERGER", "acme"}), (std::vector<std::string>{"news0.html"}));
  EXPECT_EQ(a.files({"zebra"}), (std::vector<std::string>{}));
  const NewsSearchResult r = a.search({"merger"});
  ASSERT_EQ(r.matches.size(), 2u);
  // A match carries the entry's text from the Newslist, not words from the page.
  EXPECT_EQ(r.matches[0].text, "980608: ACME - Acme merger");
}

// The index keeps its words in several FTS5 tables, filled at once; its
// ranking must be FTS5's bm25() over one table that holds every article.
TEST(NewsSearch, RanksOverItsShardsAsOneTableWould) {
  Archive a;
  sqlite3* one = nullptr;
  // The yardstick: one table in memory that gets the same bodies, with FTS5 itself doing the
  // ranking. With content = '' it keeps only the index, which is all that MATCH and bm25() need.
  ASSERT_EQ(sqlite3_open(":memory:", &one), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(one,
                         "CREATE VIRTUAL TABLE t USING fts5(body, content = '', "
                         "tokenize = 'unicode61 remove_diacritics 2')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const char* vocabulary[] = {"acme", "merger", "oil", "bank", "profit", "talks", "rise", "fall"};
  // A fixed seed gives the same articles on every run. The standard fixes the output of mt19937,
  // and plain remainders avoid the distributions, whose results may differ between libraries.
  std::mt19937 rng(1998);
  for (int i = 0; i < 60; ++i) {
    std::string body;
    // From 1 to 12 words: bm25 weighs length, so articles of one length would not test the average
    // taken over all shards.
    for (std::size_t n = 1 + rng() % 12; n > 0; --n)
      body += std::string(body.empty() ? "" : " ") + vocabulary[rng() % std::size(vocabulary)];
    a.add("980608: T - " + std::to_string(i), body);
    // Row i + 1 holds news<i>.html; the expected names below take the one off again. The bodies
    // hold only plain words, so they need no escaping in the SQL.
    const std::string insert =
        "INSERT INTO t(rowid, body) VALUES(" + std::to_string(i + 1) + ", '" + body + "')";
    ASSERT_EQ(sqlite3_exec(one, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // A single word, several that must all occur, a phrase, a word in another case, and one that no
  // article holds.
  const std::vector<std::vector<std::string>> queries = {
      {"merger"}, {"oil"}, {"acme", "profit"}, {"bank talks"}, {"rise", "fall", "Oil"}, {"zebra"}};
  for (const std::vector<std::string>& words : queries) {
    std::string expression;
    // Quoted strings side by side all have to match in FTS5, and the words within one form a
    // phrase: {"acme", "profit"} becomes "acme" "profit", while {"bank talks"} stays one string.
    for (const std::string& w : words) expression += " \"" + w + "\"";
    // bm25() gives smaller numbers to better matches, so ascending order puts the best first. With
    // eight words to draw from, equal scores are likely; rowid settles them, so the index has to
    // settle ties in the order of the articles too.
    const std::string sql =
        "SELECT rowid FROM t WHERE t MATCH '" + expression + "' ORDER BY bm25(t), rowid";
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(one, sql.c_str(), -1, &query, nullptr), SQLITE_OK);
    std::vector<std::string> expected;
    while (sqlite3_step(query) == SQLITE_ROW)
      expected.push_back("news" + std::to_string(sqlite3_column_int(query, 0) - 1) + ".html");
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_finalize(query);
    EXPECT_EQ(a.files(words), expected) << expression;
  }
  sqlite3_close(one);
  // Several shards, or the test shows nothing.
  sqlite3* index = nullptr;
  // Read-only, so that looking at the index neither changes it nor creates one that is absent.
  ASSERT_EQ(
      sqlite3_open_v2((a.newsDir + kNewsIndexFile).c_str(), &index, SQLITE_OPEN_READONLY, nullptr),
      SQLITE_OK);
  sqlite3_stmt* shards = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(index, "SELECT value FROM state WHERE name = 'shards'", -1, &shards,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(shards), SQLITE_ROW);
  // With one processor, or a count that cannot be told and is given as 0, a single shard is
  // accepted.
  if (std::thread::hardware_concurrency() > 1) {
    EXPECT_GT(sqlite3_column_int(shards, 0), 1);
  }
  sqlite3_finalize(shards);
  sqlite3_close(index);
}

TEST(NewsSearch, WordsMatchWholeWithoutCaseOrAccentsAndPhrasesInOrder) {
  Archive a;
  a.add("980608: A - 1", "La fusi\xF3n de Acme Corp");  // Windows-1252, undeclared
  a.add("980608: B - 2", "Corp Acme mergers");
  EXPECT_EQ(a.files({"FUSION"}), (std::vector<std::string>{"news0.html"}));
  // A phrase needs its words in order: news1 has "Corp Acme" and does not match.
  EXPECT_EQ(a.files({"Acme Corp"}), (std::vector<std::string>{"news0.html"}));
  // "mergers" is another word: there is no stemming and no match by prefix.
  EXPECT_EQ(a.files({"merger"}), (std::vector<std::string>{}));
  // A quote inside a word is the word's own, not the search language's;
  // the shorter article comes first.
  EXPECT_EQ(a.files({"\"Acme"}), (std::vector<std::string>{"news1.html", "news0.html"}));
  // Taken as a phrase of three words, which neither article holds. Were OR an operator, both would
  // match.
  EXPECT_EQ(a.files({"acme OR zebra"}), (std::vector<std::string>{}));
}

TEST(NewsSearch, NarrowsToATickerAndADay) {
  Archive a;
  a.add("980608: ACME - first", "merger");
  a.add("980609: ACME - second", "merger");
  a.add("980608: GLBX - third", "merger");
  a.add("??????: ACME - undated", "merger");
  std::vector<std::string> names;
  // Ticker and day are those in the entry's text. news1 has another day, news2 another ticker and
  // news3 no day, so only news0 passes both.
  for (const NewsRecord& m : a.search({"merger"}, true, "ACME", "980608").matches)
    names.push_back(m.fileName);
  EXPECT_EQ(names, (std::vector<std::string>{"news0.html"}));
  // The ticker is compared whole: ACM is not taken as the beginning of ACME.
  EXPECT_EQ(a.search({"merger"}, true, "ACM").matches.size(), 0u);
  EXPECT_EQ(a.search({"merger"}, true, {}, "980609").matches.size(), 1u);
}

TEST(NewsSearch, OnlyPunctuationIsNothingToSearchFor) {
  Archive a;
  a.add("980608: A - x", "a b c");
  for (std::vector<std::string> words :
       {std::vector<std::string>{"!!!"}, {"\"", "--"}, {"\xE2\x80\x94"}}) {
    const NewsSearchResult r = a.search(words);
    // Not an error: noWords is what sets this apart from words that were looked for and not found.
    EXPECT_TRUE(r.status.ok());
    EXPECT_TRUE(r.noWords) << words[0];
  }
}

TEST(NewsSearch, TheIndexIsBuiltAgainWhenItsFileIsDeleted) {
  Archive a;
  a.add("980608: A - x", "merger");
  a.add("980608: B - y", "acme");
  NewsSearchResult first = a.search({"merger"});
  // No index exists yet, so the first search builds it; the second finds it and leaves it.
  EXPECT_TRUE(first.rebuilt);
  ASSERT_TRUE(test::FileExists(a.newsDir + kNewsIndexFile));
  EXPECT_FALSE(a.search({"merger"}).rebuilt);
  std::filesystem::remove(a.newsDir + kNewsIndexFile);
  NewsSearchResult again = a.search({"merger"});
  EXPECT_TRUE(again.rebuilt);
  // A missing file is an ordinary reason to build, not damage, so the user need not be told of
  // any.
  EXPECT_FALSE(again.damaged);
  ASSERT_EQ(again.matches.size(), 1u);
  EXPECT_EQ(again.matches[0].fileName, "news0.html");
}

TEST(NewsSearch, ADamagedIndexIsBuiltAgainAndNothingOutsideIsTouched) {
  Archive a;
  a.add("980608: A - x", "merger");
  a.search({"merger"});
  const std::string index = a.newsDir + kNewsIndexFile;
  // Kept so that two of the cases can start from a real index and spoil only part of it.
  const std::string whole = ReadFile(index);
  const std::string outside = a.dir.file("elsewhere.db");
  WriteFile(outside, "not ours");
  const struct {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"garbage", [&] { WriteFile(index, "this is no database at all"); }},
      {"cut short", [&] { WriteFile(index, whole.substr(0, whole.size() / 2)); }},
      {"pages overwritten",
       [&] {
         std::string broken = whole;
         // The first 4096 bytes stay, header included, so the file still looks like a database at
         // its start and the damage lies further in.
         for (std::size_t i = 4096; i < broken.size(); ++i) broken[i] = '\x55';
         WriteFile(index, broken);
       }},
      {"a link to a file outside",
       [&] {
         // A link cannot be created over an existing name, so the index has to go first.
         std::filesystem::remove(index);
         std::filesystem::create_symlink(outside, index);
       }},
  };
  // The cases run on one folder, each spoiling the index that the search before it built anew.
  for (const auto& c : cases) {
    c.damage();
    const NewsSearchResult r = a.search({"merger"});
    EXPECT_TRUE(r.status.ok()) << c.what << ": " << r.status.message();
    EXPECT_TRUE(r.rebuilt) << c.what;
    ASSERT_EQ(r.matches.size(), 1u) << c.what;
    EXPECT_EQ(ReadFile(outside), "not ours");
    // Together with the unchanged outside file this shows that the link itself was replaced; a
    // build written through it would have overwritten elsewhere.db.
    EXPECT_FALSE(std::filesystem::is_symlink(index)) << c.what;
  }
}

TEST(NewsSearch, FollowsTheListThatStandsAndOnlyThat) {
  Archive a;
  a.add("980608: A - x", "merger");
  a.add("980608: B - y", "merger");
  a.search({"merger"});
  // A window elsewhere keeps the index: the saved list, older, does not change it.
  std::vector<NewsRecord> saved = {a.entries[0]};
  // From here on a.entries holds only news0, and the full list stays in saved.
  std::swap(saved, a.entries);
  // news1 is missing from the list but still found, because a list that does not stand may not
  // take anything out of the index.
  EXPECT_EQ(a.files({"merger"}, false), (std::vector<std::string>{"news0.html", "news1.html"}));
  // The list stands: what it lacks goes, what it gained comes, a new text is taken.
  WriteFile(a.newsDir + "news7.html", "<p>merger late</p>");
  a.entries.push_back({"news7.html", "980609: C - late"});
  a.entries[0].text = "980608: A - renamed";
  const NewsSearchResult r = a.search({"merger"});
  // news1 has gone and news7 has come. news0 is first, being one word long against two.
  ASSERT_EQ(r.matches.size(), 2u);
  EXPECT_EQ(r.matches[0].text, "980608: A - renamed");
  EXPECT_EQ(r.matches[1].fileName, "news7.html");
}

// The index keeps no copy of the text: a removal reads the page again.
TEST(NewsSearch, ARemovalTakesTheWordsOutAndOneWithoutItsPageLeavesThemBehind) {
  Archive a;
  for (int i = 0; i < 4; ++i)
    a.add("980608: A - " + std::to_string(i), "merger number" + std::to_string(i));
  a.search({"merger"});
  NewsIndex index;
  ASSERT_TRUE(index.open(test::RealFiles(), a.newsDir).ok());
  // news0's page as indexed, news1's page changed since, news2's gone.
  WriteFile(a.newsDir + "news1.html", "<p>another text</p>");
  std::filesystem::remove(a.newsDir + "news2.html");
  // A word can be taken out of the index only with the text that put it there. That holds for
  // news0 alone; for the other two the words stay behind, and the removal must succeed all the
  // same.
  ASSERT_TRUE(index
                  .remove({"news0.html", "news1.html", "news2.html"},
                          StoredTextOf(test::RealFiles(), a.newsDir, kLimit))
                  .ok());
  std::vector<NewsRecord> matches;
  ASSERT_TRUE(index.search({"merger"}, matches).ok());
  // Words left behind must not bring their articles back: news1 and news2 are no longer found
  // either.
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].fileName, "news3.html");
  EXPECT_FALSE(index.wantsRebuild());  // two left behind of one indexed: within the allowance
  // A new article under an old name: what was indexed before stays behind.
  ASSERT_TRUE(index.put({"news3.html", "980609: B - new"}, "fresh words").ok());
  ASSERT_TRUE(index.search({"number3"}, matches).ok());
  // matches still held news3 from the search before, so search() replaces its contents and does
  // not append.
  EXPECT_TRUE(matches.empty());
  ASSERT_TRUE(index.search({"fresh"}, matches).ok());
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].text, "980609: B - new");
}

TEST(NewsSearch, ManyArticlesLeftBehindMakeTheIndexBeBuiltAgain) {
  Archive a;
  for (int i = 0; i < 60; ++i) a.add("980608: A - " + std::to_string(i), "merger");
  a.search({"merger"});
  std::vector<std::string> gone;
  for (int i = 0; i < 59; ++i) {
    gone.push_back("news" + std::to_string(i) + ".html");
    // The pages go before the removal below, so none of the 59 texts can be read again.
    std::filesystem::remove(a.newsDir + gone.back());
  }
  {
    // The inner block closes this index before SearchNews opens the same file.
    NewsIndex index;
    ASSERT_TRUE(index.open(test::RealFiles(), a.newsDir).ok());
    ASSERT_TRUE(index.remove(gone, StoredTextOf(test::RealFiles(), a.newsDir, kLimit)).ok());
    // 59 left behind against one still indexed is past the allowance; the two against one of the
    // test above were not.
    EXPECT_TRUE(index.wantsRebuild());
  }
  a.entries.erase(a.entries.begin(), a.entries.begin() + 59);
  // The list does not stand here, so the rebuild cannot come from comparing entries. What was left
  // behind is recorded in the file and outlasts the NewsIndex that did the removal.
  const NewsSearchResult r = a.search({"merger"}, false);
  EXPECT_TRUE(r.rebuilt);
  EXPECT_FALSE(r.damaged);
  ASSERT_EQ(r.matches.size(), 1u);
  NewsIndex index;
  ASSERT_TRUE(index.open(test::RealFiles(), a.newsDir).ok());
  // The new index starts with nothing left behind; otherwise every later search would build it
  // again.
  EXPECT_FALSE(index.wantsRebuild());
}

TEST(NewsSearch, RemovingEveryArticleReadsNoPage) {
  Archive a;
  a.add("980608: A - x", "merger");
  a.add("980608: B - y", "merger");
  a.search({"merger"});
  std::filesystem::remove(a.newsDir + "news0.html");  // its text cannot be had
  NewsIndex index;
  ASSERT_TRUE(index.open(test::RealFiles(), a.newsDir).ok());
  // When every article goes, the index can be emptied as a whole, so no text is needed and the
  // reader may be null. Nothing stays behind either, even for news0, whose page is gone.
  ASSERT_TRUE(index.remove({"news0.html", "news1.html"}, nullptr).ok());
  EXPECT_FALSE(index.wantsRebuild());
  std::vector<NewsRecord> matches;
  ASSERT_TRUE(index.search({"merger"}, matches).ok());
  EXPECT_TRUE(matches.empty());
  // An emptied index must still take new articles.
  ASSERT_TRUE(index.put({"news5.html", "980610: C - z"}, "merger again").ok());
  ASSERT_TRUE(index.search({"merger"}, matches).ok());
  EXPECT_EQ(matches.size(), 1u);
}

TEST(NewsSearch, ABuildRemovesWhatABuildCutShortLeftAndNothingElse) {
  Archive a;
  a.add("980608: A - x", "merger");
  // A leftover is told by its ending, ".tmp" and eight hexadecimal digits, after the index name or
  // its ".shard" part. The ".bak" file shares only the beginning of the name and has to survive.
  const std::string leftover = a.newsDir + kNewsIndexFile + ".tmp0123abcd";
  const std::string shardLeftover = a.newsDir + kNewsIndexFile + ".shard.tmp89abcdef";
  const std::string notOurs = a.newsDir + kNewsIndexFile + ".bak";
  WriteFile(leftover, "half an index");
  WriteFile(shardLeftover, "a part of one");
  WriteFile(notOurs, "the user's");
  const NewsSearchResult r = a.search({"merger"});
  EXPECT_TRUE(r.rebuilt);
  EXPECT_EQ(r.matches.size(), 1u);
  EXPECT_FALSE(test::FileExists(leftover));
  EXPECT_FALSE(test::FileExists(shardLeftover));
  EXPECT_EQ(ReadFile(notOurs), "the user's");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(a.newsDir))
    names.push_back(e.path().filename().string());
  // The order in which a directory is listed is unspecified.
  std::sort(names.begin(), names.end());
  // The whole folder is compared, so this build may leave no temporary file of its own either.
  EXPECT_EQ(names, (std::vector<std::string>{"index.sqlite", "index.sqlite.bak", "news0.html"}));
}

// Copies of the program in one folder: each finds the whole index, however
// their builds and searches fall.
TEST(NewsSearch, SearchesAtOnceEachFindTheWholeIndex) {
  Archive a;
  // Every tenth article, from 0 to 190, has the word: 20 of 200.
  for (int i = 0; i < 200; ++i)
    a.add("980608: T - " + std::to_string(i), i % 10 ? "oil" : "merger oil");
  for (int round = 0; round < 5; ++round) {
    // Each round starts without an index, so all four searches may find it missing and build at
    // the same time.
    std::filesystem::remove(a.newsDir + kNewsIndexFile);
    // Sized before the threads start and not resized after, so each thread writes to an element of
    // its own that stays in place.
    std::vector<NewsSearchResult> results(4);
    {
      // A jthread joins when destroyed, so the end of this block waits for all four before the
      // results are read.
      std::vector<std::jthread> copies;
      for (NewsSearchResult& r : results)
        copies.emplace_back([&] {
          r = SearchNews(test::RealFiles(), a.newsDir, a.entries, false, {{"merger"}, {}, {}},
                         kLimit);
        });
    }
    for (const NewsSearchResult& r : results) {
      EXPECT_TRUE(r.status.ok()) << r.status.message();
      // A search that caught an index half built would find fewer than 20.
      EXPECT_EQ(r.matches.size(), 20u);
    }
  }
}

TEST(NewsSearch, AnEntryThatNamesNoArticleIsLeftOut) {
  Archive a;
  a.add("980608: A - x", "merger");
  a.entries.push_back({"../outside.html", "980608: B - y"});
  a.entries.push_back({"missing.html", "980608: C - z"});
  // This file exists and holds the word, so only its name, which leads out of the news folder, can
  // keep it from matching. missing.html has a proper name but no file; neither entry makes the
  // search fail.
  WriteFile(a.dir.file("outside.html"), "<p>merger</p>");
  EXPECT_EQ(a.files({"merger"}), (std::vector<std::string>{"news0.html"}));
}

}  // namespace
}  // namespace pw
