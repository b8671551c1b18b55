// A script's run against the demo service in a shell without a display:
// get, then the CSV table and the price alerts.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_fixture.h"
#include "demo/demo_service.h"

namespace pw {
namespace {

TEST(CliDemoTest, GetThenQuotesCsvPrintsTheTableOfEveryTickerOfTheList) {
  demo::DemoService service;
  ASSERT_GT(service.start(0), 0);
  test::CliWorkdir w;
  const std::string seed = test::ReadFile(std::string(PW_SOURCE_DIR) + "/demo/seed/t_list.txt");
  w.file("t_list.txt", seed);
  // As ./run reaches the service: the host names through the proxy.
  const std::vector<std::string> env = {
      "http_proxy=http://127.0.0.1:" + std::to_string(service.port()), "no_proxy="};

  const test::ProgramEnd got = w.run({"get"}, env);
  ASSERT_EQ(got.exitCode, 0) << got.err;
  const test::ProgramEnd table = w.run({"quotes", "--csv"}, env);
  ASSERT_EQ(table.exitCode, 0) << table.err;

  std::istringstream lines(table.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "\"Ticker\",\"Time\",\"Quote\",\"Change\",\"Rel.[%]\",\"Volume\"\r");
  std::istringstream tickers(seed);
  std::string ticker;
  int rows = 0;
  while (std::getline(tickers, ticker)) {
    if (!ticker.empty() && ticker.back() == '\r') ticker.pop_back();
    if (ticker.empty()) continue;
    ASSERT_TRUE(std::getline(lines, line)) << ticker;
    EXPECT_EQ(line.rfind("\"" + ticker + "\",\"", 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '"'), 12) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 10);
  EXPECT_FALSE(std::getline(lines, line));

  // The demo's price alerts: every value of its pages reads as a number.
  w.file("alerts.txt", test::ReadFile(std::string(PW_SOURCE_DIR) + "/demo/seed/alerts.txt") +
                           "* quote > 0\r\n* change > -1000000\r\n* volume >= 0\r\n");
  const test::ProgramEnd alerts = w.run({"alerts"}, env);
  EXPECT_EQ(alerts.exitCode, 4) << alerts.err;
  EXPECT_EQ(alerts.err, "");
  EXPECT_GE(std::count(alerts.out.begin(), alerts.out.end(), '\n'), 31) << alerts.out;
  EXPECT_NE(alerts.out.find("ALQ quote "), std::string::npos) << alerts.out;
}

// A user trying the archive offline: the demo's articles come with a
// style sheet, a picture and a script, and are kept with the first two
// and without the third, then found by a word of theirs.
TEST(CliDemoTest, AnArticleOfTheDemoIsKeptCompleteWithoutItsScriptAndFound) {
  demo::DemoService service;
  ASSERT_GT(service.start(0), 0);
  test::CliWorkdir w;
  w.tickerList({"ALQ"});
  const std::vector<std::string> env = {
      "http_proxy=http://127.0.0.1:" + std::to_string(service.port()), "no_proxy="};
  ASSERT_EQ(w.run({"get"}, env).exitCode, 0);
  const test::ProgramEnd headlines = w.run({"headlines", "--urls"}, env);
  ASSERT_EQ(headlines.exitCode, 0) << headlines.err;
  const std::string first = headlines.out.substr(0, headlines.out.find('\n') + 1);
  ASSERT_NE(first.find("\thttp://quote.demo/news/"), std::string::npos) << first;
  w.file("input.txt", first);
  test::ChildOptions options;
  options.inFile = w.dir.file("input.txt");
  const test::ProgramEnd stored = w.run({"news", "get"}, env, options);
  ASSERT_EQ(stored.exitCode, 0) << stored.err;

  const std::string page = test::ReadFile(w.dir.file("news/news0.html"));
  EXPECT_NE(page.find("href=\"news0_files/0.css\""), std::string::npos) << page;
  EXPECT_NE(page.find("src=\"news0_files/1.gif\""), std::string::npos) << page;
  for (const char* gone : {"<script", "reader.js", "onload"})
    EXPECT_EQ(page.find(gone), std::string::npos) << gone;
  EXPECT_NE(test::ReadFile(w.dir.file("news/news0_files/0.css")).find("font-family"),
            std::string::npos);
  EXPECT_EQ(test::ReadFile(w.dir.file("news/news0_files/1.gif")).substr(0, 6), "GIF89a");

  const test::ProgramEnd found = w.run({"news", "search", "Alquist"}, env);
  EXPECT_EQ(found.exitCode, 0) << found.err;
  EXPECT_NE(found.out.find("\tnews0.html"), std::string::npos) << found.out;
}

}  // namespace
}  // namespace pw
