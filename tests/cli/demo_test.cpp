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

}  // namespace
}  // namespace pw
