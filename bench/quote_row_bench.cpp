// The quotes table's row extraction over 100 stored pages of 1 MB each, in
// this process, against grep -c "More Info" (the rows' own mark, which grep
// finds slowly in this text) and grep -c http: (a mark grep finds fast)
// over the same files, whole processes, and the read floor, the same files
// opened and read in this process, all in the same run. Prints ours
// against each.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/records.h"
#include "bench_support.h"
#include "platform/posix_file_system.h"
#include "quotes/quotes_table.h"

namespace {

constexpr int kPages = 100;
constexpr std::size_t kPageBytes = 1000 * 1000;
constexpr int kRepetitions = 7;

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
    std::ofstream(paths.back(), std::ios::binary) << pw::bench::QuotePage(rng, name, kPageBytes);
  }
  std::vector<std::string> moreInfo{"grep", "-c", "More Info"};
  moreInfo.insert(moreInfo.end(), paths.begin(), paths.end());
  std::vector<std::string> http{"grep", "-c", "http:"};
  http.insert(http.end(), paths.begin(), paths.end());
  long long floorBytes = 0;
  const std::string grepOut = dir + "grep.out";

  pw::TableFill fill;
  pw::PosixFileSystem files;
  auto fillAll = [&] { fill = pw::FillTable(files, batch, dir); };

  const auto best = pw::bench::BestAgainstGrep(kRepetitions, {moreInfo, http}, grepOut, fillAll,
                                               [&] { floorBytes = pw::bench::ReadAll(paths); });
  std::filesystem::remove_all(pattern);

  if (!best) {
    std::fprintf(stderr, "quote rows: grep could not be run\n");
    return 1;
  }
  if (!fill.status.ok() || fill.lines.size() != kPages + 1u || floorBytes <= 0) {
    std::fprintf(stderr, "quote rows: %zu lines instead of %d (%s)\n", fill.lines.size(),
                 kPages + 1, fill.status.message().c_str());
    return 1;
  }
  const double ours = best->oursMs, floor = best->floorMs;
  std::printf(
      "quote rows: %.2f x the read floor (ours %.1f ms, floor %.1f ms; %d pages); %.2f x grep -c "
      "\"More Info\" (%.1f ms), %.2f x grep -c http: (%.1f ms)\n",
      ours / floor, ours, floor, kPages, ours / best->grepMs[0], best->grepMs[0],
      ours / best->grepMs[1], best->grepMs[1]);
  return 0;
}
