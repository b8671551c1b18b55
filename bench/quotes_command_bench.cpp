// pellwick quotes over 100 stored pages of 1 MB each, the whole process
// timed from its start to its end, against grep -c "More Info" over the
// same files in the same run. Prints ours / grep, and what starting each
// of the two programs costs by itself: the command program, and the window
// program with its toolkit libraries (which the commands do without).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

constexpr int kPages = 100;
constexpr std::size_t kPageBytes = 1000 * 1000;
constexpr int kRepetitions = 7;

// The best of kRepetitions runs of args, in milliseconds.
double BestRun(const std::vector<std::string>& args, const std::string& outPath) {
  auto best = std::chrono::steady_clock::duration::max();
  for (int i = 0; i < kRepetitions; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    pw::bench::RunTo(args, outPath, true);
    best = std::min(best, std::chrono::steady_clock::now() - t0);
  }
  return pw::bench::Milliseconds(best);
}

}  // namespace

int main() {
  const std::string work = pw::bench::MakeTempDir("pw-quotes-command-bench");
  const std::string tickerDir = work + "/ticker/";
  std::filesystem::create_directory(tickerDir);

  std::mt19937 rng(1998);
  std::vector<std::string> paths;
  std::string list;
  for (int i = 0; i < kPages; ++i) {
    const std::string name = pw::bench::TickerName(i);
    list += name + "\r\n";
    paths.push_back(tickerDir + name + ".html");
    std::ofstream(paths.back(), std::ios::binary) << pw::bench::QuotePage(rng, name, kPageBytes);
  }
  std::ofstream(work + "/t_list.txt", std::ios::binary) << list;

  std::vector<std::string> grepArgs{"grep", "-c", "More Info"};
  grepArgs.insert(grepArgs.end(), paths.begin(), paths.end());
  const std::string grepOut = work + "/grep.out";
  const std::string oursOut = work + "/quotes.out";
  const std::vector<std::string> quotes{PW_PELLWICK, "--workdir", work, "quotes"};

  int status = 0;
  const auto best = pw::bench::BestAgainstGrep(kRepetitions, grepArgs, grepOut, [&] {
    status = pw::bench::RunTo(quotes, oursOut, true).value_or(-1);
  });
  long lines = 0;
  {
    std::ifstream in(oursOut, std::ios::binary);
    for (std::string line; std::getline(in, line);) ++lines;
  }
  // Start-up alone: a command over a folder with nothing in it, and the
  // window program refusing a bad option before it makes its window.
  const std::string empty = pw::bench::MakeTempDir("pw-quotes-command-empty");
  const double commandStart = BestRun({PW_PELLWICK, "--workdir", empty, "quotes"}, oursOut);
  const double windowStart = BestRun({PW_PELLWICK_WINDOW, "--max-page-mb=0"}, oursOut);
  std::filesystem::remove_all(work);
  std::filesystem::remove_all(empty);

  if (!best) {
    std::fprintf(stderr, "quotes command: grep could not be run\n");
    return 1;
  }
  if (status != 0 || lines != kPages + 1) {
    std::fprintf(stderr, "quotes command: status %d, %ld lines instead of %d\n", status, lines,
                 kPages + 1);
    return 1;
  }
  std::printf(
      "quotes command: %.2f x grep -c \"More Info\" (ours %.0f ms, grep %.0f ms; %d pages, whole "
      "processes)\n"
      "  start-up alone: pellwick %.1f ms; the window program, its toolkit loaded, %.1f ms\n",
      best->oursMs / best->grepMs, best->oursMs, best->grepMs, kPages, commandStart, windowStart);
  return 0;
}
