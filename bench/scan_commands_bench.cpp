// pellwick quotes and pellwick headlines over 1000 stored pages of 50 KB,
// whole processes from their spawn to their end, against the read floor
// (read_floor: open and read the same files, nothing else), grep -c http:
// (a mark grep finds fast) and grep -c "More Info" (the quotes table's own
// mark) over the same files, all in turn in the same run. The pages hold
// the quote block and a headline in every tenth line. Prints the medians
// and each command against the floor and grep; then the peak memory of
// each over 10,000 pages, and what starting each program costs by itself.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

constexpr int kPages = 1000;
constexpr std::size_t kPageBytes = 50 * 1000;
constexpr int kRuns = 31;
constexpr int kMemoryPages = 10000;
constexpr std::size_t kMemoryPageBytes = 4000;
constexpr int kStartRuns = 21;

// Today as "yymmdd", so that every headline is of this year and printed.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char day[32];
  std::snprintf(day, sizeof day, "%02d%02d%02d", local.tm_year % 100, local.tm_mon + 1,
                local.tm_mday);
  return day;
}

// A folder with ticker/ and t_list.txt for pages pages of about bytes;
// the pages' paths.
std::vector<std::string> MakeWorkFolder(const std::string& work, int pages, std::size_t bytes) {
  std::filesystem::create_directory(work + "/ticker");
  std::mt19937 rng(1998);
  const std::string day = Today();
  std::vector<std::string> paths;
  std::string list;
  for (int i = 0; i < pages; ++i) {
    const std::string name = pw::bench::TickerName(i);
    list += name + "\r\n";
    paths.push_back(work + "/ticker/" + name + ".html");
    const std::string head = std::string(pw::bench::kPageHead) + pw::bench::QuoteBlock(rng, name);
    std::ofstream(paths.back(), std::ios::binary) << pw::bench::FillPage(head, bytes, [&](int n) {
      return n % 10 == 9 ? pw::bench::LinkLine(rng, n, day) : pw::bench::FillerLine(rng);
    });
  }
  std::ofstream(work + "/t_list.txt", std::ios::binary) << list;
  return paths;
}

struct Way {
  const char* name;
  std::vector<std::string> args;
  std::vector<double> ms;
  double peakMb = 0;
};

std::vector<Way> Ways(const std::string& work, const std::vector<std::string>& paths) {
  std::vector<std::string> grepHttp{"grep", "-c", "http:"};
  grepHttp.insert(grepHttp.end(), paths.begin(), paths.end());
  std::vector<std::string> grepMoreInfo{"grep", "-c", "More Info"};
  grepMoreInfo.insert(grepMoreInfo.end(), paths.begin(), paths.end());
  return {{"the read floor", pw::bench::ReadFloorArgs(paths), {}, 0},
          {"grep -c http:", grepHttp, {}, 0},
          {"grep -c \"More Info\"", grepMoreInfo, {}, 0},
          {"pellwick quotes", {PW_PELLWICK, "--workdir", work, "quotes"}, {}, 0},
          {"pellwick headlines", {PW_PELLWICK, "--workdir", work, "headlines"}, {}, 0}};
}

// Every way runs times, in an order shuffled anew each round, so that none
// always follows the same one; false when one of them failed. grep's
// status 1 (no line found) is a run to the end too. Each run writes a
// fresh file, removed before the clock starts: truncating the output of
// the run before would be timed with the next run otherwise.
bool RunAll(std::vector<Way>& ways, int times, const std::string& out) {
  std::mt19937 rng(7);
  std::vector<std::size_t> order(ways.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  for (int run = -1; run < times; ++run) {
    std::shuffle(order.begin(), order.end(), rng);
    for (std::size_t k : order) {
      Way& way = ways[k];
      std::filesystem::remove(out);
      const pw::bench::ProcessRun r = pw::bench::RunMeasured(way.args, out);
      if (r.status < 0 || r.status > 1) {
        std::fprintf(stderr, "scan commands: %s ended with status %d\n", way.name, r.status);
        return false;
      }
      // The first round fills the page cache and is not counted.
      if (run >= 0) way.ms.push_back(r.ms);
    }
  }
  return true;
}

double Best(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

void PrintTimes(const std::vector<Way>& ways) {
  std::printf(
      "scan commands over %d pages of %zu KB, whole processes, %d runs each, median (best):",
      kPages, kPageBytes / 1000, kRuns);
  for (std::size_t k = 0; k < 3; ++k)
    std::printf("%s %s %.1f ms (%.1f)", k == 0 ? "" : ",", ways[k].name,
                pw::bench::Median(ways[k].ms), Best(ways[k].ms));
  std::printf("\n");
  const double floor = pw::bench::Median(ways[0].ms), http = pw::bench::Median(ways[1].ms),
               moreInfo = pw::bench::Median(ways[2].ms);
  const double goals[] = {1.2, 1.4};
  for (std::size_t k = 3; k < 5; ++k) {
    const double ours = pw::bench::Median(ways[k].ms);
    std::printf(
        "  %s: %.2f x the read floor (%.1f ms (%.1f); best against best %.2f)  goal: at most "
        "%.1f; %.2f x grep -c http:, %.2f x grep -c \"More Info\"\n",
        ways[k].name, ours / floor, ours, Best(ways[k].ms), Best(ways[k].ms) / Best(ways[0].ms),
        goals[k - 3], ours / http, ours / moreInfo);
  }
}

// The lines args prints, or -1 when it fails.
long LinesOf(const std::vector<std::string>& args, const std::string& out) {
  if (pw::bench::RunMeasured(args, out).status != 0) return -1;
  std::ifstream in(out, std::ios::binary);
  long lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// The best of kStartRuns runs of args, in milliseconds.
double BestStart(const std::vector<std::string>& args, const std::string& out) {
  double best = 1e300;
  for (int i = 0; i < kStartRuns; ++i) best = std::min(best, pw::bench::RunMeasured(args, out).ms);
  return best;
}

}  // namespace

int main() {
  const std::string work = pw::bench::MakeTempDir("pw-scan-commands-bench");
  const std::string out = work + "/out";
  std::vector<Way> ways = Ways(work, MakeWorkFolder(work, kPages, kPageBytes));
  bool ok = RunAll(ways, kRuns, out);
  const long rows = LinesOf(ways[3].args, out), headlines = LinesOf(ways[4].args, out);
  std::filesystem::remove_all(work);
  if (!ok) return 1;
  if (rows != kPages + 1 || headlines < kPages) {
    std::fprintf(stderr, "scan commands: %ld table lines, %ld headlines\n", rows, headlines);
    return 1;
  }
  PrintTimes(ways);

  const std::string big = pw::bench::MakeTempDir("pw-scan-commands-memory");
  std::vector<Way> memory = Ways(big, MakeWorkFolder(big, kMemoryPages, kMemoryPageBytes));
  for (Way& way : memory) {
    // The second run, with the pages in the cache.
    pw::bench::PeakMemoryMb(way.args, big + "/out");
    const std::optional<double> peak = pw::bench::PeakMemoryMb(way.args, big + "/out");
    way.peakMb = peak.value_or(-1);
    ok = ok && peak;
  }
  std::filesystem::remove_all(big);
  if (!ok) {
    std::fprintf(stderr, "scan commands: a program did not run over %d pages\n", kMemoryPages);
    return 1;
  }
  std::printf("  peak memory over %d pages of %zu KB:", kMemoryPages, kMemoryPageBytes / 1000);
  for (std::size_t k = 0; k < memory.size(); ++k)
    std::printf("%s %s %.1f MB", k == 0 ? "" : ",", memory[k].name, memory[k].peakMb);
  std::printf("\n");

  // Start-up alone: a command over a folder with nothing in it, and the
  // window program refusing a bad option before it makes its window.
  const std::string empty = pw::bench::MakeTempDir("pw-scan-commands-empty");
  const std::string emptyOut = empty + "/out";
  const double floorStart = BestStart(pw::bench::ReadFloorArgs({}), emptyOut);
  const double commandStart = BestStart({PW_PELLWICK, "--workdir", empty, "quotes"}, emptyOut);
  const double windowStart = BestStart({PW_PELLWICK_WINDOW, "--max-page-mb=0"}, emptyOut);
  std::filesystem::remove_all(empty);
  std::printf(
      "  start-up alone: the read floor %.1f ms, pellwick %.1f ms; the window program, its toolkit "
      "loaded, %.1f ms\n",
      floorStart, commandStart, windowStart);
  return 0;
}
