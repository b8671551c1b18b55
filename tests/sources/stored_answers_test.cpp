// The read side and the check: stored answers read by the entry that
// stored them, the classic pages as they always were.
#include "sources/stored_answers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "extract/quote_row.h"
#include "sources/answer_judge.h"
#include "sources/drift_check.h"
#include "sources/local_zone.h"
#include "sources/sources_file.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

// The tests pick entries by position: quotes 0 is the JSON entry, 1 the CSV one, 2 the classic
// one. The order also decides which entry is tried first when no note says who stored an answer,
// so new entries belong at the end.
constexpr char kSources[] = R"([[quotes]]
name = "primary"
url = "https://api.example/q?s={ticker}"
format = "json"
quote = "/quoteResponse/result/0/regularMarketPrice"
time = "/quoteResponse/result/0/regularMarketTime"
volume = "/quoteResponse/result/0/regularMarketVolume"
previous_close = "/quoteResponse/result/0/regularMarketPreviousClose"

[[quotes]]
name = "backup"
url = "https://csv.example/q?s={ticker}"
format = "csv"
quote = "Close"
volume = "Volume"
time = "Time"

[[quotes]]
name = "classic"
url = "http://quote.example/q?s={ticker}&d=v1"
format = "classic"

[[headlines]]
name = "news"
url = "https://news.example/rss?s={ticker}"
format = "feed"
)";

// A page with a quote row, as the quote service lays it out.
const std::string kPage =
    "<tr><th>More Info</th></tr>\n<tr><td>IBM</td><td>4:01PM</td><td>12 1/2</td><td>+1/4</td>"
    "<td>+2.04%</td><td>1,234,500</td></tr>\n<tr><td>Chart</td></tr>\n";

// Each test gets a fresh folder with a ticker directory and the parsed sources above. The helpers
// write answers through StoreAnswer and read them back through the two functions under test, with
// the time zone held at UTC so that times in rows do not depend on the machine.
class StoredAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.file("ticker"));
    load_ = ParseSources(kSources, dir_.file("sources.toml"), "sources.toml");
    ASSERT_TRUE(load_.status.ok()) << load_.status.message();
  }
  const SourceSet& set() const { return load_.sources; }
  const SourceEntry& quotes(std::size_t i) const { return set().quotes[i]; }
  std::string tickerDir() const { return dir_.file("ticker/"); }
  // ASSERT_TRUE leaves this helper, not the calling test: a failed store marks the test failed,
  // but the test's next lines still run.
  void store(const SourceEntry& entry, const std::string& ticker, const std::string& body) {
    ASSERT_TRUE(StoreAnswer(test::RealFiles(), tickerDir(), ticker, entry, body).ok());
  }
  // A null set means the fixture's own; a test passes another one to read the same stored files as
  // a different configuration would.
  TickerQuoteRow row(const std::string& ticker, const SourceSet* with = nullptr) {
    return ReadTickerQuoteRow(test::RealFiles(), with ? *with : set(), tickerDir(), ticker);
  }
  std::string check(const std::string& ticker, const SourceSet* with = nullptr) {
    return CheckTicker(test::RealFiles(), with ? *with : set(), tickerDir(), ticker);
  }

  test::ScopedTempDir dir_;
  SourcesLoad load_;
  test::LocalZone zone_{"UTC0"};
};

TEST_F(StoredAnswersTest, AnAnswerIsStoredUnchangedWithTheNameOfItsEntry) {
  store(quotes(1), "IBM", "Close,Volume\r\n140.25,3456789\r\n");
  EXPECT_EQ(test::ReadFile(dir_.file("ticker/IBM.csv")), "Close,Volume\r\n140.25,3456789\r\n");
  // The note holds one line for each kind of answer: the kind, the format and the entry's name.
  // The format also shows in the stored file's extension, csv here.
  EXPECT_EQ(test::ReadFile(dir_.file("ticker/IBM.source")), "quotes csv backup\n");
  store(set().headlines[0], "IBM", "<rss/>");
  EXPECT_EQ(test::ReadFile(dir_.file("ticker/IBM.xml")), "<rss/>");
  // Storing a feed adds its own line and must keep the quotes line, or the reader would forget
  // which entry stored the quote.
  EXPECT_EQ(test::ReadFile(dir_.file("ticker/IBM.source")),
            "quotes csv backup\nheadlines feed news\n");
  // The exact list shows that storing leaves no temporary file behind.
  EXPECT_EQ(test::FilesIn(dir_.file("ticker")),
            (std::vector<std::string>{"IBM.csv", "IBM.source", "IBM.xml"}));
}

TEST_F(StoredAnswersTest, TheEntryThatStoredTheAnswerReadsIt) {
  // Both answers are there; the note says which one is today's.
  store(quotes(0), "IBM", test::ReadFile(test::DataPath("sources/yahoo_quote.json")));
  // The columns stand in another order than the entry's keys, so they have to be found by their
  // headings and not by position.
  store(quotes(1), "IBM", "Time,Close,Volume\n16:00,99.5,1\n");
  EXPECT_EQ(row("IBM").row.substr(0, 21), "IBM     16:00    99.5");
  // IBM.csv is still in the folder, so a return to the JSON row can come only from the rewritten
  // note.
  store(quotes(0), "IBM", test::ReadFile(test::DataPath("sources/yahoo_quote.json")));
  EXPECT_EQ(row("IBM").row,
            "IBM     16:01    140.25     -1.50     -1.06%   3456789      ");
  // A classic entry reads the classic page.
  test::WriteFile(dir_.file("ticker/OLD.html"), kPage);
  // The page is written directly and the note recorded by hand, which gives the reader a classic
  // page without going through StoreAnswer.
  RecordProvenance(test::RealFiles(), tickerDir(), "OLD", AnswerKind::kQuotes,
                   {AnswerFormat::kClassic, "classic"});
  EXPECT_EQ(row("OLD").row, GetQuoteRow(test::RealFiles(), dir_.file("ticker/OLD.html")).row);
}

TEST_F(StoredAnswersTest, WithoutANoteTheFirstEntryWithAnAnswerReadsIt) {
  test::WriteFile(dir_.file("ticker/A.html"), kPage);
  // With no note the entries are tried in order: primary finds no JSON file for B, so backup reads
  // the CSV. For A the search goes on to the third entry and its page.
  test::WriteFile(dir_.file("ticker/B.csv"), "Close\n7\n");
  EXPECT_NE(row("A").row, "");
  // The ticker takes 8 columns and the time 9, so the quote begins at column 17. The answer has no
  // time, yet the quote must keep its column.
  EXPECT_EQ(row("B").row.substr(17, 2), "7 ");
  EXPECT_EQ(row("NONE").row, "");
  // A ticker with nothing stored is no problem to report, unlike an answer that is there but
  // cannot be read.
  EXPECT_EQ(row("NONE").problem, "");
}

TEST_F(StoredAnswersTest, TheClassicSetReadsThePageAsEver) {
  const SourceSet classic;
  test::WriteFile(dir_.file("ticker/IBM.html"), kPage);
  // This stores a JSON answer and a note naming it, both after the page. The classic set must pay
  // attention to neither.
  store(quotes(0), "IBM", test::ReadFile(test::DataPath("sources/yahoo_quote.json")));
  const TickerQuoteRow read = row("IBM", &classic);
  EXPECT_EQ(read.row, GetQuoteRow(test::RealFiles(), dir_.file("ticker/IBM.html")).row);
  EXPECT_EQ(check("IBM", &classic), "");
  // A page that is absent and a page without a quote row get different messages, and a classic set
  // asks for no feed in any of these checks.
  EXPECT_EQ(check("NOPAGE", &classic), "no stored quote page");
  test::WriteFile(dir_.file("ticker/EMPTY.html"), "<html></html>\n");
  EXPECT_EQ(check("EMPTY", &classic), "no quote row on the stored page");
}

TEST_F(StoredAnswersTest, AnAnswerWithoutAQuoteGivesNoRowAndSaysWhy) {
  store(quotes(0), "IBM", R"({"quoteResponse":{"result":[{"regularMarketPrice":"NaN"}]}})");
  const TickerQuoteRow read = row("IBM");
  EXPECT_EQ(read.row, "");
  // The file was read without error; the fault lies in its contents. The status and the problem
  // text keep the two apart.
  EXPECT_TRUE(read.file.ok());
  EXPECT_EQ(read.problem, "IBM: the quote \"NaN\" is not a number in the answer of \"primary\"");
}

TEST_F(StoredAnswersTest, TheCheckNamesWhatALayoutChangeTookAway) {
  // A good feed is in place from the start, so the checks that follow report on the quote answer
  // alone until the feed is replaced.
  test::WriteFile(dir_.file("ticker/IBM.xml"), test::ReadFile(test::DataPath("sources/news_rss.xml")));
  store(quotes(0), "IBM", test::ReadFile(test::DataPath("sources/yahoo_quote.json")));
  EXPECT_EQ(check("IBM"), "");
  store(quotes(0), "IBM", R"({"quoteResponse":{"result":[{"regularMarketPrice":1.5}]}})");
  // The quote is there, so only the other mapped fields are missing. They are listed as time,
  // previous_close, volume, which is not the order the entry writes them in.
  EXPECT_EQ(check("IBM"),
            "no time (/quoteResponse/result/0/regularMarketTime) in the answer of \"primary\"; "
            "no previous_close (/quoteResponse/result/0/regularMarketPreviousClose) in the answer "
            "of \"primary\"; "
            "no volume (/quoteResponse/result/0/regularMarketVolume) in the answer of \"primary\"");
  store(quotes(0), "IBM", R"({"price": 1})");
  EXPECT_TRUE(check("IBM").starts_with("no quote in the answer of \"primary\"; no time")) << check("IBM");
  // An answer that does not parse at all gives one message with the reason, not a list of every
  // mapped field as missing.
  store(quotes(1), "IBM", "Close,Volume\n1,\"2\n");
  EXPECT_EQ(check("IBM"),
            "no CSV (line 2: a field in quotes that never ends) in the answer of \"backup\"");
  test::WriteFile(dir_.file("ticker/IBM.xml"), "<rss><channel>");
  // The broken CSV is still stored and reported first, so the text up to the "; " is cut off. The
  // feed's 14 characters end inside open elements, hence column 15.
  EXPECT_EQ(check("IBM").substr(check("IBM").find("; ") + 2),
            "the feed does not parse (line 1, column 15: no element found) in the answer of "
            "\"news\"");
  EXPECT_EQ(check("NEW"), "no stored quote answer; no stored feed");
  // The note names an entry the sources no longer hold. The check has to say so instead of judging
  // the answer by some other entry.
  RecordProvenance(test::RealFiles(), tickerDir(), "GONE", AnswerKind::kQuotes,
                   {AnswerFormat::kJson, "retired"});
  test::WriteFile(dir_.file("ticker/GONE.xml"), "<rss/>");
  EXPECT_EQ(check("GONE"), "the quote answer was stored by \"retired\", which " +
                               dir_.file("sources.toml") + " no longer names");
}

TEST(AnswerJudgeTest, FreshAnswersAreJudgedByTheirStatusAndContents) {
  const SourcesLoad load = ParseSources(kSources, "/s.toml", "s.toml");
  const SourceEntry& json = load.sources.quotes[0];
  const SourceEntry& classic = load.sources.quotes[2];
  // The status is judged before the body: the same "{}" gives "HTTP 404" here and "no quote" with
  // status 200.
  EXPECT_EQ(JudgeQuoteAnswer(json, "IBM", 404, "{}").failure, "HTTP 404");
  EXPECT_EQ(JudgeQuoteAnswer(json, "IBM", 200, "{}").failure, "no quote");
  EXPECT_EQ(JudgeQuoteAnswer(classic, "IBM", 200, "<html/>").failure, "no quote row");
  EXPECT_EQ(JudgeQuoteAnswer(classic, "IBM", 200, kPage).row,
            "IBM     4:01PM   12 1/2     +1/4      +2.04%   1,234,500    ");
  // A channel without items is still a valid feed. Further down, well-formed XML with an html root
  // is not, so parsing alone does not suffice.
  EXPECT_TRUE(JudgeFeedAnswer(200, "<rss><channel/></rss>").ok());
  EXPECT_EQ(JudgeFeedAnswer(503, "<rss/>").message(), "HTTP 503");
  EXPECT_FALSE(JudgeFeedAnswer(200, "<html/>").ok());
}

TEST(AnswerJudgeTest, FallbackReports) {
  EXPECT_EQ(FallbackReport("AAA", AnswerKind::kQuotes, "backup", {{"primary", "HTTP 404"}}),
            "AAA: quotes from backup (primary: HTTP 404)");
  // An empty source name means that no entry delivered, which turns the report into "no
  // headlines". The failures follow in the order given, joined by semicolons.
  EXPECT_EQ(FallbackReport("AAA", AnswerKind::kHeadlines, "",
                           {{"news", "HTTP 500"}, {"wire", "the feed does not parse"}}),
            "AAA: no headlines (news: HTTP 500; wire: the feed does not parse)");
}

}  // namespace
}  // namespace pw
