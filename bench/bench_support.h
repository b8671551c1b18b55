// What the benchmarks share: stored pages made of the same random words,
// temporary directories, child processes with their time and peak memory,
// the read floor, and the best-of-N race against grep over the same files.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace pw::bench {

inline constexpr const char* kWords[] = {
    "quote",    "market",  "shares",  "index",        "trading", "volume",   "Nasdaq", "profit",
    "dividend", "outlook", "caf\xE9", "r\xE9sum\xE9", "growth",  "earnings", "sector", "bond"};

inline constexpr std::string_view kPageHead =
    "<html><head><title>Quotes</title></head>\n<body bgcolor=white>\n"
    "<!-- Yahoo TimeStamp: 897339660 -->\n";
inline constexpr std::string_view kPageTail =
    "<hr><small>Copyright &copy; 1998 Example Quotes. All rights reserved.</small>\n"
    "</body></html>\n";

inline std::string Words(std::mt19937& rng, std::size_t length) {
  std::string text;
  while (text.size() < length) {
    if (!text.empty()) text += ' ';
    text += kWords[rng() % std::size(kWords)];
  }
  return text;
}

// An ordinary HTML line of 80 to 200 bytes.
inline std::string FillerLine(std::mt19937& rng) {
  std::size_t length = 80 + rng() % 121;
  std::string line = "<tr><td class=\"n\">";
  line += Words(rng, length > 60 ? length - 60 : 10);
  line += "</td><td align=right>" + std::to_string(rng() % 10000) + "</td></tr>";
  return line;
}

// page, then the lines nextLine(0), nextLine(1), ... for as long as the
// page with kPageTail stays within bytes, then kPageTail.
template <typename NextLine>
std::string FillPage(std::string page, std::size_t bytes, NextLine nextLine) {
  for (int n = 0;; ++n) {
    std::string line = nextLine(n) + "\n";
    if (page.size() + line.size() + kPageTail.size() > bytes) break;
    page += line;
  }
  page += kPageTail;
  return page;
}

// The quote row block as the quote service lays it out, cells split over
// two lines, closed by the line that links to the chart.
inline std::string QuoteBlock(std::mt19937& rng, const std::string& ticker) {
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

// A link line of the headline scan, for an article of the day given as
// "yymmdd".
inline std::string LinkLine(std::mt19937& rng, int n, const std::string& day) {
  return "<li><a href=\"http://biz.example.com/news/" + day + "/story" + std::to_string(n) +
         ".html\">" + Words(rng, 30 + rng() % 50) + "</a> <small>(Business Wire)</small>";
}

// A stored quote page of about bytes: the quote row block, then filler.
inline std::string QuotePage(std::mt19937& rng, const std::string& ticker, std::size_t bytes) {
  return FillPage(std::string(kPageHead) + QuoteBlock(rng, ticker), bytes,
                  [&](int) { return FillerLine(rng); });
}

// "T000", "T001", ...: the tickers the benchmarks store pages for.
inline std::string TickerName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "T%03d", i);
  return name;
}

inline double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// A fresh directory named after stem under the system's temporary one;
// ends the program when there is none.
inline std::string MakeTempDir(const char* stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / stem).string() + "-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return pattern;
}

// Starts args (args[0] looked up in PATH) with the given file actions; its
// pid, or nothing when it could not be started.
inline std::optional<pid_t> Spawn(const std::vector<std::string>& args,
                                  const posix_spawn_file_actions_t& actions) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    return std::nullopt;
  return pid;
}

// The exit status of pid, or nothing when it did not exit by itself.
inline std::optional<int> ExitStatus(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

// Runs args with standard output into outPath, and standard error into
// /dev/null when quiet; its exit status, or nothing when it did not run to
// its end.
inline std::optional<int> RunTo(const std::vector<std::string>& args, const std::string& outPath,
                                bool quiet = false) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::optional<pid_t> pid = Spawn(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  if (!pid) return std::nullopt;
  return ExitStatus(*pid);
}

// grep with fixed arguments, its output into outPath; false when it did not
// run. Not /dev/null: grep notices that and stops at the first match.
inline bool RunGrep(const std::vector<std::string>& args, const std::string& outPath) {
  // 0: matches found, 1: none; both ran to the end.
  std::optional<int> status = RunTo(args, outPath);
  return status && *status <= 1;
}

struct ProcessRun {
  int status = -1;  // -1: it did not run to its end
  double ms = 0;    // from the spawn to the end, as the parent sees it
};

// Runs args as RunTo does, standard error into /dev/null; its wall time.
inline ProcessRun RunMeasured(const std::vector<std::string>& args, const std::string& outPath) {
  ProcessRun run;
  const auto t0 = std::chrono::steady_clock::now();
  run.status = RunTo(args, outPath, true).value_or(-1);
  run.ms = Milliseconds(std::chrono::steady_clock::now() - t0);
  return run;
}

// The peak resident memory of args run as RunMeasured runs it, in MB,
// measured by the peak_memory program; nothing when it did not run to its
// end with status 0 or 1. A child's peak counts the process it was started
// from, which is this one, large; peak_memory is small.
inline std::optional<double> PeakMemoryMb(const std::vector<std::string>& args,
                                          const std::string& outPath) {
  const std::string report = outPath + ".peak";
  std::vector<std::string> measured{PW_PEAK_MEMORY, report};
  measured.insert(measured.end(), args.begin(), args.end());
  if (RunTo(measured, outPath, true) != 0) return std::nullopt;
  std::FILE* in = std::fopen(report.c_str(), "r");
  long kb = 0;
  int status = -1;
  const bool read = in && std::fscanf(in, "%ld %d", &kb, &status) == 2;
  if (in) std::fclose(in);
  if (!read || status < 0 || status > 1) return std::nullopt;
  return static_cast<double>(kb) / 1024.0;
}

// The physical floor of a scan over files: the read_floor program, which
// opens each file and reads it to its end, and nothing else.
inline std::vector<std::string> ReadFloorArgs(const std::vector<std::string>& paths) {
  std::vector<std::string> args{PW_READ_FLOOR};
  args.insert(args.end(), paths.begin(), paths.end());
  return args;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The in-process read floor: opens each file, reads it to its end in blocks
// of the scans' size into memory aligned as theirs, and closes it; the
// bytes read, so that no read can be left out.
inline long long ReadAll(const std::vector<std::string>& paths) {
  constexpr std::size_t kBlock = 128 * 1024;
  alignas(4096) static char block[kBlock];
  long long total = 0;
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    for (ssize_t n; (n = ::read(fd, block, kBlock)) > 0;) total += n;
    ::close(fd);
  }
  return total;
}

struct BestTimes {
  double oursMs = 0;
  double floorMs = 0;
  std::vector<double> grepMs;  // one for each grep
};

// Runs each grep once (which also warms the page cache), the floor and ours
// once, then all in turn, repetitions times; the best time of each, or
// nothing when a grep could not be run. Each grep's output goes into
// grepOut.
template <typename Ours, typename Floor>
std::optional<BestTimes> BestAgainstGrep(int repetitions,
                                         const std::vector<std::vector<std::string>>& greps,
                                         const std::string& grepOut, Ours ours, Floor floor) {
  using Clock = std::chrono::steady_clock;
  // The same locale for every run of grep; C is its fastest.
  ::setenv("LC_ALL", "C", 1);
  for (const auto& grep : greps)
    if (!RunGrep(grep, grepOut)) return std::nullopt;
  ours();
  floor();
  auto bestOurs = Clock::duration::max(), bestFloor = Clock::duration::max();
  std::vector<Clock::duration> bestGrep(greps.size(), Clock::duration::max());
  for (int rep = 0; rep < repetitions; ++rep) {
    auto t0 = Clock::now();
    ours();
    auto t1 = Clock::now();
    floor();
    auto t2 = Clock::now();
    bestOurs = std::min(bestOurs, t1 - t0);
    bestFloor = std::min(bestFloor, t2 - t1);
    for (std::size_t g = 0; g < greps.size(); ++g) {
      auto g0 = Clock::now();
      if (!RunGrep(greps[g], grepOut)) return std::nullopt;
      bestGrep[g] = std::min(bestGrep[g], Clock::now() - g0);
    }
  }
  BestTimes best{Milliseconds(bestOurs), Milliseconds(bestFloor), {}};
  for (auto d : bestGrep) best.grepMs.push_back(Milliseconds(d));
  return best;
}

}  // namespace pw::bench
