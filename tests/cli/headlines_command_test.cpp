// pellwick headlines: the Headlines list's lines for the stored pages.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "cli/cli_fixture.h"

namespace pw {
namespace {

using test::CliWorkdir;
using test::ProgramEnd;
using test::StockPage;

// The two-digit year of today and its date key, so that the date shows.
std::string TodayKey() {
  // Local time, because the day in question is the one on the user's calendar; in UTC the key
  // could be a day off around midnight.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char key[16];
  // Gives the form used in the addresses: 980608 for 8 June 1998. Six digits and the closing null
  // fit well into the 16 bytes.
  std::strftime(key, sizeof key, "%y%m%d", &local);
  return key;
}

TEST(HeadlinesCommandTest, PrintsEveryHeadlineOrOneDaysInTickerlistOrder) {
  CliWorkdir w;
  const std::string today = TodayKey();
  // Windows-1252 bytes (é is 0xE9) stay as the page has them.
  w.page("ABC", StockPage("ABC", "1",
                          {{"http://news.example/" + today + "/a.html", "ABC wins order"},
                           {"http://news.example/980608/b.html", "Caf\xE9 chain buys ABC"},
                           {"/q?s=ABC", "ABC"}}));
  // The ticker is Windows-1252 text; its page's name is in UTF-8.
  w.page("\xC3\x89TOILE",
         StockPage("\xC9TOILE", "2", {{"http://news.example/980608/c.html", "\xC9toile opens"}}));
  w.page("ZED", StockPage("ZED", "3", {{"http://news.example/980608/d.html", "ZED"}}));
  // The Tickerlist puts É beside E, so between ABC and ZED.
  w.tickerList({"ZED", "\xC9TOILE", "ABC", "NOPAGE"});

  ProgramEnd all = w.run({"headlines"});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  EXPECT_EQ(all.err, "");
  EXPECT_EQ(all.out, today +
                         ": ABC - ABC wins order\n"
                         "??????: ABC - Caf\xE9 chain buys ABC\n"
                         "??????: \xC9TOILE - \xC9toile opens\n");

  ProgramEnd day = w.run({"headlines", "--day", "08.06.1998"});
  EXPECT_EQ(day.exitCode, 0) << day.err;
  EXPECT_EQ(day.out,
            "980608: ABC - Caf\xE9 chain buys ABC\n"
            "980608: \xC9TOILE - \xC9toile opens\n");

  ProgramEnd given = w.run({"headlines", "--day=08.06.1998", "ZED", "ABC"});
  EXPECT_EQ(given.out, "980608: ABC - Caf\xE9 chain buys ABC\n");
  // A ticker typed in UTF-8 is the Tickerlist's Windows-1252 one.
  ProgramEnd typed = w.run({"headlines", "\xC3\x89TOILE"});
  EXPECT_EQ(typed.exitCode, 0) << typed.err;
  EXPECT_EQ(typed.out, "??????: \xC9TOILE - \xC9toile opens\n");
}

TEST(HeadlinesCommandTest, ATickerGivenWithoutAStoredPageIsNamedAndTheOthersPrint) {
  CliWorkdir w;
  w.page("ABC", StockPage("ABC", "1", {{"http://news.example/980608/a.html", "One"}}));
  const ProgramEnd end = w.run({"headlines", "NOPE", "ABC"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.out, "??????: ABC - One\n");
  EXPECT_EQ(end.err, "pellwick headlines: NOPE: no stored page (" + w.pagePath("NOPE") +
                         " is not there; pellwick get NOPE fetches it)\n");
}

TEST(HeadlinesCommandTest, MoreThanTheWindowsThousandAreAllPrinted) {
  CliWorkdir w;
  std::vector<std::pair<std::string, std::string>> links;
  // The same text 1500 times under different addresses: repeated texts must not be merged.
  for (int i = 0; i < 1500; ++i)
    links.push_back({"http://news.example/980608/" + std::to_string(i) + ".html", "Item"});
  w.page("ABC", StockPage("ABC", "1", links));
  const ProgramEnd end = w.run({"headlines", "ABC"});
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(std::count(end.out.begin(), end.out.end(), '\n'), 1500);
}

// A line longer than the output's buffer goes out whole, between the
// buffered lines around it.
TEST(HeadlinesCommandTest, AHeadlineLongerThanTheOutputBufferIsPrintedWholeInItsPlace) {
  CliWorkdir w;
  const std::string longText(100 * 1024, 'x');
  w.page("ABC", StockPage("ABC", "1",
                          {{"http://news.example/980608/a.html", "One"},
                           {"http://news.example/980608/b.html", longText},
                           {"http://news.example/980608/c.html", "Three"}}));
  const ProgramEnd end = w.run({"headlines", "ABC"});
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_EQ(end.out, "??????: ABC - One\n??????: ABC - " + longText + "\n??????: ABC - Three\n");
}

TEST(HeadlinesCommandTest, AnUnreadablePageEndsTheRunAfterWhatWasPrinted) {
  CliWorkdir w;
  w.page("ABC", StockPage("ABC", "1", {{"http://news.example/980608/a.html", "One"}}));
  // create_directory makes one level only, so it depends on page() having created ticker/ above.
  std::filesystem::create_directory(w.pagePath("BAD"));
  w.page("ZED", StockPage("ZED", "1", {{"http://news.example/980608/z.html", "Two"}}));
  const ProgramEnd end = w.run({"headlines", "ABC", "BAD", "ZED"});
  EXPECT_EQ(end.exitCode, 1);
  // ABC was printed before BAD was opened, and ZED is not reached although its page is good.
  EXPECT_EQ(end.out, "??????: ABC - One\n");
  EXPECT_NE(end.err.find(w.pagePath("BAD")), std::string::npos) << end.err;
}

}  // namespace
}  // namespace pw
