// The quotes table's row extraction over 100 stored pages of 1 MB each,
// against grep -c "More Info" over the same files in the same run. Prints
// ours / grep.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "quotes/quotes_table.h"

extern char** environ;

namespace {

constexpr int kPages = 100;
constexpr std::size_t kPageBytes = 1000 * 1000;
constexpr int kRepetitions = 7;

const char* const kWords[] = {
    "quote",    "market",  "shares",  "index",        "trading", "volume",   "Nasdaq", "profit",
    "dividend", "outlook", "caf\xE9", "r\xE9sum\xE9", "growth",  "earnings", "sector", "bond"};

std::string Words(std::mt19937& rng, std::size_t length) {
  std::string text;
  while (text.size() < length) {
    if (!text.empty()) text += ' ';
    text += kWords[rng() % std::size(kWords)];
  }
  return text;
}

// An ordinary HTML line of 80 to 200 bytes.
std::string FillerLine(std::mt19937& rng) {
  std::size_t length = 80 + rng() % 121;
  std::string line = "<tr><td class=\"n\">";
  line += Words(rng, length > 60 ? length - 60 : 10);
  line += "</td><td align=right>" + std::to_string(rng() % 10000) + "</td></tr>";
  return line;
}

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
  std::string page =
      "<html><head><title>Quotes</title></head>\n<body bgcolor=white>\n"
      "<!-- Yahoo TimeStamp: 897339660 -->\n" +
      QuoteBlock(rng, ticker);
  const std::string tail =
      "<hr><small>Copyright &copy; 1998 Example Quotes. All rights reserved.</small>\n"
      "</body></html>\n";
  for (;;) {
    std::string line = FillerLine(rng) + "\n";
    if (page.size() + line.size() + tail.size() > kPageBytes) break;
    page += line;
  }
  return page + tail;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// grep with fixed arguments, its output into outPath; false when it did not
// run. Not /dev/null: grep notices that and stops at the first match.
bool RunGrep(const std::vector<std::string>& args, const std::string& outPath) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // 0: matches found, 1: none; both ran to the end.
  return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pw-quote-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = pattern + "/";
  // The same locale for every run of grep; C is its fastest.
  ::setenv("LC_ALL", "C", 1);

  std::mt19937 rng(1998);
  pw::TickerBatch batch;
  std::vector<std::string> paths;
  for (int i = 0; i < kPages; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "T%03d", i);
    batch[static_cast<std::size_t>(i)] = name;
    paths.push_back(dir + name + ".html");
    std::ofstream(paths.back(), std::ios::binary) << MakePage(rng, name);
  }
  std::vector<std::string> grepArgs{"grep", "-c", "More Info"};
  grepArgs.insert(grepArgs.end(), paths.begin(), paths.end());
  const std::string grepOut = dir + "grep.out";

  pw::TableFill fill;
  auto fillAll = [&] { fill = pw::FillTable(batch, dir); };

  bool grepRan = RunGrep(grepArgs, grepOut);  // also warms the page cache
  fillAll();
  using Clock = std::chrono::steady_clock;
  auto bestOurs = Clock::duration::max(), bestGrep = Clock::duration::max();
  for (int rep = 0; rep < kRepetitions && grepRan; ++rep) {
    auto t0 = Clock::now();
    fillAll();
    auto t1 = Clock::now();
    grepRan = RunGrep(grepArgs, grepOut);
    auto t2 = Clock::now();
    bestOurs = std::min(bestOurs, t1 - t0);
    bestGrep = std::min(bestGrep, t2 - t1);
  }
  std::filesystem::remove_all(pattern);

  if (!grepRan) {
    std::fprintf(stderr, "quote rows: grep could not be run\n");
    return 1;
  }
  if (!fill.status.ok() || fill.lines.size() != kPages + 1u) {
    std::fprintf(stderr, "quote rows: %zu lines instead of %d (%s)\n", fill.lines.size(),
                 kPages + 1, fill.status.message().c_str());
    return 1;
  }
  double ours = Milliseconds(bestOurs), grep = Milliseconds(bestGrep);
  std::printf("quote rows: %.2f x grep -c \"More Info\" (ours %.0f ms, grep %.0f ms; %d pages)\n",
              ours / grep, ours, grep, kPages);
  return 0;
}
