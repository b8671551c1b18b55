/*
 * Checks that RunOrderedScans hands over results by index while several threads produce them,
 * stops when told to, and does not scan far ahead. The first two tests call it directly: one
 * callback makes the TickerScan for an index, the other takes it and returns whether to go on.
 * What the scans count is atomic because they run side by side, while what the taking callback
 * writes is plain and relies on its calls not overlapping. The last test runs the whole headlines
 * command to see the same order in its output.
 */
#include "cli/ordered_scans.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "cli/cli_fixture.h"

namespace pw {
namespace {

TEST(OrderedScansTest, ResultsComeInIndexOrderWhateverOrderTheScansEndIn) {
  // One thread is the plain sequential case; eight equals the window of 8 passed below.
  for (unsigned threads : {1u, 2u, 4u, 8u}) {
    SCOPED_TRACE(threads);
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::vector<std::size_t> taken;
    RunOrderedScans(
        200, threads, 8,
        [&](std::size_t i) {
          most = std::max(most.load(), ++running);
          // Later indexes often end first.
          std::this_thread::sleep_for(std::chrono::microseconds((200 - i) % 7 * 50));
          TickerScan scan;
          scan.entries.push_back({std::to_string(i), "line " + std::to_string(i)});
          --running;
          return scan;
        },
        [&](std::size_t i, TickerScan& scan) {
          // Guards against a result being handed over under another scan's index.
          EXPECT_EQ(scan.entries.at(0).text, "line " + std::to_string(i));
          taken.push_back(i);
          return true;
        });
    ASSERT_EQ(taken.size(), 200u);
    for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], i);
    // running goes up as a scan begins and down as it ends, so a value above threads would mean
    // too many scans at once.
    EXPECT_LE(most.load(), static_cast<int>(threads));
  }
}

TEST(OrderedScansTest, TakingStopsTheScansAndNoScanRunsFarAhead) {
  std::atomic<std::size_t> highest{0};
  std::size_t taken = 0;
  RunOrderedScans(
      1000, 4, 8,
      [&](std::size_t i) {
        highest = std::max(highest.load(), i);
        return TickerScan{};
      },
      [&](std::size_t i, TickerScan&) {
        taken = i + 1;
        // False at index 9 ends the run after ten results. One more call would raise taken to 11,
        // so the check below also shows that none follows.
        return i < 9;
      });
  EXPECT_EQ(taken, 10u);
  // Started only within the window beyond the last index taken.
  EXPECT_LT(highest.load(), 10u + 8u + 1u);
}

// A feed with more headlines than a scan holds for its turn is scanned
// again as a stream: every line, in order, between its neighbours'.
TEST(OrderedScansTest, AFeedOfManyHeadlinesComesWholeInItsPlace) {
  test::CliWorkdir w;
  w.file("sources.toml",
         "[[headlines]]\nname = \"rss\"\nurl = \"http://n.example/{ticker}\"\nformat = \"feed\"\n");
  // Each title is more than 200 characters long, so the 3000 items of BIG come to over 600,000.
  auto feed = [](const std::string& ticker, int items) {
    std::string text = "<rss><channel>";
    for (int n = 0; n < items; ++n)
      text += "<item><title>" + ticker + " headline " + std::to_string(n) + " " +
              std::string(200, 'x') + "</title><link>http://n.example/" + ticker + "/" +
              std::to_string(n) + "</link></item>";
    return text + "</channel></rss>";
  };
  std::filesystem::create_directories(w.dir.file("ticker"));
  // The large feed stands between two small ones, so lines out of place show on either side of it.
  const std::vector<std::pair<std::string, int>> tickers = {{"AAA", 2}, {"BIG", 3000}, {"CCC", 2}};
  for (const auto& [ticker, items] : tickers) {
    w.file("ticker/" + ticker + ".xml", feed(ticker, items));
    w.file("ticker/" + ticker + ".source", "headlines feed rss\n");
  }
  const test::ProgramEnd lines = w.run({"headlines", "AAA", "BIG", "CCC"});
  ASSERT_EQ(lines.exitCode, 0) << lines.err;
  std::vector<std::string> expected;
  // The ticker appears twice in a line: once from the command and once because the title itself
  // begins with it.
  for (const auto& [ticker, items] : tickers)
    for (int n = 0; n < items; ++n)
      expected.push_back("??????: " + ticker + " - " + ticker + " headline " + std::to_string(n) +
                         " " + std::string(200, 'x'));
  std::vector<std::string> got;
  std::istringstream in(lines.out);
  for (std::string line; std::getline(in, line);) got.push_back(line);
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace pw
