// pellwick alerts with 1000 rules over 1000 stored pages, the whole process
// timed from its start to its end, against pellwick quotes over the same
// pages in the same run: the alerts read every page as the quotes table
// does, so the ratio is what the rules cost on top (goal at most 1.2).
// Then what a desktop notification adds to a run (libdbus-1 loaded, the
// session bus reached, the service asked), against notify-send sending the
// same notification, both to a session bus and service of the benchmark's
// own, and against the start of the window program alone, which a
// notification sent through the toolkit's D-Bus would have to pay first.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/session_bus.h"

namespace {

constexpr int kPages = 1000;
constexpr std::size_t kPageBytes = 32 * 1000;
constexpr int kStarRules = 10;
constexpr int kRepetitions = 15;

using Clock = std::chrono::steady_clock;

// One rule for each of the first kPages - kStarRules tickers, a field and
// an operator in turn, about half of them firing; then rules for every
// ticker that fire now and then, as a user keeps them.
std::string Rules() {
  const char* own[] = {"quote > 50", "change >= 1/4", "change% < 0", "volume > 4,500,000"};
  std::string rules = "# price alerts\n";
  for (int i = 0; i < kPages - kStarRules; ++i)
    rules += pw::bench::TickerName(i) + " " + own[i % 4] + "\n";
  const char* every[] = {"quote < 1",     "quote >= 99 1/2",    "change < -1",     "change% <= -5",
                         "change% >= 10", "volume > 8,900,000", "volume < 10,000", "quote <= 0.5",
                         "change > 5",    "volume >= 8,990,000"};
  for (const char* rule : every) rules += std::string("* ") + rule + "\n";
  return rules;
}

// The best of kRepetitions runs of args, in milliseconds; its exit status.
double BestRun(const std::vector<std::string>& args, const std::string& outPath, int& status) {
  auto best = Clock::duration::max();
  for (int i = 0; i < kRepetitions; ++i) {
    const auto t0 = Clock::now();
    status = pw::bench::RunTo(args, outPath, true).value_or(-1);
    best = std::min(best, Clock::now() - t0);
  }
  return pw::bench::Milliseconds(best);
}

struct Race {
  double oursMs;
  double peerMs;
};

// Each in turn, the best of each.
Race BestOf(const std::vector<std::string>& ours, const std::vector<std::string>& peer,
            const std::string& outPath, int& oursStatus, int& peerStatus) {
  auto bestOurs = Clock::duration::max(), bestPeer = Clock::duration::max();
  pw::bench::RunTo(ours, outPath, true);  // warms the page cache
  for (int rep = 0; rep < kRepetitions; ++rep) {
    auto t0 = Clock::now();
    oursStatus = pw::bench::RunTo(ours, outPath, true).value_or(-1);
    auto t1 = Clock::now();
    peerStatus = pw::bench::RunTo(peer, outPath, true).value_or(-1);
    auto t2 = Clock::now();
    bestOurs = std::min(bestOurs, t1 - t0);
    bestPeer = std::min(bestPeer, t2 - t1);
  }
  return {pw::bench::Milliseconds(bestOurs), pw::bench::Milliseconds(bestPeer)};
}

long CountLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  long lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// kPages stored pages of kPageBytes, their list and the rules, in work.
void MakeWorkFolder(const std::string& work) {
  const std::string tickerDir = work + "/ticker/";
  std::filesystem::create_directory(tickerDir);
  std::mt19937 rng(1998);
  std::string list;
  for (int i = 0; i < kPages; ++i) {
    const std::string name = pw::bench::TickerName(i);
    list += name + "\r\n";
    std::ofstream(tickerDir + name + ".html", std::ios::binary)
        << pw::bench::QuotePage(rng, name, kPageBytes);
  }
  std::ofstream(work + "/t_list.txt", std::ios::binary) << list;
  std::ofstream(work + "/alerts.txt", std::ios::binary) << Rules();
  // One rule that fires, so that with it a run's difference is the
  // notification alone.
  std::ofstream(work + "/one.txt", std::ios::binary) << "T000 quote > -1\n";
}

struct NotificationTimes {
  double plainMs;  // the run without --notify
  Race notify;     // with it, against notify-send
  double windowMs;
  bool ok;
};

// To a session bus and service of our own.
NotificationTimes TimeNotifications(const std::string& work, const std::string& out) {
  const std::vector<std::string> one{PW_PELLWICK, "--workdir", work,  "--alerts",
                                     "one.txt",   "alerts",    "T000"};
  std::vector<std::string> notified = one;
  notified.push_back("--notify");
  pw::test::TestSessionBus bus;
  pw::test::NotificationListener listener(bus.address());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  int plainStatus = 0, notifiedStatus = 0, sendStatus = 0, windowStatus = 0;
  NotificationTimes times{};
  times.plainMs = BestRun(one, out, plainStatus);
  times.notify = BestOf(notified,
                        {"notify-send", "-a", "Pellwick", "-i", "pellwick", "1 price alert fired",
                         "T000 quote 12.34 > -1"},
                        out, notifiedStatus, sendStatus);
  times.windowMs = BestRun({PW_PELLWICK_WINDOW, "--max-page-mb=0"}, out, windowStatus);
  const std::size_t received = listener.received().size();
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  times.ok = notifiedStatus == 4 && sendStatus == 0 && received >= 2u * kRepetitions;
  if (!times.ok)
    std::fprintf(stderr, "notification: status %d, notify-send %d, %zu received\n", notifiedStatus,
                 sendStatus, received);
  return times;
}

}  // namespace

int main() {
  const std::string work = pw::bench::MakeTempDir("pw-alerts-command-bench");
  MakeWorkFolder(work);
  const std::string out = work + "/out";
  const std::vector<std::string> alerts{PW_PELLWICK, "--workdir", work, "alerts"};
  const std::vector<std::string> quotes{PW_PELLWICK, "--workdir", work, "quotes"};
  int alertsStatus = 0, quotesStatus = 0;
  const Race table = BestOf(alerts, quotes, out, alertsStatus, quotesStatus);
  pw::bench::RunTo(alerts, out, true);
  const long fired = CountLines(out);
  const NotificationTimes n = TimeNotifications(work, out);
  std::filesystem::remove_all(work);
  if (alertsStatus != 4 || quotesStatus != 0 || fired == 0) {
    std::fprintf(stderr, "alerts command: status %d (quotes %d), %ld lines\n", alertsStatus,
                 quotesStatus, fired);
    return 1;
  }
  if (!n.ok) return 1;
  std::printf(
      "alerts command: %.2f x pellwick quotes (ours %.1f ms, quotes %.1f ms; %d rules, %d pages "
      "of %zu kB, %ld fired; whole processes)\n"
      "notification: pellwick alerts --notify %.2f x notify-send sending the same (ours %.1f ms, "
      "notify-send %.1f ms); --notify adds %.1f ms to the run's %.1f ms; the window program's "
      "start alone, before any D-Bus, %.1f ms\n",
      table.oursMs / table.peerMs, table.oursMs, table.peerMs, kPages, kPages, kPageBytes / 1000,
      fired, n.notify.oursMs / n.notify.peerMs, n.notify.oursMs, n.notify.peerMs,
      n.notify.oursMs - n.plainMs, n.plainMs, n.windowMs);
  return 0;
}
