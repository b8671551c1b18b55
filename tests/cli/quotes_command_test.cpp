// pellwick quotes: the quotes table of the stored pages on standard output.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "cli/cli_fixture.h"

namespace pw {
namespace {

using test::ChildOptions;
using test::ChildProcess;
using test::CliWorkdir;
using test::PlainEnvironment;
using test::ProgramEnd;
using test::StockLine;
using test::StockPage;

const std::string kHeader = "Ticker  Time     Quote      Change    Rel.[%]  Volume";
// In the CSV form every field is quoted, the names of the columns included.
const std::string kCsvHeader = "\"Ticker\",\"Time\",\"Quote\",\"Change\",\"Rel.[%]\",\"Volume\"";

// Every line ends in CR LF, the last one too, as the command writes them.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The pages are stored beforehand, so the command has nothing to fetch. Tests add the list or
// further pages as they need.
class QuotesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w_.page("ABC", StockPage("ABC", "12 1/2"));
    w_.page("xyz", StockPage("xyz", "3 1/8"));
    // This name has a page and is put in the list, yet the table must leave it out; without the
    // page its absence would prove nothing.
    w_.page("DateiListe:", StockPage("DateiListe:", "1"));
  }
  CliWorkdir w_;
};

TEST_F(QuotesCommandTest, PrintsTheTableOfTheListInTickerlistOrderPlainAndCsv) {
  // The list's order is the file's; the table's is the Tickerlist's.
  w_.tickerList({"xyz", "NOPAGE", "DateiListe:", "", "ABC", "ABC"});
  const std::string abc = StockLine("ABC", "12 1/2");
  const std::string xyz = StockLine("xyz", "3 1/8");

  const ProgramEnd plain = w_.run({"quotes"});
  EXPECT_EQ(plain.exitCode, 0);
  EXPECT_EQ(plain.err, "");
  // Of six entries three remain. The one without a page, the blank one and DateiListe: are dropped
  // without a message, ABC stays twice, and it comes before xyz although the list has it last.
  EXPECT_EQ(plain.out, Lines({kHeader, abc, abc, xyz}));

  const ProgramEnd csv = w_.run({"quotes", "--csv"});
  EXPECT_EQ(csv.exitCode, 0);
  // The volume has commas of its own, so it needs the quotes to remain one field.
  const std::string abcCsv = "\"ABC\",\"4:01PM\",\"12 1/2\",\"+1/4\",\"+2.04%\",\"1,234,500\"";
  const std::string xyzCsv = "\"xyz\",\"4:01PM\",\"3 1/8\",\"+1/4\",\"+2.04%\",\"1,234,500\"";
  EXPECT_EQ(csv.out, Lines({kCsvHeader, abcCsv, abcCsv, xyzCsv}));
}

TEST_F(QuotesCommandTest, TickersGivenAreTakenInTheirOrderAndTheListIsLeftAlone) {
  // The list lacks xyz, so its row can only come from the arguments.
  w_.tickerList({"ABC"});
  const ProgramEnd end = w_.run({"quotes", "xyz", "ABC"});
  EXPECT_EQ(end.exitCode, 0) << end.err;
  // Tickers given by hand are not sorted: xyz stays ahead of ABC, the reverse of the table made
  // from the list.
  EXPECT_EQ(end.out, Lines({kHeader, StockLine("xyz", "3 1/8"), StockLine("ABC", "12 1/2")}));
  EXPECT_EQ(test::ReadFile(w_.dir.file("t_list.txt")), "ABC\r\n");
}

TEST_F(QuotesCommandTest, ATickerGivenWithoutAStoredPageIsNamedAndTheOthersPrint) {
  for (const char* form : {"plain", "csv"}) {
    SCOPED_TRACE(form);
    std::vector<std::string> args{"quotes", "NOPE", "ABC", "GONE"};
    if (std::string(form) == "csv") args.insert(args.begin() + 1, "--csv");
    const ProgramEnd end = w_.run(args);
    EXPECT_EQ(end.exitCode, 1);
    // Skips the header, which differs between the two forms, by cutting after the first newline.
    EXPECT_EQ(end.out.substr(end.out.find('\n') + 1),
              std::string(form) == "csv"
                  ? "\"ABC\",\"4:01PM\",\"12 1/2\",\"+1/4\",\"+2.04%\",\"1,234,500\"\r\n"
                  : StockLine("ABC", "12 1/2") + "\r\n");
    // A ticker asked for by name is reported when its page is missing, in the order given, while
    // one from the list is passed over without a word.
    EXPECT_EQ(end.err, "pellwick quotes: NOPE: no stored page (" + w_.pagePath("NOPE") +
                           " is not there; pellwick get NOPE fetches it)\n"
                           "pellwick quotes: GONE: no stored page (" +
                           w_.pagePath("GONE") + " is not there; pellwick get GONE fetches it)\n");
  }
}

TEST_F(QuotesCommandTest, AListOfAnyLengthIsPrintedWhole) {
  std::vector<std::string> list;
  std::vector<std::string> expected{kHeader};
  for (int i = 0; i < 150; ++i) {
    char name[8];
    // The zeros keep the order by name the same as the order by number, T009 before T010, so
    // expected can be built in the loop.
    std::snprintf(name, sizeof name, "T%03d", i);
    w_.page(name, StockPage(name, std::to_string(i)));
    list.push_back(name);
    expected.push_back(StockLine(name, std::to_string(i)));
  }
  w_.tickerList(list);
  EXPECT_EQ(w_.run({"quotes"}).out, Lines(expected));
}

TEST_F(QuotesCommandTest, AHundredThousandTickersWithoutPagesAndNoListAtAll) {
  std::string list;
  for (int i = 0; i < 100000; ++i) list += "N" + std::to_string(i) + "\r\n";
  w_.file("t_list.txt", list);
  ProgramEnd end = w_.run({"quotes", "--csv"});
  // None of these tickers has a page, and that alone is no error for a list: the header is printed
  // and the status is 0.
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_EQ(end.out, kCsvHeader + "\r\n");

  // Nothing is made in a working folder without a list.
  CliWorkdir empty;
  // A missing list counts as an empty one.
  end = empty.run({"quotes"});
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.out, kHeader + "\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(empty.dir.path()));
}

TEST_F(QuotesCommandTest, AnUnreadablePageOrListEndsWithWhatWasReadAndStatusOne) {
  // A folder in the place of a page, then of the list.
  std::filesystem::create_directory(w_.pagePath("BAD"));
  // A folder at the page's path is there but cannot be read, unlike a missing page. The table
  // breaks off at BAD, so xyz is not printed although its page is good.
  ProgramEnd end = w_.run({"quotes", "ABC", "BAD", "xyz"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.out, Lines({kHeader, StockLine("ABC", "12 1/2")}));
  EXPECT_NE(end.err.find(w_.pagePath("BAD")), std::string::npos) << end.err;
  EXPECT_NE(end.err.find("the table holds the lines before it"), std::string::npos);

  std::filesystem::create_directory(w_.dir.file("t_list.txt"));
  end = w_.run({"quotes"});
  EXPECT_EQ(end.exitCode, 1);
  // When the list cannot be read not even the header is printed, unlike when there is no list.
  EXPECT_EQ(end.out, "");
  EXPECT_NE(end.err.find("t_list.txt"), std::string::npos) << end.err;
}

TEST_F(QuotesCommandTest, AReaderThatGoesAwayEndsTheCommandQuietly) {
  // Far more than a pipe holds.
  w_.tickerList(std::vector<std::string>(20000, "ABC"));
  // With the default action the signal ends the process, so there is no exit code and -1 stands
  // for that. With SIGPIPE ignored the write fails instead, and the command has to end by itself
  // with status 1.
  struct Case {
    bool sigpipeIgnored;
    int signal;
    int exitCode;
  } cases[] = {{false, SIGPIPE, -1}, {true, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sigpipeIgnored);
    ChildOptions options;
    options.sigpipeIgnored = c.sigpipeIgnored;
    ChildProcess child(w_.command({"quotes"}), PlainEnvironment(), options);
    // Waiting for the header makes sure that the command is already writing when its reader goes
    // away.
    ASSERT_TRUE(child.readOutput(kHeader.size()));
    EXPECT_EQ(child.out().substr(0, kHeader.size()), kHeader);
    child.closeOutput();
    const ProgramEnd end = child.finish();
    EXPECT_EQ(end.signal, c.signal);
    EXPECT_EQ(end.exitCode, c.exitCode);
    // A reader that has seen enough is no error worth a message, whichever way the command ends.
    EXPECT_EQ(end.err, "");
  }
}

TEST_F(QuotesCommandTest, OutputThatCannotBeWrittenIsReported) {
  w_.tickerList({"ABC"});
  ChildOptions options;
  // On Linux each write to this device fails as if the disk were full. Unlike a closed pipe, this
  // means lost output, so the user has to be told.
  options.outFile = "/dev/full";
  const ProgramEnd end = test::RunProgram(w_.command({"quotes"}), PlainEnvironment(), options);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.err.find("Cannot write the output"), std::string::npos) << end.err;
}

}  // namespace
}  // namespace pw
