// pellwick history and pellwick plot over a price history of 100,000
// records, the whole processes timed from their start to their end, each
// against a peer over the same file in the same run: the history's print
// against tail -n 100000 (goal at most 2x), the SVG chart against python3
// reading the file with its csv module (goal at most 0.2x).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kRepetitions = 9;

// Records as the downloads write them: a day of eight downloads after the
// other, the quote moving by eighths.
void WriteHistory(const std::string& path) {
  std::mt19937 rng(1998);
  std::ofstream out(path, std::ios::binary);
  out << "date,time,quote,change,change_percent,volume,source\n";
  long eighths = 400;
  int year = 1990, month = 1, day = 1;
  for (int i = 0; i < kRecords; ++i) {
    if (i % 8 == 0 && i > 0 && ++day > 28) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
    const long step = static_cast<long>(rng() % 9) - 4;
    eighths = std::max(8L, eighths + step);
    char line[160];
    std::snprintf(line, sizeof line, "%04d-%02d-%02d,%d:%02dPM,%g,%g,%.2f,%u,classic\n", year,
                  month, day, 1 + i % 8, static_cast<int>(rng() % 60),
                  static_cast<double>(eighths) / 8, static_cast<double>(step) / 8,
                  static_cast<double>(step) * 100 / static_cast<double>(eighths),
                  static_cast<unsigned>(rng() % 9000000));
    out << line;
  }
}

struct Race {
  double oursMs = 0;
  double peerMs = 0;
};

// Each program once to warm the cache, then in turn; the best of each.
Race BestOf(const std::vector<std::string>& ours, const std::string& oursOut,
            const std::vector<std::string>& peer, const std::string& peerOut, bool& ran) {
  using Clock = std::chrono::steady_clock;
  ran = pw::bench::RunTo(ours, oursOut, true) == 0 && pw::bench::RunTo(peer, peerOut, true) == 0;
  auto bestOurs = Clock::duration::max(), bestPeer = Clock::duration::max();
  for (int i = 0; i < kRepetitions && ran; ++i) {
    const auto t0 = Clock::now();
    ran = pw::bench::RunTo(ours, oursOut, true) == 0;
    const auto t1 = Clock::now();
    ran = ran && pw::bench::RunTo(peer, peerOut, true) == 0;
    const auto t2 = Clock::now();
    bestOurs = std::min(bestOurs, t1 - t0);
    bestPeer = std::min(bestPeer, t2 - t1);
  }
  return {pw::bench::Milliseconds(bestOurs), pw::bench::Milliseconds(bestPeer)};
}

long Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  long n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

}  // namespace

int main() {
  const std::string work = pw::bench::MakeTempDir("pw-history-bench");
  std::filesystem::create_directory(work + "/history");
  const std::string file = work + "/history/T000.csv";
  WriteHistory(file);
  ::setenv("LC_ALL", "C", 1);

  bool ran = false;
  const std::string out = work + "/ours.out", peerOut = work + "/peer.out";
  const Race print = BestOf({PW_PELLWICK, "--workdir", work, "history", "T000"}, out,
                            {"tail", "-n", std::to_string(kRecords), file}, peerOut, ran);
  if (!ran || Lines(out) != kRecords + 1 || Lines(peerOut) != kRecords) {
    std::fprintf(stderr, "history bench: pellwick history or tail did not print the records\n");
    return 1;
  }
  const std::string svg = work + "/x.svg";
  const Race plot = BestOf(
      {PW_PELLWICK, "--workdir", work, "plot", "T000", "--out", svg}, out,
      {"python3", "-c",
       "import csv, sys\nwith open(sys.argv[1], newline='') as f: rows = list(csv.reader(f))",
       file},
      peerOut, ran);
  if (!ran || !std::filesystem::exists(svg)) {
    std::fprintf(stderr, "history bench: pellwick plot or python3 did not run\n");
    return 1;
  }
  std::filesystem::remove_all(work);

  std::printf(
      "history command: %.2f x tail -n %d (ours %.1f ms, tail %.1f ms; %d records, whole "
      "processes; goal at most 2)\n"
      "plot command:    %.2f x python3 reading the file with csv (ours %.1f ms, python3 %.1f ms; "
      "goal at most 0.2)\n",
      print.oursMs / print.peerMs, kRecords, print.oursMs, print.peerMs, kRecords,
      plot.oursMs / plot.peerMs, plot.oursMs, plot.peerMs);
  return 0;
}
