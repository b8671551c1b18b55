// The commands with --format: records for scripts, held against the
// classic text of the same pages, histories and alerts.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "cli/cli_fixture.h"
#include "cli/sources_fixture.h"

namespace pw {
namespace {

using test::ChildOptions;
using test::ChildProcess;
using test::CliWorkdir;
using test::PlainEnvironment;
using test::ProgramEnd;
using test::StockPage;

// A classic page whose cells are the ones given.
std::string PageWithCells(const std::string& ticker, const std::string& time,
                          const std::string& quote, const std::string& change,
                          const std::string& percent, const std::string& volume) {
  // The cells go in as they are, without HTML escaping, so a ticker with a quote or a backslash
  // stands raw both in its own cell and in the chart link.
  return "<html><body>\n<table>\n<tr><th>More Info</th></tr>\n<tr><td>" + ticker + "</td><td>" +
         time + "</td><td><b>" + quote + "</b></td>\n<td>" + change + "</td><td>" + percent +
         "</td><td>" + volume + "</td>\n<td><a href=\"/q?s=" + ticker +
         "&d=c\">Chart</a></td></tr>\n</table>\n</body></html>\n";
}

// gtest builds a new fixture for every test, so each one starts with its own working folder and
// can overwrite pages, notes and rules without touching another test.
class RecordsCommandTest : public ::testing::Test {
 protected:
  // The fixed zone keeps a time worked out from a stored answer, such as IBM's 16:01, the same on
  // a machine in another zone.
  ProgramEnd run(const std::vector<std::string>& args) const { return w_.run(args, {"TZ=UTC0"}); }
  // args' standard output, into the working folder's file name.
  std::string runInto(const std::string& name, const std::vector<std::string>& args) const {
    // These checks are EXPECT_, since gtest's ASSERT_ needs a function returning void. A failing
    // command is therefore reported and the test goes on with whatever output was saved.
    const ProgramEnd end = run(args);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_EQ(end.err, "");
    w_.file(name, end.out);
    return w_.dir.file(name);
  }

  CliWorkdir w_;
};

TEST_F(RecordsCommandTest, QuoteRecordsAgreeFieldByFieldWithTheKFile) {
  w_.file("sources.toml", test::kEveryKindSources);
  w_.page("OLD", StockPage("OLD", "112 15/16"));
  w_.file("ticker/OLD.source", "quotes classic pages\n");
  // Of this row "9:30AM" must become 09:30, the fraction -1/8 the decimal -0.125, and "12,000" the
  // number 12000; a whole quote of 7 stays 7, without a decimal point.
  w_.page("DOWN", PageWithCells("DOWN", "9:30AM", "7", "-1/8", "-1.75%", "12,000"));
  // None of these cells gives a number: N/A and n/a are words, the volume is empty, and 1/3 has no
  // finite decimal. All four become null, while the time, being no time of day, stays the text
  // "Jun 8".
  w_.page("NONE", PageWithCells("NONE", "Jun 8", "N/A", "1/3", "n/a", ""));
  w_.page("A\tB", PageWithCells("A\tB", "12:05PM", "0.5", "+0.00", "+4.00%", "1,234,567"));
  w_.page("Q\"\\T", PageWithCells("Q\"\\T", "12:01AM", "3 1/64", "-0", "+2.04%", "5"));
  w_.file("ticker/IBM.json", test::ReadFile(test::DataPath("sources/yahoo_quote.json")));
  w_.file("ticker/IBM.source", "quotes json primary\n");
  w_.file("ticker/STQ.csv", test::ReadFile(test::DataPath("sources/stooq_quote.csv")));
  w_.file("ticker/STQ.source", "quotes csv backup\n");
  // The names are handed over unsorted, while the order expected below is the sorted one, so
  // records that merely followed this call would fail.
  w_.tickerList({"IBM", "OLD", "STQ", "DOWN", "NONE", "A\tB", "Q\"\\T"});

  const std::string k = runInto("K.txt", {"quotes"});
  const std::string json = runInto("quotes.json", {"quotes", "--format", "json"});
  const std::string tsv = runInto("quotes.tsv", {"quotes", "--format=tsv"});
  const std::string expected = R"({"IBM": {"source": "primary", "date": "1998-06-08"},
      "OLD": {"source": "classic", "date": null}, "STQ": {"source": "backup", "date": null},
      "DOWN": {"source": "pages", "date": null}, "NONE": {"source": "pages", "date": null},
      "A\tB": {"source": "pages", "date": null}, "Q\"\\T": {"source": "pages", "date": null}})";
  // Without a note the first entry whose file is there reads the page:
  // "pages", a classic one, so its records say "classic".
  std::string classic = expected;
  // The pattern is 7 characters long with its quotes. The replacement does not contain it, so the
  // search runs out and the loop ends.
  for (std::size_t at; (at = classic.find("\"pages\"")) != std::string::npos;)
    classic.replace(at, 7, "\"classic\"");
  // The script gets the K file first, then the JSON, the TSV and the expected sources and dates.
  // Its exit status is the verdict; what it printed becomes the failure message.
  const ProgramEnd check = test::RunProgram(
      {"/usr/bin/env", "python3", std::string(PW_SOURCE_DIR) + "/tests/cli/records_check.py", k,
       json, tsv, classic},
      PlainEnvironment());
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;

  // The numbers as the rule writes them, and the escapes of JSON and TSV;
  // the records in the Tickerlist's order.
  const nlohmann::json records = nlohmann::json::parse(test::ReadFile(json));
  // The array's order is kept apart from the records, because the map below sorts by ticker and
  // would hide a wrong order.
  std::vector<std::string> order;
  std::map<std::string, nlohmann::json> byTicker;
  for (const nlohmann::json& r : records) {
    order.push_back(r["ticker"]);
    byTicker[r["ticker"]] = r;
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"A\tB", "DOWN", "IBM", "NONE", "OLD", "Q\"\\T", "STQ"}));
  // nlohmann keeps an object's keys sorted, so dump() gives them alphabetically whatever order the
  // command wrote. The comparison therefore pins names, values and number form, not the order of
  // the fields.
  EXPECT_EQ(byTicker["IBM"].dump(),
            R"({"change":-1.5,"change_percent":-1.06,"date":"1998-06-08","quote":140.25,)"
            R"("source":"primary","ticker":"IBM","time":"16:01","volume":3456789})");
  // 15/16 is 0.9375, so 112 15/16 is exactly 112.9375.
  EXPECT_EQ(byTicker["OLD"]["quote"].dump(), "112.9375");
  // dump() would show a number read as 7.0 with its ".0", so this also proves that the command
  // wrote a bare 7.
  EXPECT_EQ(byTicker["DOWN"].dump(),
            R"({"change":-0.125,"change_percent":-1.75,"quote":7,"source":"classic",)"
            R"("ticker":"DOWN","time":"09:30","volume":12000})");
  EXPECT_EQ(byTicker["NONE"].dump(),
            R"({"change":null,"change_percent":null,"quote":null,"source":"classic",)"
            R"("ticker":"NONE","time":"Jun 8","volume":null})");
  const std::string tsvText = test::ReadFile(tsv);
  // The newlines at both ends make this a whole row. The tab inside the ticker is written as a
  // backslash and a t, so it can't pass for a column break, and the missing date is an empty last
  // field.
  EXPECT_NE(tsvText.find("\nA\\tB\t12:05\t0.5\t0\t4\t1234567\tclassic\t\n"), std::string::npos)
      << tsvText;
  // A backslash is doubled but a quote stays as it is. 1/64 is 0.015625, which gives 3.015625;
  // "-0" loses its sign, and 12:01AM is 00:01.
  EXPECT_NE(tsvText.find("\nQ\"\\\\T\t00:01\t3.015625\t0\t2.04\t5\tclassic\t\n"), std::string::npos)
      << tsvText;
  // Without --format the K file's bytes are as they always were.
  EXPECT_NE(test::ReadFile(k).find("Volume\r\nA\tB     12:05PM  0.5        +0.00     +4.00%"),
            std::string::npos);
}

TEST_F(RecordsCommandTest, AnEmptyTableIsAnEmptyArrayAndAHeaderLine) {
  w_.tickerList({});
  // Nothing at all would not parse as JSON, so the brackets must come even without a record, just
  // as the TSV form keeps its column names.
  EXPECT_EQ(run({"quotes", "--format", "json"}).out, "[]\n");
  EXPECT_EQ(run({"quotes", "--format", "tsv"}).out,
            "ticker\ttime\tquote\tchange\tchange_percent\tvolume\tsource\tdate\n");
  EXPECT_EQ(run({"headlines", "--format", "json"}).out, "[]\n");
  EXPECT_EQ(run({"headlines", "--format", "tsv"}).out, "ticker\tdate\ttitle\turl\tsource\n");
}

TEST_F(RecordsCommandTest, HeadlineRecordsHoldTheLinesOfThePlainOutput) {
  w_.file("sources.toml", test::kEveryKindSources);
  // No page is stored first in this test, so the folder has to be made before the feed and its
  // note go in.
  std::filesystem::create_directories(w_.dir.file("ticker"));
  w_.file("ticker/IBM.xml", test::ReadFile(test::DataPath("sources/news_rss.xml")));
  // The note ties IBM.xml to the entry named "news", which is where the records' source comes
  // from.
  w_.file("ticker/IBM.source", "headlines feed news\n");
  w_.tickerList({"IBM"});
  const ProgramEnd plain = run({"headlines"});
  const ProgramEnd json = run({"headlines", "--format", "json"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json records = nlohmann::json::parse(json.out);
  // The records are indexed below, and nlohmann does not check an index into a const array, so a
  // wrong count has to stop the test here.
  ASSERT_EQ(records.size(), 5u);
  // The title is UTF-8: E2 80 93 is the en dash and C3 A9 the accented e. The <big> stays in as
  // text.
  EXPECT_EQ(records[0].dump(),
            "{\"date\":\"1998-06-09\",\"source\":\"news\",\"ticker\":\"IBM\","
            "\"title\":\"Acme & Sons wins <big> order \xE2\x80\x93 caf\xC3\xA9 chain\","
            "\"url\":\"https://news.example/acme/1\"}");
  // An item without a date has no date; one without a link no url.
  EXPECT_FALSE(records[2].contains("date"));
  // The two gaps are written differently: the date key is left out, while url is there with null.
  // Indexing a const object needs the key to exist, so this line counts on that.
  EXPECT_TRUE(records[3]["url"].is_null());
  // The titles are the plain lines' (in UTF-8), in the same order.
  std::size_t at = 0;
  // Line and record are walked side by side, with at on the start of the next line. The plain
  // output has one byte for a dash or an accented letter where UTF-8 has two or three, so bytes
  // above 0x7F are dropped on both sides and the ASCII rest is compared: "caf" against "caf".
  for (const nlohmann::json& record : records) {
    const std::size_t end = plain.out.find('\n', at);
    const std::string line = plain.out.substr(at, end - at);
    at = end + 1;
    std::string title;
    // The first " - " ends the date and ticker, as in "980609: IBM - Acme"; the 3 skips the
    // separator itself.
    for (char c : line.substr(line.find(" - ") + 3)) {
      // char may be signed, and then a byte such as 0x96 would be negative and pass for ASCII
      // without the cast.
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x80) title += c;
    }
    std::string ascii;
    for (char c : record["title"].get<std::string>())
      if (static_cast<unsigned char>(c) < 0x80) ascii += c;
    EXPECT_EQ(ascii, title);
  }

  // A classic page: its headlines' source, and a title with a tab and quotes.
  w_.file("sources.toml", "");
  // With an empty sources file the page itself supplies the headlines. The 270105 in the link is
  // the date 2027-01-05; in the title the tab is escaped and the quotes are not.
  w_.page("IBM", StockPage("IBM", "1", {{"http://n.example/270105/a.html", "Say \"hi\"\tnow"}}));
  const ProgramEnd classic = w_.run({"headlines", "--format", "tsv"}, {"TZ=UTC0"});
  EXPECT_EQ(classic.out,
            "ticker\tdate\ttitle\turl\tsource\n"
            "IBM\t2027-01-05\tSay \"hi\"\\tnow\thttp://n.example/270105/a.html\tclassic\n")
      << classic.err;
}

TEST_F(RecordsCommandTest, APageThatCannotBeReadStillLeavesJsonThatReads) {
  w_.page("AAA", StockPage("AAA", "1", {{"http://n.example/270105/a.html", "First"}}));
  // A folder in the page's place can't be read as a file whoever runs the test, which removed read
  // permission would not ensure for root.
  std::filesystem::create_directories(w_.dir.file("ticker/BBB.html"));
  w_.tickerList({"AAA", "BBB"});
  for (const char* command : {"headlines", "quotes"}) {
    SCOPED_TRACE(command);
    const ProgramEnd end = w_.run({command, "--format", "json"});
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_NE(end.err.find("BBB"), std::string::npos) << end.err;
    // parse() throws on text that breaks off, so this line fails if the error left the array
    // without its closing bracket.
    const nlohmann::json records = nlohmann::json::parse(end.out);
    ASSERT_EQ(records.size(), 1u) << end.out;
    EXPECT_EQ(records[0]["ticker"], "AAA");
  }
}

TEST_F(RecordsCommandTest, AReaderThatGoesAwayEndsTheCommandQuietly) {
  w_.page("ABC", StockPage("ABC", "12 1/2"));
  // The repeated ticker makes the output long. A single short record could already be in the pipe
  // before closeOutput(), and the command would then end normally.
  w_.tickerList(std::vector<std::string>(20000, "ABC"));
  for (const char* command : {"quotes", "headlines"}) {
    SCOPED_TRACE(command);
    ChildProcess child(w_.command({command, "--format", "json"}), PlainEnvironment());
    child.closeOutput();
    const ProgramEnd end = child.finish();
    // Writing to a pipe nobody reads raises SIGPIPE, whose default action ends the process. The
    // test wants exactly that end, not an exit status with a message about a failed write.
    EXPECT_EQ(end.signal, SIGPIPE);
    EXPECT_EQ(end.err, "");
  }
}

// records_match.py's verdict on the classic output and the records of the
// same run (all three saved into the working folder).
void ExpectRecordsMatch(const std::vector<std::string>& args) {
  // The first argument names the kind of comparison, "history", "listing" or "alerts"; the saved
  // files follow, classic output first, then JSON and TSV. For "history" the ticker stands
  // between.
  std::vector<std::string> all{"/usr/bin/env", "python3",
                               std::string(PW_SOURCE_DIR) + "/tests/cli/records_match.py"};
  all.insert(all.end(), args.begin(), args.end());
  const ProgramEnd check = test::RunProgram(all, PlainEnvironment());
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

constexpr char kHistoryHeader[] = "date,time,quote,change,change_percent,volume,source\n";

TEST_F(RecordsCommandTest, HistoryRecordsAndTheListingAgreeFieldByFieldWithTheCsv) {
  std::filesystem::create_directories(w_.dir.file("history"));
  // The rows cover the spellings to be converted: 4:01PM, "9:30 am" with a space, 12.50 with a
  // spare zero and a negative zero. In the last row the quoted fields read Jun 3, 98 and a,"b", so
  // neither their commas nor the doubled quotes may split or change them.
  w_.file("history/Q\"T.csv", std::string(kHistoryHeader) +
                                  "1998-06-01,4:01PM,12.50,-0.0,2.04,1234500,classic\n"
                                  "1998-06-02,9:30 am,0.125,-1.5,-0.75,0,K02061998.txt\n"
                                  "1998-06-03,\"Jun 3, 98\",13,0,0,7,\"a,\"\"b\"\"\"\n");
  w_.file("history/A\tB.csv", std::string(kHistoryHeader) + "1998-07-01,16:00,1,0,0,1,classic\n");
  // A file without even a header counts as a history with no records: the listing below shows it
  // with 0 and no dates.
  w_.file("history/EMPTY.csv", "");
  for (const std::string ticker : {"Q\"T", "A\tB"}) {
    SCOPED_TRACE(ticker);
    // The second ticker overwrites the h.* files of the first, which is fine because the script
    // has compared them by then.
    ExpectRecordsMatch({"history", ticker, runInto("h.csv", {"history", ticker}),
                        runInto("h.json", {"history", ticker, "--format", "json"}),
                        runInto("h.tsv", {"history", ticker, "--format=tsv"})});
  }
  ExpectRecordsMatch({"listing", runInto("l.csv", {"history"}),
                      runInto("l.json", {"history", "--format", "json"}),
                      runInto("l.tsv", {"history", "--format", "tsv"})});

  // The same day as both ends must still give that day's record, so the range includes its ends.
  const nlohmann::json range = nlohmann::json::parse(
      run({"history", "Q\"T", "--from", "1998-06-02", "--to", "1998-06-02", "--format", "json"})
          .out);
  ASSERT_EQ(range.size(), 1u);
  EXPECT_EQ(range[0].dump(),
            R"({"change":-1.5,"change_percent":-0.75,"date":"1998-06-02","quote":0.125,)"
            R"("source":"K02061998.txt","ticker":"Q\"T","time":"09:30","volume":0})");
  EXPECT_EQ(run({"history", "A\tB", "--format", "tsv"}).out,
            "ticker\tdate\ttime\tquote\tchange\tchange_percent\tvolume\tsource\n"
            "A\\tB\t1998-07-01\t16:00\t1\t0\t0\t1\tclassic\n");
  EXPECT_EQ(run({"history", "--format", "tsv"}).out,
            "ticker\tfirst\tlast\trecords\n"
            "A\\tB\t1998-07-01\t1998-07-01\t1\n"
            "EMPTY\t\t\t0\n"
            "Q\"T\t1998-06-01\t1998-06-03\t3\n");
}

TEST_F(RecordsCommandTest, ADamagedHistoryStillLeavesJsonThatReads) {
  std::filesystem::create_directories(w_.dir.file("history"));
  w_.file("history/ABC.csv", std::string(kHistoryHeader) +
                                 "1998-06-01,4:01PM,11,0,0,1,classic\n"
                                 "1998-06-02,4:01PM,twelve,0,0,1,classic\n");
  const ProgramEnd end = run({"history", "ABC", "--format", "json"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.err.find("line 3"), std::string::npos) << end.err;
  const nlohmann::json records = nlohmann::json::parse(end.out);
  ASSERT_EQ(records.size(), 1u) << end.out;
  EXPECT_EQ(records[0]["quote"], 11);
}

TEST_F(RecordsCommandTest, AlertRecordsAgreeFieldByFieldWithThePlainLines) {
  w_.page("IBM", StockPage("IBM", "151 1/4"));
  w_.page("A\tB", PageWithCells("A\tB", "12:05PM", "0.5", "-1/8", "+4.00%", "1,234,567"));
  w_.page("Q\"T", PageWithCells("Q\"T", "Jun 8", "N/A", "+0.00", "n/a", ""));
  w_.tickerList({"IBM", "A\tB", "Q\"T"});
  // Eight alerts fire. A\tB has a change of -0.125, 4% and 1234567 shares, which meets the three *
  // rules. IBM at 151.25 meets both of its own rules, then 2.04 >= 2.04 and 1234500 > 1000000, but
  // not change <= 0 with 0.25. Q"T meets just 0 <= 0, since cells without a number fire nothing.
  w_.file("alerts.txt",
          "IBM quote > 150\n"
          "IBM quote >= 12 1/3\n"
          "* change <= 0\n"
          "* change% >= 2.04\n"
          "* volume > 1,000,000\n");
  // runInto() can't serve here, as it expects status 0 and alerts ends with 4 when a rule has
  // fired.
  const auto into = [&](const std::string& name, const std::vector<std::string>& args) {
    const ProgramEnd end = run(args);
    EXPECT_EQ(end.exitCode, 4) << end.err;
    w_.file(name, end.out);
    return w_.dir.file(name);
  };
  const std::string plain = into("a.txt", {"alerts"});
  const std::string json = into("a.json", {"alerts", "--format", "json"});
  ExpectRecordsMatch({"alerts", plain, json, into("a.tsv", {"alerts", "--format=tsv"})});
  const std::string lines = test::ReadFile(plain);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 8) << lines;

  const nlohmann::json records = nlohmann::json::parse(test::ReadFile(json));
  ASSERT_EQ(records.size(), 8u);
  // In Tickerlist order: A\tB's three, then IBM's four.
  EXPECT_EQ(records[3].dump(),
            R"({"change":0.25,"change_percent":2.04,"field":"quote","number":150,"op":">",)"
            R"("quote":151.25,"source":"classic","ticker":"IBM","time":"16:01",)"
            R"("value":151.25,"volume":1234500})");
  // 12 1/3 has no exact decimal.
  EXPECT_TRUE(records[4]["number"].is_null());
  // The rule still fired on 151.25: the null replaces just the limit that can't be written
  // exactly, not the value compared with it.
  EXPECT_EQ(records[4]["value"], records[3]["value"]);
  // A row's cell that is no number is null beside the value that fired.
  EXPECT_EQ(records.back()["ticker"], "Q\"T");
  EXPECT_TRUE(records.back()["quote"].is_null());

  // 151.25 is below this limit, so nothing fires: the status drops from 4 to 0 and the array is
  // empty.
  w_.file("alerts.txt", "IBM quote > 1000\n");
  const ProgramEnd none = run({"alerts", "--format", "json"});
  EXPECT_EQ(none.exitCode, 0) << none.err;
  EXPECT_EQ(none.out, "[]\n");
}

TEST_F(RecordsCommandTest, AFormatOfAnotherNameIsAUsageError) {
  // The names are case-sensitive, so JSON is as unknown as xml, and a missing name has a message
  // of its own. No K01061998.txt exists in the folder, yet the complaint is about the options.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"history", "--format", "csv"},
       "pellwick history: unknown format \"csv\": --format takes tsv or json\n"},
      {{"history", "ABC", "--format=xml"},
       "pellwick history: unknown format \"xml\": --format takes tsv or json\n"},
      {{"alerts", "--format", "JSON"},
       "pellwick alerts: unknown format \"JSON\": --format takes tsv or json\n"},
      {{"alerts", "--format"}, "pellwick alerts: --format needs tsv or json\n"},
      {{"history", "--format", "json", "--import", "K01061998.txt"},
       "pellwick history: --import prints no records: --format is not for it\n"},
  };
  for (const auto& [args, message] : cases) {
    const ProgramEnd end = run(args);
    EXPECT_EQ(end.exitCode, 2) << message;
    EXPECT_EQ(end.err, message);
    // A script reading standard output must not get half a result, so a usage error leaves it
    // empty.
    EXPECT_EQ(end.out, "");
  }
}

TEST_F(RecordsCommandTest, AReaderThatGoesAwayEndsHistoryAndAlertsQuietly) {
  std::string records = kHistoryHeader;
  for (int i = 0; i < 20000; ++i) records += "1998-06-01,4:01PM,11,0,0,1,classic\n";
  std::filesystem::create_directories(w_.dir.file("history"));
  w_.file("history/ABC.csv", records);
  w_.page("ABC", StockPage("ABC", "12 1/2"));
  w_.tickerList(std::vector<std::string>(20000, "ABC"));
  // The quote is 12.5, so this rule fires for the ticker and the alerts have plenty to write.
  w_.file("alerts.txt", "* quote > 1\n");
  const std::vector<std::string> commands[] = {{"history", "ABC", "--format", "json"},
                                               {"history", "--format", "tsv"},
                                               {"alerts", "--format", "json"}};
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0]);
    ChildProcess child(w_.command(args), PlainEnvironment());
    child.closeOutput();
    const ProgramEnd end = child.finish();
    // A finished alerts run would end with status 4; here the signal has to end it first.
    EXPECT_EQ(end.signal, SIGPIPE);
    EXPECT_EQ(end.err, "");
  }
}

}  // namespace
}  // namespace pw
