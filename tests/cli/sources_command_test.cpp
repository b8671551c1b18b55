// The commands with a sources file: the stored answers read by the entry
// that stored them, pellwick check, and a wrong file refused at once.
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "cli/sources_fixture.h"

namespace pw {
namespace {

using test::CliWorkdir;
using test::ProgramEnd;
using test::StockLine;
using test::StockPage;

// The Quote column begins at offset 17, after 8 places for the ticker and 9 for the time; the
// check at the end of the first test relies on it. A std::string lets the tests append literals
// with +.
const std::string kHeader = "Ticker  Time     Quote      Change    Rel.[%]  Volume\r\n";

// Three tickers are stored, each answered by another kind of entry: IBM by JSON, OLD by a classic
// page, STQ by CSV. The .source note beside an answer names the entry that reads it. Nothing is
// fetched, and since SetUp runs before each test in a new folder, a test may overwrite any of
// these files.
class SourcesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w_.file("sources.toml", test::kEveryKindSources);
    w_.page("OLD", StockPage("OLD", "12 1/2"));
    w_.file("ticker/OLD.source", "quotes classic pages\n");
    w_.file("ticker/IBM.json", test::ReadFile(test::DataPath("sources/yahoo_quote.json")));
    // One line for each kind of answer: IBM.json is read by "primary" and IBM.xml by "news".
    w_.file("ticker/IBM.source", "quotes json primary\nheadlines feed news\n");
    w_.file("ticker/IBM.xml", test::ReadFile(test::DataPath("sources/news_rss.xml")));
    w_.file("ticker/STQ.csv", test::ReadFile(test::DataPath("sources/stooq_quote.csv")));
    w_.file("ticker/STQ.source", "quotes csv backup\n");
    w_.tickerList({"IBM", "OLD", "STQ"});
  }
  ProgramEnd run(const std::vector<std::string>& args) const { return w_.run(args, {"TZ=UTC0"}); }

  CliWorkdir w_;
};

TEST_F(SourcesCommandTest, QuotesReadEveryAnswerByItsEntry) {
  const ProgramEnd end = run({"quotes"});
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_EQ(end.err, "");
  // The "backup" entry names a previous close, the Open column, in place of a change, so STQ's
  // last cells are worked out: 140.25 against 141 is -0.75, and -0.75 / 141 is -0.53%. OLD's
  // expected line is cut to the table's 59 places, 8 + 9 + 11 + 10 + 9 + 12, before the line end.
  EXPECT_EQ(end.out, kHeader +
                         "IBM     16:01    140.25     -1.5      -1.06%   3456789     \r\n" +
                         StockLine("OLD", "12 1/2").substr(0, 59) + "\r\n" +
                         "STQ     22:00:09 140.25     -0.75     -0.53%   3456789     \r\n");
  const ProgramEnd csv = run({"quotes", "--csv", "IBM"});
  EXPECT_EQ(csv.out,
            "\"Ticker\",\"Time\",\"Quote\",\"Change\",\"Rel.[%]\",\"Volume\"\r\n"
            "\"IBM\",\"16:01\",\"140.25\",\"-1.5\",\"-1.06%\",\"3456789\"\r\n");
  // The fixed columns hold whatever the stored answer's cells are.
  EXPECT_EQ(end.out.find("140.25"), kHeader.size() + 17);
}

TEST_F(SourcesCommandTest, AnAnswerWithoutAQuoteIsNamedAndTheOthersGoOn) {
  // Here the price is a JSON string, so the answer parses and it is the quote that gets refused.
  // In the CSV below, 1e999 is likewise just text until it is converted, and it is too large for a
  // double.
  w_.file("ticker/IBM.json", R"({"quoteResponse":{"result":[{"regularMarketPrice":"NaN"}]}})");
  w_.file("ticker/STQ.csv", "Close\n1e999\n");
  const ProgramEnd end = run({"quotes"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.out, kHeader + StockLine("OLD", "12 1/2").substr(0, 59) + "\r\n");
  EXPECT_EQ(end.err,
            "pellwick quotes: IBM: the quote \"NaN\" is not a number in the answer of "
            "\"primary\"\n"
            "pellwick quotes: STQ: the quote \"1e999\" is not a number in the answer of "
            "\"backup\"\n");
  // A number past a double's range is no JSON nlohmann reads.
  w_.file("ticker/IBM.json", R"({"quoteResponse":{"result":[{"regularMarketPrice":1e999}]}})");
  // As a bare JSON number the same 1e999 fails earlier, in the parser, so the message speaks of
  // the whole answer. Byte 55 is the number's last digit. The words in the brackets are
  // nlohmann's, so a release that words them differently would change this text.
  EXPECT_EQ(run({"quotes", "IBM"}).err,
            "pellwick quotes: IBM: no JSON (byte 55: number overflow parsing '1e999') in the "
            "answer of \"primary\"\n");
}

TEST_F(SourcesCommandTest, HeadlinesComeFromTheStoredFeeds) {
  // OLD has a quote page but no feed: named, as a ticker without a page is.
  const ProgramEnd all = run({"headlines", "IBM", "OLD"});
  EXPECT_EQ(all.exitCode, 1);
  EXPECT_EQ(all.err, "pellwick headlines: OLD: no stored feed (pellwick get OLD fetches it)\n");
  // These titles are in Windows-1252, one byte a character: 96 is the en dash, E9 the accented e,
  // 93 and 94 the curly quotes. Six question marks fill the place of an unknown date, so the
  // titles stay aligned.
  EXPECT_EQ(all.out,
            "980609: IBM - Acme & Sons wins <big> order \x96 caf\xE9 chain\n"
            "980608: IBM - Acme <b>beats</b> forecasts again\n"
            "??????: IBM - Acme without a date \x97 \x93quoted\x94\n"
            "980608: IBM - Acme without a link\n"
            "??????: IBM - Acme with a date that does not read\n");
  // The day is given as day, month, year. The two undated items belong to no day and drop out.
  const ProgramEnd day = run({"headlines", "--day", "08.06.1998"});
  EXPECT_EQ(day.out,
            "980608: IBM - Acme <b>beats</b> forecasts again\n980608: IBM - Acme without a link\n");
  // The feed breaks off inside its second item. The first, complete one must still be printed, and
  // column 50 is the place just after the 49 characters of the text.
  w_.file("ticker/IBM.xml", "<rss><channel><item><title>x</title></item><item>");
  // OLD's note names no feed entry, and its headlines are read all the same. They follow IBM's
  // error, so one broken feed does not end the run.
  w_.file("ticker/OLD.xml", test::ReadFile(test::DataPath("sources/news_atom.xml")));
  const ProgramEnd broken = run({"headlines"});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_EQ(broken.out,
            "??????: IBM - x\n980609: OLD - Acme &amp; partners\n980607: OLD - Acme only updated\n"
            "??????: OLD - Acme in xhtml\n");
  EXPECT_EQ(broken.err,
            "pellwick headlines: IBM: the feed does not parse (line 1, column 50: no element "
            "found)\n");
}

TEST_F(SourcesCommandTest, CheckSaysOkOrWhatIsWrongWithExitStatusThree) {
  // With a [[headlines]] entry in the sources file a ticker needs a feed as well as a quote answer
  // to be ok. SetUp stores a feed for IBM alone, so the other two get theirs here.
  w_.file("ticker/OLD.xml", test::ReadFile(test::DataPath("sources/news_atom.xml")));
  w_.file("ticker/STQ.xml", test::ReadFile(test::DataPath("sources/news_atom.xml")));
  ProgramEnd end = run({"check"});
  EXPECT_EQ(end.exitCode, 0) << end.out << end.err;
  EXPECT_EQ(end.out, "IBM: ok\nOLD: ok\nSTQ: ok\n");
  // The service renamed a field and dropped the volume.
  w_.file("ticker/IBM.json",
          R"({"quoteResponse":{"result":[{"regularMarketPrice":1,"regularMarketTime":5,)"
          R"("regularMarketChange":0,"regularMarketChangePct":0}]}})");
  // NEW is not in the ticker list but is checked because it is named. Both of IBM's missing fields
  // are reported on one line, so the check goes on after the first.
  end = run({"check", "IBM", "NEW"});
  EXPECT_EQ(end.exitCode, 3);
  EXPECT_EQ(end.out,
            "IBM: no change_percent (/quoteResponse/result/0/regularMarketChangePercent) in the "
            "answer of \"primary\"; no volume (/quoteResponse/result/0/regularMarketVolume) in "
            "the answer of \"primary\"\n"
            "NEW: no stored quote answer; no stored feed\n");
}

TEST(SourcesCommandClassicTest, WithoutASourcesFileCheckReadsTheQuotePages) {
  CliWorkdir w;
  w.page("ABC", StockPage("ABC", "1"));
  w.page("BAD", "<html>no row</html>\n");
  // NONE is listed without a page of its own. No feed is missed for any of the three, since
  // without a sources file just the quote page counts.
  w.tickerList({"ABC", "BAD", "NONE"});
  const ProgramEnd end = w.run({"check"});
  EXPECT_EQ(end.exitCode, 3);
  EXPECT_EQ(end.out,
            "ABC: ok\nBAD: no quote row on the stored page\nNONE: no stored quote page\n");
  // BAD and NONE are still in the list, but the status covers just the tickers named.
  EXPECT_EQ(w.run({"check", "ABC"}).exitCode, 0);
}

TEST(SourcesCommandClassicTest, AClassicOnlySourcesFileChangesNoByte) {
  CliWorkdir w;
  w.page("ABC", StockPage("ABC", "12 1/2", {{"http://news.example/980608/b.html", "ABC news"}}));
  w.tickerList({"ABC"});
  // Both outputs are taken before the sources file exists; run after it, they would be compared
  // with themselves.
  const ProgramEnd quotes = w.run({"quotes"});
  const ProgramEnd headlines = w.run({"headlines", "--day", "08.06.1998"});
  w.file("sources.toml",
         "[[quotes]]\nname = \"q\"\nurl = \"http://q.example/q?s={ticker}\"\nformat = "
         "\"classic\"\n");
  EXPECT_EQ(w.run({"quotes"}).out, quotes.out);
  EXPECT_EQ(w.run({"headlines", "--day", "08.06.1998"}).out, headlines.out);
  // Two empty outputs would be equal too, so the text itself is checked once.
  EXPECT_EQ(headlines.out, "980608: ABC - ABC news\n");
}

TEST(SourcesCommandClassicTest, AWrongSourcesFileStopsEveryCommandWithItsLine) {
  CliWorkdir w;
  w.page("ABC", StockPage("ABC", "1"));
  w.tickerList({"ABC"});
  // The format stands on the file's fourth line, the line number the message must give.
  w.file("sources.toml", "[[quotes]]\nname = \"q\"\nurl = \"http://q/{ticker}\"\nformat = \"xml\"\n");
  for (const char* command : {"get", "quotes", "headlines", "check"}) {
    const ProgramEnd end = w.run({command});
    EXPECT_EQ(end.exitCode, 2) << command;
    EXPECT_EQ(end.out, "") << command;
    EXPECT_EQ(end.err, std::string("pellwick ") + command +
                           ": sources.toml, line 4: unknown format \"xml\" for [[quotes]] "
                           "(classic, csv or json)\n");
  }
  EXPECT_FALSE(test::FileExists(w.dir.file("ticker/ABC.html.tmp")));
  // A file that is no TOML fails before its entries are looked at. The column and the wording
  // after it are left open by comparing just the start of the message.
  w.file("sources.toml", "[[quotes]\n");
  const ProgramEnd syntax = w.run({"quotes"});
  EXPECT_EQ(syntax.exitCode, 2);
  EXPECT_TRUE(syntax.err.starts_with("pellwick quotes: sources.toml, line 1, column ")) << syntax.err;
  // --sources and its environment name another file, which must be there.
  const ProgramEnd named = w.run({"--sources", "none.toml", "quotes"});
  EXPECT_EQ(named.exitCode, 2);
  EXPECT_NE(named.err.find("none.toml"), std::string::npos);
  w.file("good.toml", "");
  // The broken sources.toml is still in the folder, so status 0 shows that the variable's file is
  // read in its place. An empty sources file is valid.
  EXPECT_EQ(w.run({"quotes"}, {"PELLWICK_SOURCES=good.toml"}).exitCode, 0);
}

}  // namespace
}  // namespace pw
