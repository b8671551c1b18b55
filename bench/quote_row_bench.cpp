// The quotes table's row extraction over 100 stored pages of 1 MB each,
// against grep -c "More Info" over the same files in the same run. Prints
// ours / grep.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "bench_support.h"
#include "platform/posix_file_system.h"
#include "quotes/quotes_table.h"

namespace {

constexpr int kPages = 100;
constexpr std::size_t kPageBytes = 1000 * 1000;
constexpr int kRepetitions = 7;

// The quote row block as the quote service lays it out, cells split over
// two lines, closed by the line that links to the chart.
std::string QuoteBlock(std::mt19937& rng, const std::string& ticker) {
  const unsigned cents = static_cast<unsigned>(rng() % 10000);
  return "<table border=0 cellpadding=2 cellspacing=0 width=\"100%\">\n"
         "<tr><th>Symbol</th><th>Last Trade</th><th colspan=2>Change</th><th>Volume</th>"
         "<th>More Info</th></tr>\n"
         "<tr align=right><td nowrap align=left><a href=\"/q?s=" +
         ticker + "&d=t\">" + ticker + "</a></td><td nowrap>4:01PM</td><td><b>" +
         std::to_string(cents / 100) + "." + std::to_string(cents % 100) +
         "</b></td>\n"
         "<td>+1/4</td><td>+2.04%</td><td>" +
         std::to_string(rng() % 9000000) +
         "</td>\n"
         "<td nowrap align=left><small><a href=\"/q?s=" +
         ticker +
         "&d=c\">Chart</a>, "
         "<a href=\"/n?s=" +
         ticker + "\">News</a></small></td></tr>\n</table>\n";
}

std::string MakePage(std::mt19937& rng, const std::string& ticker) {
  return pw::bench::FillPage(std::string(pw::bench::kPageHead) + QuoteBlock(rng, ticker),
                             kPageBytes, [&](int) { return pw::bench::FillerLine(rng); });
}

}  // namespace

int main() {
  const std::string pattern = pw::bench::MakeTempDir("pw-quote-bench");
  const std::string dir = pattern + "/";

  std::mt19937 rng(1998);
  pw::TickerBatch batch;
  std::vector<std::string> paths;
  for (int i = 0; i < kPages; ++i) {
    const std::string name = pw::bench::TickerName(i);
    batch[static_cast<std::size_t>(i)] = name;
    paths.push_back(dir + name + ".html");
    std::ofstream(paths.back(), std::ios::binary) << MakePage(rng, name);
  }
  std::vector<std::string> grepArgs{"grep", "-c", "More Info"};
  grepArgs.insert(grepArgs.end(), paths.begin(), paths.end());
  const std::string grepOut = dir + "grep.out";

  pw::TableFill fill;
  pw::PosixFileSystem files;
  auto fillAll = [&] { fill = pw::FillTable(files, batch, dir); };

  const auto best = pw::bench::BestAgainstGrep(kRepetitions, grepArgs, grepOut, fillAll);
  std::filesystem::remove_all(pattern);

  if (!best) {
    std::fprintf(stderr, "quote rows: grep could not be run\n");
    return 1;
  }
  if (!fill.status.ok() || fill.lines.size() != kPages + 1u) {
    std::fprintf(stderr, "quote rows: %zu lines instead of %d (%s)\n", fill.lines.size(),
                 kPages + 1, fill.status.message().c_str());
    return 1;
  }
  const double ours = best->oursMs, grep = best->grepMs;
  std::printf("quote rows: %.2f x grep -c \"More Info\" (ours %.0f ms, grep %.0f ms; %d pages)\n",
              ours / grep, ours, grep, kPages);
  return 0;
}
