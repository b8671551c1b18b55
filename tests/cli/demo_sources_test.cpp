// The demo service's answers in today's formats, read through the demo's
// sources file as the commands read them once stored.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

#include "cli/cli_fixture.h"
#include "demo/demo_service.h"
#include "sources/answer_judge.h"
#include "sources/sources_file.h"
#include "support/real_files.h"

namespace pw {
namespace {

TEST(CliDemoSourcesTest, EveryEntryOfTheDemoFileReadsTheServicesAnswers) {
  demo::DemoService service;
  ASSERT_GT(service.start(0), 0);
  const std::string file = std::string(PW_SOURCE_DIR) + "/demo/seed/sources-demo.toml";
  const SourcesLoad load = ParseSources(test::ReadFile(file), file, "sources-demo.toml");
  ASSERT_TRUE(load.status.ok()) << load.status.message();
  test::CliWorkdir w;
  w.file("sources.toml", test::ReadFile(file));
  w.tickerList({"ALQ"});
  std::filesystem::create_directories(w.dir.file("ticker"));
  httplib::Client client("127.0.0.1", service.port());
  auto fetch = [&](const SourceEntry& entry) {
    std::string url = entry.url;
    url.replace(url.find("{ticker}"), 8, "ALQ");
    const httplib::Result answer = client.Get(url.substr(url.find('/', 7)));
    EXPECT_TRUE(answer) << url;
    return answer ? std::pair(answer->status, answer->body) : std::pair(0, std::string());
  };
  for (const SourceEntry& entry : load.sources.quotes) {
    const auto [status, body] = fetch(entry);
    const QuoteJudgement judgement = JudgeQuoteAnswer(entry, "ALQ", status, body);
    EXPECT_EQ(judgement.failure, "") << entry.name;
    EXPECT_TRUE(judgement.missing.empty()) << entry.name;
    ASSERT_TRUE(StoreAnswer(test::RealFiles(), w.dir.file("ticker/"), "ALQ", entry, body).ok());
    // The last stored is the one the commands read.
    const test::ProgramEnd check = w.run({"check"});
    EXPECT_TRUE(check.out.starts_with("ALQ: ")) << check.out;
  }
  for (const SourceEntry& entry : load.sources.headlines) {
    const auto [status, body] = fetch(entry);
    EXPECT_TRUE(JudgeFeedAnswer(status, body).ok()) << entry.name;
    ASSERT_TRUE(StoreAnswer(test::RealFiles(), w.dir.file("ticker/"), "ALQ", entry, body).ok());
    const test::ProgramEnd lines = w.run({"headlines"});
    EXPECT_EQ(lines.exitCode, 0) << lines.err;
    EXPECT_NE(lines.out.find(": ALQ - Alquist Robotics wins warehouse order"), std::string::npos)
        << lines.out;
  }
  const test::ProgramEnd check = w.run({"check"});
  EXPECT_EQ(check.out, "ALQ: ok\n");
  EXPECT_EQ(check.exitCode, 0);
  // An unknown ticker gives no quote.
  const httplib::Result none = client.Get("/v7/finance/quote?symbols=NOSUCH");
  ASSERT_TRUE(none);
  EXPECT_EQ(JudgeQuoteAnswer(load.sources.quotes[0], "NOSUCH", none->status, none->body).failure,
            "no quote");
}

// The demo as ./run --sources sources-demo.toml runs it, from a script:
// get fetches every ticker's JSON quote and RSS feed, and the table and
// the headlines come from them.
TEST(CliDemoSourcesTest, GetThenQuotesAndHeadlinesThroughTheDemoFile) {
  demo::DemoService service;
  ASSERT_GT(service.start(0), 0);
  test::CliWorkdir w;
  const std::string seed = std::string(PW_SOURCE_DIR) + "/demo/seed/";
  w.file("t_list.txt", test::ReadFile(seed + "t_list.txt"));
  w.file("sources-demo.toml", test::ReadFile(seed + "sources-demo.toml"));
  const std::vector<std::string> env = {
      "http_proxy=http://127.0.0.1:" + std::to_string(service.port()), "no_proxy="};

  const test::ProgramEnd got = w.run({"--sources", "sources-demo.toml", "get"}, env);
  ASSERT_EQ(got.exitCode, 0) << got.err;
  // The first entry of each kind serves: no fallback to report.
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(test::ReadFile(w.dir.file("ticker/ALQ.source")),
            "quotes json json\nheadlines feed rss\n");
  EXPECT_TRUE(std::filesystem::exists(w.dir.file("ticker/ALQ.json")));
  EXPECT_TRUE(std::filesystem::exists(w.dir.file("ticker/ALQ.xml")));
  EXPECT_FALSE(std::filesystem::exists(w.dir.file("ticker/ALQ.html")));

  const test::ProgramEnd table = w.run({"--sources", "sources-demo.toml", "quotes"}, env);
  ASSERT_EQ(table.exitCode, 0) << table.err;
  // The heading and a row for each of the ten tickers.
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 11) << table.out;
  EXPECT_NE(table.out.find("ALQ     "), std::string::npos) << table.out;
  const test::ProgramEnd lines = w.run({"--sources", "sources-demo.toml", "headlines"}, env);
  ASSERT_EQ(lines.exitCode, 0) << lines.err;
  EXPECT_NE(lines.out.find(": ALQ - Alquist Robotics wins warehouse order"), std::string::npos)
      << lines.out;
  const test::ProgramEnd check = w.run({"--sources", "sources-demo.toml", "check"}, env);
  EXPECT_EQ(check.exitCode, 0) << check.out;
}

}  // namespace
}  // namespace pw
