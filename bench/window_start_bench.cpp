// Pellwick's start as a user starts it (pellwick without a command word,
// which hands over to pellwick-window) against a minimal Qt dialog with a
// list box and five buttons, each timed from its spawn until its first
// window is shown (its first paint event), under the offscreen platform,
// and once more until that first paint is done; pellwick-window started
// directly as well, which shows what the hand-over costs. The programs
// report those moments through PELLWICK_PAINTED_FD
// (platform/gui/first_paint_report.h) and are started in turn, so that
// all see the same load. Prints the
// ratios of the medians. Then the memory of each once it has painted and
// sat idle for a while, as a window mostly does: its resident size.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/gui/first_paint_report.h"

namespace {

constexpr int kStarts = 41;
constexpr int kPaintTimeoutMs = 30000;
constexpr int kMemoryStarts = 7;
constexpr int kIdleMs = 500;

// A working folder after some use: ten tickers with their pages, twenty
// articles in the news list, the help page.
void MakeWorkFolder(const std::string& work) {
  std::filesystem::create_directory(work + "/ticker");
  std::filesystem::create_directory(work + "/news");
  std::mt19937 rng(1998);
  std::string tickers;
  for (int i = 0; i < 10; ++i) {
    const std::string name = pw::bench::TickerName(i);
    tickers += name + "\r\n";
    std::ofstream(work + "/ticker/" + name + ".html", std::ios::binary)
        << pw::bench::QuotePage(rng, name, 20000);
  }
  std::ofstream(work + "/t_list.txt", std::ios::binary) << tickers;
  std::string news;
  for (int i = 0; i < 20; ++i) {
    const std::string file = "news" + std::to_string(i) + ".html";
    news += pw::bench::Words(rng, 70) + "\r\n" + file + "\r\n";
    std::ofstream(work + "/news/" + file, std::ios::binary)
        << "<html><body>" << pw::bench::Words(rng, 4000) << "</body></html>\n";
  }
  std::ofstream(work + "/n_list.txt", std::ios::binary) << news;
  std::ofstream(work + "/pellwick.html", std::ios::binary) << "<html><body>Help</body></html>\n";
}

struct StartTimes {
  double shownMs = 0;    // the first window's first paint event
  double paintedMs = 0;  // that paint done
  double idleMb = 0;     // resident after kIdleMs idle, when asked for
};

// The resident size of process pid in MB; 0 when it cannot be read.
double ResidentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The time in a "shown T" or "painted T" line of the report, relative to
// start; nothing when the line is not there.
std::optional<double> MarkMs(const std::string& report, const char* what,
                             std::chrono::steady_clock::time_point start) {
  const std::string key = std::string(what) + " ";
  const std::size_t at = report.find(key);
  if (at == std::string::npos || report.find('\n', at) == std::string::npos) return std::nullopt;
  const long long ns = std::strtoll(report.c_str() + at + key.size(), nullptr, 10);
  const auto mark = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
  return pw::bench::Milliseconds(mark - start);
}

// Starts args and waits for the report of its first paint; nothing when it
// did not come. The program is ended then, or, with idle, after it has sat
// idle for kIdleMs and its memory has been read. The times are the
// program's own, taken on the clock this process reads, so a late wake-up
// here does not count.
std::optional<StartTimes> TimeStart(const std::vector<std::string>& args, bool idle = false) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::nullopt;
  // The read end stays here; the write end goes to the child under its own
  // number, given in the environment.
  ::fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
  ::setenv(pw::kPaintedFdVariable, std::to_string(pipeFds[1]).c_str(), 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  std::optional<pid_t> pid = pw::bench::Spawn(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string report;
  std::optional<double> shown, painted;
  double idleMb = 0;
  if (pid) {
    pollfd p{pipeFds[0], POLLIN, 0};
    char buffer[256];
    while (!painted && ::poll(&p, 1, kPaintTimeoutMs) == 1) {
      const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      report.append(buffer, static_cast<std::size_t>(n));
      shown = MarkMs(report, "shown", start);
      painted = MarkMs(report, "painted", start);
    }
    if (idle && painted) {
      ::usleep(kIdleMs * 1000);
      idleMb = ResidentMb(*pid);
    }
    ::kill(*pid, SIGKILL);
    pw::bench::ExitStatus(*pid);
  }
  ::close(pipeFds[0]);
  if (!shown || !painted) return std::nullopt;
  return StartTimes{*shown, *painted, idleMb};
}

using pw::bench::Median;

}  // namespace

int main() {
  const std::string work = pw::bench::MakeTempDir("pw-window-start-bench");
  MakeWorkFolder(work);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::vector<std::string> pellwick{PW_PELLWICK, "--workdir", work};
  const std::vector<std::string> dialog{PW_MINIMAL_DIALOG};

  // The window program started directly, as no user starts it, shows what
  // the hand-over from pellwick costs.
  const std::vector<std::string> direct{PW_PELLWICK_WINDOW, "--workdir", work};
  const std::vector<std::string>* programs[] = {&pellwick, &direct, &dialog};

  // One start each first, which also fills the page cache.
  bool ran = TimeStart(pellwick) && TimeStart(direct) && TimeStart(dialog);
  std::vector<double> shown[3], painted[3];
  for (int i = 0; i < kStarts && ran; ++i) {
    // Each goes first in turn, so that none always follows the same one's end.
    for (int k = 0; k < 3 && ran; ++k) {
      const int which = (i + k) % 3;
      std::optional<StartTimes> times = TimeStart(*programs[which]);
      ran = times.has_value();
      if (!ran) break;
      shown[which].push_back(times->shownMs);
      painted[which].push_back(times->paintedMs);
    }
  }
  std::vector<double> oursShown = shown[0], peerShown = shown[2];
  std::vector<double> oursPainted = painted[0], peerPainted = painted[2];
  std::vector<double> oursPaint, peerPaint;
  for (std::size_t k = 0; k < oursShown.size(); ++k) {
    oursPaint.push_back(oursPainted[k] - oursShown[k]);
    peerPaint.push_back(peerPainted[k] - peerShown[k]);
  }
  std::vector<double> oursIdle, peerIdle;
  for (int i = 0; i < kMemoryStarts && ran; ++i) {
    std::optional<StartTimes> ours = TimeStart(pellwick, true);
    std::optional<StartTimes> peer = TimeStart(dialog, true);
    ran = ours && peer && ours->idleMb > 0 && peer->idleMb > 0;
    if (!ran) break;
    oursIdle.push_back(ours->idleMb);
    peerIdle.push_back(peer->idleMb);
  }
  std::filesystem::remove_all(work);
  if (!ran) {
    std::fprintf(stderr, "window start: a program did not report its first paint\n");
    return 1;
  }
  const double ours = Median(oursShown), peer = Median(peerShown);
  const double oursWhole = Median(oursPainted), peerWhole = Median(peerPainted);
  std::printf(
      "window start: %.2f x a minimal Qt dialog with a list and five buttons, from the spawn to "
      "the first paint event (Pellwick %.1f ms, the dialog %.1f ms; medians of %d starts each, "
      "offscreen)  goal: at most 1.05\n"
      "  to the first paint done: %.2f x (Pellwick %.1f ms, the dialog %.1f ms; painting "
      "takes %.1f and %.1f ms)  goal: at most 1.25\n",
      ours / peer, ours, peer, kStarts, oursWhole / peerWhole, oursWhole, peerWhole,
      Median(oursPaint), Median(peerPaint));
  const double directShown = Median(shown[1]);
  std::printf(
      "  pellwick-window started directly: %.2f x to the first paint event (%.1f ms), %.2f x to "
      "the first paint done; the hand-over from pellwick costs %.1f ms\n",
      directShown / peer, directShown, Median(painted[1]) / peerWhole, ours - directShown);
  const double oursMb = Median(oursIdle), peerMb = Median(peerIdle);
  std::printf(
      "  idle memory, %d ms after the first paint: %.2f x (Pellwick %.1f MB, the dialog %.1f MB "
      "resident; medians of %d starts each)  goal: at most 1.15\n",
      kIdleMs, oursMb / peerMb, oursMb, peerMb, kMemoryStarts);
  return 0;
}
