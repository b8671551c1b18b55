// Headline scan over 100 stored pages of 1 MB each, in this process, against
// grep -c http: over the same files (a whole process; it starts afresh each
// time) and the read floor, the same files opened and read in this process,
// in the same run. Prints ours / grep and ours / floor.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/records.h"
#include "bench_support.h"
#include "extract/headline_scan.h"
#include "platform/posix_file_system.h"

namespace {

constexpr int kPages = 100;
constexpr std::size_t kPageBytes = 1000 * 1000;
// The two times lie within a few per cent of each other, closer than a
// busy machine's noise over seven runs; more runs bring both bests nearer
// their floors (grep's, which starts a process each time, the more).
constexpr int kRepetitions = 15;

std::string LinkLine(std::mt19937& rng, int n) {
  char date[16];
  std::snprintf(date, sizeof date, "98%02u%02u", 1 + static_cast<unsigned>(rng() % 12),
                1 + static_cast<unsigned>(rng() % 28));
  return "<li><a href=\"http://biz.example.com/news/" + std::string(date) + "/story" +
         std::to_string(n) + ".html\">" + pw::bench::Words(rng, 30 + rng() % 50) +
         "</a> <small>(Business Wire)</small>";
}

std::string MakePage(std::mt19937& rng) {
  return pw::bench::FillPage(std::string(pw::bench::kPageHead), kPageBytes, [&](int n) {
    return n % 10 == 9 ? LinkLine(rng, n) : pw::bench::FillerLine(rng);
  });
}

}  // namespace

int main() {
  const std::string pattern = pw::bench::MakeTempDir("pw-headline-bench");
  const std::string dir = pattern + "/";

  std::mt19937 rng(1998);
  std::vector<std::string> tickers, paths;
  for (int i = 0; i < kPages; ++i) {
    tickers.push_back(pw::bench::TickerName(i));
    paths.push_back(dir + tickers.back() + ".html");
    std::ofstream(paths.back(), std::ios::binary) << MakePage(rng);
  }
  std::vector<std::string> grepArgs{"grep", "-c", "http:"};
  grepArgs.insert(grepArgs.end(), paths.begin(), paths.end());
  long long floorBytes = 0;
  const std::string grepOut = dir + "grep.out";

  const pw::LocalDateTime today{1998, 6, 8, 12, 0, 0};
  // Kept as the Headlines list keeps them: in the records of a table of
  // fixed size, each filled by swapping the entry's strings into it.
  std::vector<pw::HeadlineRecord> table(pw::kHeadlineCapacity);
  long long entries = 0;
  bool allRead = true;
  pw::PosixFileSystem files;
  auto scanAll = [&] {
    entries = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // A run of its own per page, filling the table from its first record
      // again, so that every page is read to its end.
      std::size_t count = 0;
      pw::HeadlineScanResult r =
          pw::ScanHeadlinePage(files, paths[i], tickers[i], "Alle", today, pw::kHeadlineCapacity,
                               [&](pw::HeadlineEntry& e) {
                                 table[count].url.swap(e.url);
                                 table[count].text.swap(e.text);
                                 ++count;
                               });
      allRead = allRead && r.end == pw::HeadlineScanEnd::kEndOfPage;
      entries += r.added;
    }
  };

  const auto best = pw::bench::BestAgainstGrep(kRepetitions, {grepArgs}, grepOut, scanAll,
                                               [&] { floorBytes = pw::bench::ReadAll(paths); });
  std::filesystem::remove_all(pattern);

  if (!best) {
    std::fprintf(stderr, "headline scan: grep could not be run\n");
    return 1;
  }
  if (!allRead || floorBytes <= 0) {
    std::fprintf(stderr, "headline scan: a page was not read to its end\n");
    return 1;
  }
  const double ours = best->oursMs, grep = best->grepMs[0], floor = best->floorMs;
  std::printf(
      "headline scan: %.2f x grep -c http: (ours %.1f ms, grep %.1f ms; %d pages, %lld entries), "
      "%.2f x the read floor (%.1f ms)\n",
      ours / grep, ours, grep, kPages, entries, ours / floor, floor);
  return 0;
}
