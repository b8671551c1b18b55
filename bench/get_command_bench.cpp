// pellwick get --connections 8 over 100 tickers, whole processes, against
// curl --parallel --parallel-max 8 over the same 100 addresses, each page
// into a file of its own, in the same run. curl runs two ways: with
// HTTP/1.1, keeping its connections for the next pages, and with HTTP/1.0,
// a new connection for every page. Both run against two loopback services
// that answer every request after 20 ms: one that sets TCP_NODELAY, and
// one that leaves Nagle's rule on, as most small servers do. The floor is
// the services' own wait: 100 answers of 20 ms, 8 at a time. Prints, per
// service, ours against the faster of curl's two ways.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "demo/demo_service.h"

namespace {

constexpr int kTickers = 100;
constexpr int kDelayMs = 20;
constexpr int kConnections = 8;
constexpr int kRepetitions = 9;

using SteadyClock = std::chrono::steady_clock;

struct Way {
  const char* name;
  std::vector<std::string> args;
  std::string pageDir;  // emptied before each run
  std::vector<double> ms;
};

// The args of curl fetching every ticker's page into dir.
std::vector<std::string> CurlArgs(int port, const std::string& dir, bool keepConnections) {
  // Without its progress meter, which curl draws in parallel mode even
  // with -s, and which slows it down.
  std::vector<std::string> args{"curl",
                                "-s",
                                "-S",
                                "--no-progress-meter",
                                "--parallel",
                                "--parallel-max",
                                std::to_string(kConnections),
                                "--output-dir",
                                dir};
  if (!keepConnections) args.push_back("--http1.0");
  for (int i = 0; i < kTickers; ++i) {
    const std::string t = pw::bench::TickerName(i);
    args.insert(args.end(), {"-o", t + ".html",
                             "http://127.0.0.1:" + std::to_string(port) + "/q?s=" + t + "&d=v1"});
  }
  return args;
}

// Runs way once from an empty page folder; false when it failed.
bool RunOnce(Way& way, const std::string& out) {
  std::filesystem::remove_all(way.pageDir);
  std::filesystem::create_directory(way.pageDir);
  const auto t0 = SteadyClock::now();
  const std::optional<int> status = pw::bench::RunTo(way.args, out, true);
  way.ms.push_back(pw::bench::Milliseconds(SteadyClock::now() - t0));
  return status == 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::size_t PagesIn(const std::string& dir) {
  std::size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".html") ++n;
  return n;
}

// The three ways against one service, in turn, each going first as often
// as the others; prints the medians. False when one of them failed.
bool Measure(const char* service, int port, const std::string& work) {
  const std::string out = work + "/out";
  std::vector<Way> ways;
  ways.push_back(
      {"pellwick get",
       {PW_PELLWICK, "--workdir", work, "--quote-host", "127.0.0.1:" + std::to_string(port),
        "--connections", std::to_string(kConnections), "get"},
       work + "/ticker",
       {}});
  ways.push_back(
      {"curl, kept connections", CurlArgs(port, work + "/kept", true), work + "/kept", {}});
  ways.push_back(
      {"curl, new connections", CurlArgs(port, work + "/new", false), work + "/new", {}});
  // One run each first, which also fills the page cache.
  for (Way& way : ways)
    if (!RunOnce(way, out)) return false;
  for (Way& way : ways) way.ms.clear();
  for (int rep = 0; rep < kRepetitions; ++rep) {
    for (std::size_t k = 0; k < ways.size(); ++k)
      if (!RunOnce(ways[(k + static_cast<std::size_t>(rep)) % ways.size()], out)) return false;
  }
  for (const Way& way : ways) {
    if (PagesIn(way.pageDir) != kTickers) {
      std::fprintf(stderr, "get command: %s stored %zu pages instead of %d\n", way.name,
                   PagesIn(way.pageDir), kTickers);
      return false;
    }
  }
  const double ours = Median(ways[0].ms), kept = Median(ways[1].ms), fresh = Median(ways[2].ms);
  const double peer = std::min(kept, fresh);
  const int rounds = (kTickers + kConnections - 1) / kConnections;
  const double floor = rounds * kDelayMs;
  std::printf(
      "get command, %d connections, a service %s: %.2f x the faster curl (ours %.0f ms; curl "
      "--parallel --parallel-max %d: kept connections %.0f ms, new connections %.0f ms)  goal: at "
      "most 1.05\n"
      "  against the floor, %d rounds of %d ms answers: ours %.2f x, curl %.2f x (%.0f ms)\n",
      kConnections, service, ours / peer, ours, kConnections, kept, fresh, rounds, kDelayMs,
      ours / floor, peer / floor, floor);
  return true;
}

}  // namespace

int main() {
  const std::string work = pw::bench::MakeTempDir("pw-get-command-bench");
  {
    std::ofstream list(work + "/t_list.txt", std::ios::binary);
    for (int i = 0; i < kTickers; ++i) list << pw::bench::TickerName(i) << "\r\n";
  }
  bool ok = true;
  for (const bool noDelay : {true, false}) {
    pw::demo::DemoService service(pw::demo::ServiceOptions{kDelayMs, 0, noDelay});
    const int port = service.start(0);
    if (port <= 0) {
      std::fprintf(stderr, "get command: the demo service could not start\n");
      ok = false;
      break;
    }
    ok =
        Measure(noDelay ? "with TCP_NODELAY" : "without TCP_NODELAY (Nagle's rule on)", port, work);
    if (!ok) {
      std::fprintf(stderr, "get command: a program could not be run\n");
      break;
    }
  }
  std::filesystem::remove_all(work);
  return ok ? 0 : 1;
}
