// pellwick history, and the records pellwick get adds to it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "cli/cli_fixture.h"
#include "support/raw_http_server.h"

namespace pw {
namespace {

using test::CliWorkdir;
using test::ProgramEnd;
using test::RawHttpServer;
using test::RawResponse;
using test::ReadFile;
using test::StockLine;
using test::StockPage;

const std::string kHeader = "date,time,quote,change,change_percent,volume,source\n";
// Saved tables end their lines with \r\n, the history files with \n alone.
const std::string kTableHeader = "Ticker  Time     Quote      Change    Rel.[%]  Volume\r\n";

// The local day in the form of the history's date column, for records whose date the test cannot
// know beforehand.
std::string Today() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

// A saved plain quotes table of these rows.
std::string Table(const std::vector<std::string>& rows) {
  std::string text = kTableHeader;
  for (const std::string& row : rows) text += row + "\r\n";
  return text;
}

// Each test gets a working folder of its own, in which history/ does not exist until the command
// or writeHistory makes it.
class HistoryCommandTest : public ::testing::Test {
 protected:
  std::string history(const std::string& ticker) const {
    return ReadFile(w_.dir.file("history/" + ticker + ".csv"));
  }
  // Creates the folder first, as a test may write before any command ran. The ticker is used as
  // the file name unchanged, so a caller gives it in UTF-8.
  void writeHistory(const std::string& ticker, const std::string& bytes) const {
    std::filesystem::create_directories(w_.dir.file("history"));
    w_.file("history/" + ticker + ".csv", bytes);
  }

  CliWorkdir w_;
};

TEST_F(HistoryCommandTest, ThreeDownloadsOfWhichTwoPagesAreEqualGiveTwoRecords) {
  RawHttpServer server;
  // One answer for each download, used in this order. The second equals the first and must add no
  // record.
  server.enqueue(RawResponse::Ok(StockPage("ABC", "12 1/2")));
  server.enqueue(RawResponse::Ok(StockPage("ABC", "12 1/2")));
  server.enqueue(RawResponse::Ok(StockPage("ABC", "13 1/4")));
  for (int i = 0; i < 3; ++i) {
    const ProgramEnd end = w_.run({"--quote-host", server.hostPort(), "get", "ABC"});
    ASSERT_EQ(end.exitCode, 0) << end.err;
    EXPECT_EQ(end.err, "");
  }
  const std::string today = Today();
  // Fractions are stored as decimals: 12 1/2 becomes 12.5 and 13 1/4 becomes 13.25. Both records
  // carry the same day and time, so the differing quote alone is enough for a second one.
  EXPECT_EQ(history("ABC"), kHeader + today + ",4:01PM,12.5,0.25,2.04,1234500,classic\n" + today +
                                ",4:01PM,13.25,0.25,2.04,1234500,classic\n");
  const ProgramEnd printed = w_.run({"history", "ABC"});
  EXPECT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_EQ(printed.out, history("ABC"));
}

TEST_F(HistoryCommandTest, APageWhoseQuoteIsNoNumberIsStoredAndNamedButNotRecorded) {
  RawHttpServer server;
  server.enqueue(RawResponse::Ok(StockPage("ABC", "N/A")));
  // A page without any quote. It gets no history either, but unlike ABC no line about its history
  // appears in the error output.
  server.enqueue(RawResponse::Ok("<html>no such ticker</html>"));
  const ProgramEnd end = w_.run({"--quote-host", server.hostPort(), "get", "ABC", "ZZZ"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.err,
            "pellwick get: price history: ABC: no record: the quote \"N/A\" is not a number\n");
  // The failed record does not cost the download: the page is stored as it came.
  EXPECT_EQ(ReadFile(w_.pagePath("ABC")), StockPage("ABC", "N/A"));
  EXPECT_FALSE(test::PathExists(w_.dir.file("history/ABC.csv")));
  EXPECT_FALSE(test::PathExists(w_.dir.file("history/ZZZ.csv")));
}

TEST_F(HistoryCommandTest, AHandEditedHistoryIsLeftAloneAndTheDownloadSaysSo) {
  // The line added by hand is the last one, the place where a new record would have to follow.
  const std::string edited = kHeader + "1998-06-08,4:01PM,12.5,0.25,2.04,1234500,classic\n# mine\n";
  writeHistory("ABC", edited);
  RawHttpServer server;
  server.enqueue(RawResponse::Ok(StockPage("ABC", "13")));
  const ProgramEnd end = w_.run({"--quote-host", server.hostPort(), "get", "ABC"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.err.find(w_.dir.file("history/ABC.csv") +
                         ": not a price history as Pellwick writes it (its last line is no record"),
            std::string::npos)
      << end.err;
  // The history keeps its bytes, while the new page is stored all the same.
  EXPECT_EQ(history("ABC"), edited);
  EXPECT_EQ(ReadFile(w_.pagePath("ABC")), StockPage("ABC", "13"));
}

TEST_F(HistoryCommandTest, ImportsThreeTablesAndADuplicateDayInDateOrderOnce) {
  // Rows are cut to their first 59 characters. The volume still comes through, and the XYZ row,
  // which is not cut, is imported too.
  const std::string abc = StockLine("ABC", "12 1/2").substr(0, 59);
  // The date of the records comes from the file name, day first: K03061998.txt is 1998-06-03.
  w_.file("K03061998.txt", Table({StockLine("ABC", "13").substr(0, 59), StockLine("XYZ", "5")}));
  w_.file("K01061998.txt", Table({abc}));
  w_.file("K02061998.txt", Table({StockLine("ABC", "12 3/4").substr(0, 59)}));
  std::filesystem::create_directories(w_.dir.file("copies"));
  // A copy in another folder has the same name, so the same day and source; its row must count as
  // there already.
  w_.file("copies/K02061998.txt", Table({StockLine("ABC", "12 3/4").substr(0, 59)}));
  // A download of the 4th is there already; the import goes before it.
  writeHistory("ABC", kHeader + "1998-06-04,4:01PM,14,0.25,2.04,1234500,classic\n");

  // The tables are given as 3rd, 1st, 2nd and 2nd again, so the date order in the result is the
  // import's work and not the command line's.
  const ProgramEnd end =
      w_.run({"history", "--import", w_.dir.file("K03061998.txt"), w_.dir.file("K01061998.txt"),
              w_.dir.file("K02061998.txt"), w_.dir.file("copies/K02061998.txt")});
  EXPECT_EQ(end.exitCode, 0) << end.err;
  // The four are ABC on three days and XYZ on one; the one there already is the copy's row.
  EXPECT_EQ(end.out, "4 records added to history/ (1 were there already)\n");
  // An imported record names its table in the last column, where a download has classic.
  const std::string expected = kHeader +
                               "1998-06-01,4:01PM,12.5,0.25,2.04,1234500,K01061998.txt\n"
                               "1998-06-02,4:01PM,12.75,0.25,2.04,1234500,K02061998.txt\n"
                               "1998-06-03,4:01PM,13,0.25,2.04,1234500,K03061998.txt\n"
                               "1998-06-04,4:01PM,14,0.25,2.04,1234500,classic\n";
  EXPECT_EQ(history("ABC"), expected);
  EXPECT_EQ(history("XYZ"), kHeader + "1998-06-03,4:01PM,5,0.25,2.04,1234500,K03061998.txt\n");

  // The same tables once more: nothing new.
  const ProgramEnd again = w_.run({"history", "--import", w_.dir.file("K01061998.txt")});
  EXPECT_EQ(again.out, "0 records added to history/ (1 were there already)\n");
  EXPECT_EQ(history("ABC"), expected);
  // Only the histories themselves remain in the folder, with no temporary file beside them.
  EXPECT_EQ(test::FilesIn(w_.dir.file("history")),
            (std::vector<std::string>{"ABC.csv", "XYZ.csv"}));
}

TEST_F(HistoryCommandTest, ATableThatCannotBeReadImportsNothingAndARowThatIsNoQuoteIsNamed) {
  w_.file("K01061998.txt", Table({StockLine("ABC", "12").substr(0, 59)}));
  // The readable table comes first and is still not imported. Not even the folder history/ exists
  // afterwards, so nothing is written before all the tables have been read.
  const ProgramEnd missing =
      w_.run({"history", "--import", w_.dir.file("K01061998.txt"), w_.dir.file("K02061998.txt")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("K02061998.txt"), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("nothing was imported"), std::string::npos);
  EXPECT_FALSE(test::PathExists(w_.dir.file("history")));

  // Within a readable table the rule is milder: the bad row is named and left out, the good row
  // after it is imported, and the exit code is 1.
  w_.file("K02061998.txt", Table({"BAD     4:01PM   N/A        +1/4      +2.04%   1,234,500",
                                  StockLine("ABC", "13").substr(0, 59)}));
  const ProgramEnd bad = w_.run({"history", "--import", w_.dir.file("K02061998.txt")});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.err, "pellwick history: " + w_.dir.file("K02061998.txt") +
                         " line 2: BAD: the quote \"N/A\" is not a number; not imported\n");
  EXPECT_EQ(history("ABC"), kHeader + "1998-06-02,4:01PM,13,0.25,2.04,1234500,K02061998.txt\n");
}

TEST_F(HistoryCommandTest, ARelativeTableIsTheStartFoldersNotTheWorkingFolders) {
  test::ScopedTempDir start;
  test::WriteFile(start.file("K01061998.txt"), Table({StockLine("ABC", "12").substr(0, 59)}));
  // A shell changes to the start folder, and exec then puts the program in its place, so the exit
  // code and the output are the program's own. The table exists only in the start folder; looking
  // for it in --workdir would fail.
  const ProgramEnd end =
      test::RunProgram({"/bin/sh", "-c",
                        "cd '" + start.path() + "' && exec '" + test::kPellwick + "' --workdir '" +
                            w_.dir.path() + "' history --import K01061998.txt"},
                       test::PlainEnvironment());
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_EQ(history("ABC"), kHeader + "1998-06-01,4:01PM,12,0.25,2.04,1234500,K01061998.txt\n");
}

TEST_F(HistoryCommandTest, PrintsTheRecordsOfARangeAndListsTheTickers) {
  writeHistory("ABC", kHeader +
                          "1998-06-01,4:01PM,11,0,0,1,classic\n"
                          "1998-06-02,4:01PM,12,0,0,1,classic\n"
                          "1998-06-03,4:01PM,13,0,0,1,classic\n");
  // The comma in this ticker makes the listing put quotes around it, as its output is CSV.
  writeHistory("A,B", kHeader + "1998-07-01,4:01PM,1,0,0,1,classic\n");
  // An empty file counts as a history without records: it is listed with no days and a count of 0.
  writeHistory("EMPTY", "");
  // Not a .csv file, so the listing passes over it.
  w_.file("history/notes.txt", "mine");
  // Both ends belong to the range: the same day as --from and --to gives that day's record. The
  // option's value may follow a space or an equals sign.
  const ProgramEnd range = w_.run({"history", "ABC", "--from", "1998-06-02", "--to=1998-06-02"});
  EXPECT_EQ(range.exitCode, 0) << range.err;
  EXPECT_EQ(range.out, kHeader + "1998-06-02,4:01PM,12,0,0,1,classic\n");
  EXPECT_EQ(w_.run({"history", "ABC", "--from", "1998-06-03"}).out,
            kHeader + "1998-06-03,4:01PM,13,0,0,1,classic\n");

  const ProgramEnd list = w_.run({"history"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out,
            "ticker,first,last,records\n"
            "\"A,B\",1998-07-01,1998-07-01,1\n"
            "ABC,1998-06-01,1998-06-03,3\n"
            "EMPTY,,,0\n");
}

TEST_F(HistoryCommandTest, ABadCommandLineIsAUsageErrorAndTouchesNothing) {
  // The file exists, so its refusal below rests on the name alone.
  w_.file("Kfoo.txt", Table({}));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"history", "--import", w_.dir.file("Kfoo.txt")},
       "\"" + w_.dir.file("Kfoo.txt") +
           "\" is no saved quotes table: their names are K<ddmmyyyy>.txt"},
      {{"history", "--import"}, "--import needs at least one file"},
      {{"history", "../ABC"}, "\"../ABC\" cannot be a ticker: it cannot name a file in history/"},
      {{"history", "ABC", "XYZ"}, "history takes one ticker, not 2"},
      {{"history", "ABC", "--from", "1998-06-09", "--to", "1998-06-01"},
       "--from 1998-06-09 is after --to 1998-06-01"},
      {{"history", "ABC", "--from", "10000-01-01"},
       "bad date \"10000-01-01\": --from takes a day YYYY-MM-DD (years 0001 to 9999)"},
      {{"history", "ABC", "--to"}, "--to needs a value"},
      {{"history", "ABC", "--size", "10x10"},
       "unknown option --size of history (pellwick history --help lists them)"},
      {{"history", "ABC", "--import", "K01061998.txt"},
       "--import takes files only, no ticker or days"},
  };
  // A wrong command line ends with 2, where the failures in the other tests end with 1. The
  // message is compared whole and nothing goes to the standard output.
  for (const auto& [args, message] : cases) {
    const ProgramEnd end = w_.run(args);
    EXPECT_EQ(end.exitCode, 2) << message;
    EXPECT_EQ(end.err, "pellwick history: " + message + "\n");
    EXPECT_EQ(end.out, "");
  }
  // Checked once after all the cases: none of them may have created the folder.
  EXPECT_FALSE(test::PathExists(w_.dir.file("history")));
}

// The window names a history by the ticker's Windows-1252 bytes, as
// t_list.txt holds them; a ticker is typed in UTF-8.
TEST_F(HistoryCommandTest, ATickerTypedInUtf8FindsTheHistoryOfItsWindows1252Text) {
  const std::string records = kHeader + "1998-06-01,4:01PM,11,0,0,1,classic\n";
  // As the window names it: the ticker's Windows-1252 text in UTF-8.
  writeHistory("M\xC3\xBCller", records);
  const ProgramEnd printed = w_.run({"history", "M\xC3\xBCller"});
  EXPECT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_EQ(printed.out, records);
  // plot finds the history by the same typed name.
  const ProgramEnd plot = w_.run({"plot", "M\xC3\xBCller", "--out", w_.dir.file("m.svg")});
  EXPECT_EQ(plot.exitCode, 0) << plot.err;
  EXPECT_TRUE(test::PathExists(w_.dir.file("m.svg")));

  // The first is good UTF-8, but its Cyrillic letters have no place in Windows-1252. The second
  // has the single byte FC, which is \xFC in Windows-1252 but not valid UTF-8.
  const std::pair<std::string, std::string> refused[] = {
      {"\xD0\x96\xD1\x83\xD0\xBA", "tickers are Windows-1252 text, which has no"},
      {"M\xFCller", "it is not UTF-8 text"},
  };
  for (const auto& [ticker, says] : refused) {
    // history gets --out as well, and the message expected from it is still the one about the
    // ticker.
    for (const char* command : {"history", "plot"}) {
      SCOPED_TRACE(command);
      const ProgramEnd end = w_.run({command, ticker, "--out", w_.dir.file("x.svg")});
      EXPECT_EQ(end.exitCode, 2);
      // rfind from position 0 finds the text only at the very beginning, so what follows the
      // reason is not compared.
      EXPECT_EQ(end.err.rfind(std::string("pellwick ") + command + ": \"" + ticker +
                                  "\" cannot be a ticker: " + says,
                              0),
                0u)
          << end.err;
      EXPECT_EQ(end.out, "");
    }
  }
}

TEST_F(HistoryCommandTest, ADamagedHistoryPrintsTheRecordsBeforeTheDamageAndFails) {
  writeHistory("ABC", kHeader +
                          "1998-06-01,4:01PM,11,0,0,1,classic\n"
                          "10000-01-01,4:01PM,12,0,0,1,classic\n");
  const ProgramEnd end = w_.run({"history", "ABC"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.out, kHeader + "1998-06-01,4:01PM,11,0,0,1,classic\n");
  EXPECT_NE(end.err.find("line 3 does not begin with a date YYYY-MM-DD"), std::string::npos)
      << end.err;
  const ProgramEnd missing = w_.run({"history", "XYZ"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("no price history of XYZ yet"), std::string::npos) << missing.err;
}

// A file of 1 GB that holds no line end after its header (a disk error,
// say): every reader stops at the first 64 KB of it, and nothing is
// written to it.
TEST_F(HistoryCommandTest, AHistoryOfAGigabyteWithoutRecordsIsNamedAtOnceAndKept) {
  writeHistory("ABC", kHeader);
  const std::string path = w_.dir.file("history/ABC.csv");
  // Growing the file this way fills it with zero bytes, so no further line end follows the header.
  // Most file systems store such a stretch without using the space.
  std::filesystem::resize_file(path, 1024ull * 1024 * 1024);
  // The three readers: one ticker's records, the listing of all tickers and the plot. Each has to
  // name the damaged file and fail.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"history", "ABC"},
                                               {"history"},
                                               {"plot", "ABC", "--out", w_.dir.file("x.svg")}}) {
    const ProgramEnd end = w_.run(args);
    EXPECT_EQ(end.exitCode, 1) << args[0];
    EXPECT_NE(end.err.find(path + ": not a price history as Pellwick writes it"), std::string::npos)
        << end.err;
  }
  // get is the one that writes, and it must refuse as well.
  RawHttpServer server;
  server.enqueue(RawResponse::Ok(StockPage("ABC", "13")));
  const ProgramEnd get = w_.run({"--quote-host", server.hostPort(), "get", "ABC"});
  EXPECT_EQ(get.exitCode, 1);
  EXPECT_NE(get.err.find("not a price history as Pellwick writes it"), std::string::npos)
      << get.err;
  // The size is unchanged, so get appended nothing, and the failed plot left no picture behind.
  EXPECT_EQ(std::filesystem::file_size(path), 1024ull * 1024 * 1024);
  EXPECT_FALSE(test::PathExists(w_.dir.file("x.svg")));
}

}  // namespace
}  // namespace pw
