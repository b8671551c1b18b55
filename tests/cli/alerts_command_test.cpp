// pellwick alerts: the rules of alerts.txt against the stored pages, as a
// cron job runs it.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_fixture.h"
#include "support/session_bus.h"

namespace pw {
namespace {

using test::CliWorkdir;
using test::ProgramEnd;
using test::StockPage;

constexpr int kFired = 4;

class AlertsCommandTest : public ::testing::Test {
 protected:
  AlertsCommandTest() {
    // StockPage: change +1/4, change% +2.04%, volume 1,234,500.
    w_.page("IBM", StockPage("IBM", "151 1/4"));
    w_.page("MSFT", StockPage("MSFT", "20.50"));
    w_.page("ZED", StockPage("ZED", "3"));
    w_.tickerList({"ZED", "MSFT", "IBM", "NEVER"});
  }
  CliWorkdir w_;
};

TEST_F(AlertsCommandTest, EachRuleThatFiresIsALineInTickerlistOrderAndTheStatusIsFour) {
  w_.file("alerts.txt",
          "# my alerts\n"
          "IBM quote > 150\n"
          "MSFT quote > 150\n"
          "* change% >= 2.04   # every ticker\n"
          "\n"
          "MSFT quote <= 20 1/2\r\n"
          "ZED volume < 1,000,000\n");
  const ProgramEnd end = w_.run({"alerts"});
  EXPECT_EQ(end.exitCode, kFired) << end.err;
  // NEVER, of the list, has no page yet and no rule of its own: not a word.
  EXPECT_EQ(end.err, "");
  EXPECT_EQ(end.out,
            "IBM quote 151 1/4 > 150\n"
            "IBM change% +2.04% >= 2.04\n"
            "MSFT change% +2.04% >= 2.04\n"
            "MSFT quote 20.50 <= 20 1/2\n"
            "ZED change% +2.04% >= 2.04\n");

  // Only the tickers given.
  const ProgramEnd given = w_.run({"alerts", "MSFT"});
  EXPECT_EQ(given.exitCode, kFired);
  EXPECT_EQ(given.out, "MSFT change% +2.04% >= 2.04\nMSFT quote 20.50 <= 20 1/2\n");

  w_.file("alerts.txt", "IBM quote > 151.25\n* volume > 2,000,000\n");
  const ProgramEnd none = w_.run({"alerts"});
  EXPECT_EQ(none.exitCode, 0) << none.err;
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "");
}

TEST_F(AlertsCommandTest, TheRulesMayBeElsewhereAndMustBeThere) {
  w_.file("mine.txt", "IBM quote > 1\n");
  ProgramEnd end = w_.run({"--alerts", "mine.txt", "alerts"});
  EXPECT_EQ(end.exitCode, kFired) << end.err;
  EXPECT_EQ(end.out, "IBM quote 151 1/4 > 1\n");
  end = w_.run({"alerts"}, {"PELLWICK_ALERTS=" + w_.dir.file("mine.txt")});
  EXPECT_EQ(end.exitCode, kFired) << end.err;

  end = w_.run({"alerts"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.out, "");
  EXPECT_EQ(end.err, "pellwick alerts: no price alert rules: " + w_.dir.file("alerts.txt") +
                         " is not there (one rule a line, such as IBM quote > 150)\n");
}

TEST_F(AlertsCommandTest, ABadRuleIsNamedWithItsLineAndNothingIsChecked) {
  const std::string path = w_.dir.file("alerts.txt");
  struct Case {
    std::string rules;
    std::string says;
  } cases[] = {
      {"IBM quote > 1\nIBM quote = 150\n", path + " line 2: \"=\" is no operator"},
      {"IBM price > 1\n", path + " line 1: unknown field \"price\""},
      {"\n\nIBM quote > 1e999\n", path + " line 3: \"1e999\" is no number"},
      {"IBM quote > nan\n", path + " line 1: \"nan\" is no number"},
      {"../x quote > 1\n", path + " line 1: \"../x\" cannot be a ticker"},
      {"IBM quote >\n", path + " line 1: no number after \">\""},
      {"IBM quote > " + std::string(1 << 20, '1') + "\n", path + " line 1: \"111"},
  };
  for (const Case& c : cases) {
    w_.file("alerts.txt", c.rules);
    const ProgramEnd end = w_.run({"alerts"});
    EXPECT_EQ(end.exitCode, 2) << c.says;
    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.err.rfind("pellwick alerts: " + c.says, 0), 0u) << end.err.substr(0, 300);
    EXPECT_EQ(std::count(end.err.begin(), end.err.end(), '\n'), 1) << c.says;
    EXPECT_LT(end.err.size(), 400u);
  }
  // A file of 100 MB is refused without being read whole.
  w_.file("alerts.txt", "IBM quote > 1\n");
  std::filesystem::resize_file(path, 100u << 20);
  const ProgramEnd huge = w_.run({"alerts"});
  EXPECT_EQ(huge.exitCode, 2);
  EXPECT_EQ(huge.err, "pellwick alerts: " + path +
                          " is larger than 4 MB, more than any rule file needs (a rule takes a "
                          "line of about 20 bytes)\n");
  // Nothing of the user's is touched.
  EXPECT_EQ(std::filesystem::file_size(path), 100u << 20);
}

TEST_F(AlertsCommandTest, TickersWithoutAPageAndPagesThatCannotBeReadAreNamed) {
  w_.file("alerts.txt", "IBM quote > 1\nNOPE quote > 1\nMSFT quote > 1\n");
  // A ticker a rule names has no page: said, the rest still fires.
  ProgramEnd end = w_.run({"alerts"});
  EXPECT_EQ(end.exitCode, kFired);
  EXPECT_EQ(end.out, "IBM quote 151 1/4 > 1\nMSFT quote 20.50 > 1\n");
  EXPECT_EQ(end.err, "pellwick alerts: NOPE: no stored page (" + w_.pagePath("NOPE") +
                         " is not there; pellwick get NOPE fetches it)\n");
  // One given by name is a failure, as for every command.
  end = w_.run({"alerts", "IBM", "GONE"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.out, "IBM quote 151 1/4 > 1\n");
  EXPECT_NE(end.err.find("GONE: no stored page"), std::string::npos) << end.err;
  // A page that cannot be read fails the run, and the others are checked.
  std::filesystem::remove(w_.pagePath("IBM"));
  std::filesystem::create_directory(w_.pagePath("IBM"));
  end = w_.run({"alerts"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.out, "MSFT quote 20.50 > 1\n");
  EXPECT_NE(end.err.find(w_.pagePath("IBM")), std::string::npos) << end.err;
}

TEST_F(AlertsCommandTest, AValueThatIsNoNumberIsNamedAndItsRulesAreNotChecked) {
  w_.page("IBM", StockPage("IBM", "N/A"));
  w_.file("alerts.txt", "IBM quote < 1\n* volume > 1\n");
  const ProgramEnd end = w_.run({"alerts", "IBM"});
  EXPECT_EQ(end.exitCode, kFired);
  EXPECT_EQ(end.out, "IBM volume 1,234,500 > 1\n");
  EXPECT_EQ(end.err,
            "pellwick alerts: IBM: quote \"N/A\" is no number; not checked: the rule of line 1\n");
}

TEST_F(AlertsCommandTest, WithNotifyTheDesktopIsToldOnceWhatFired) {
  w_.file("alerts.txt", "IBM quote > 150\n* change% > 2\n");
  test::TestSessionBus bus;
  test::NotificationListener listener(bus.address());
  const ProgramEnd end = w_.run({"alerts", "--notify"}, {bus.environmentEntry()});
  EXPECT_EQ(end.exitCode, kFired) << end.err;
  EXPECT_EQ(end.err, "");
  const std::vector<test::ReceivedNotification> got = listener.waitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].summary, "4 price alerts fired");
  EXPECT_EQ(got[0].body,
            "IBM quote 151 1/4 > 150\nIBM change% +2.04% > 2\nMSFT change% +2.04% > 2\n"
            "ZED change% +2.04% > 2");
  // Nothing fired: nothing to tell.
  w_.file("alerts.txt", "IBM quote > 1000\n");
  EXPECT_EQ(w_.run({"alerts"}, {"PELLWICK_NOTIFY=1", bus.environmentEntry()}).exitCode, 0);
  EXPECT_EQ(listener.received().size(), 1u);
}

TEST_F(AlertsCommandTest, WithoutASessionBusTheNotificationIsNamedOnceAndTheRunGoesOn) {
  w_.file("alerts.txt", "IBM quote > 150\n* quote > 0\n");
  const ProgramEnd end = w_.run({"alerts", "--notify"});
  EXPECT_EQ(end.exitCode, kFired);
  EXPECT_EQ(std::count(end.out.begin(), end.out.end(), '\n'), 4);
  EXPECT_EQ(end.err,
            "pellwick alerts: the desktop notification was not sent: there is no session bus "
            "(DBUS_SESSION_BUS_ADDRESS is not set, and XDG_RUNTIME_DIR holds none)\n");
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

// With a sources file the rules read the stored answer of the entry that
// stored it, as the quotes table does.
TEST_F(AlertsCommandTest, TheRulesReadTheAnswersOfASourcesFile) {
  w_.file("sources.toml",
          "[[quotes]]\nname = \"api\"\nurl = \"http://api.test/q?s={ticker}\"\n"
          "format = \"json\"\nquote = \"/price\"\nvolume = \"/volume\"\n");
  w_.file("ticker/ACME.json", R"({"price": 42.5, "volume": 1200})");
  w_.file("ticker/ACME.source", "quotes json api\n");
  w_.file("ticker/BAD.json", R"({"price": "n/a"})");
  w_.file("ticker/BAD.source", "quotes json api\n");
  w_.file("alerts.txt", "ACME quote > 40\nACME volume < 1000\nBAD quote > 1\n");
  const ProgramEnd end = w_.run({"alerts", "ACME", "BAD"});
  EXPECT_EQ(end.exitCode, 4) << end.err;
  EXPECT_EQ(end.out, "ACME quote 42.5 > 40\n");
  EXPECT_NE(end.err.find("BAD"), std::string::npos) << end.err;
}

}  // namespace
}  // namespace pw
