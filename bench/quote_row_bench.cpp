// The quotes table's row extraction over 100 stored pages of 1 MB each,
// against grep -c "More Info" over the same files in the same run. Prints
// ours / grep.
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
