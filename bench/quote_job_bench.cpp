// The quote download job ("Get ...") through the real main window, against
// the demo quote service answering every request after 20 ms: its wall
// time against curl fetching the same 100 URLs one after the other in the
// same run, the process's CPU time during the job as a share of its wall
// time, and its peak memory with 10 MB pages; then the same job with
// --connections 8 against curl --parallel --parallel-max 8 over the same
// URLs and against the job one page after the other, with its CPU share.
// The job runs in a child process (this program again, with --client) so
// that the service's own threads and buffers count in neither figure.
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/message_dialog.h"
#include "bench_support.h"
#include "demo/demo_service.h"
#include "main/brantor_app.h"
#include "platform/clock.h"
#include "platform/gui/qt_ctrl_key.h"
#include "platform/http.h"
#include "platform/posix_file_system.h"
#include "platform/services.h"

namespace {

constexpr int kTickers = 100;
constexpr int kDelayMs = 20;
constexpr int kMemoryTickers = 5;
constexpr std::size_t kBigPageBytes = 10 * 1000 * 1000;
constexpr int kRepetitions = 3;
constexpr int kParallel = 8;

using SteadyClock = std::chrono::steady_clock;

using pw::bench::MakeTempDir;
using pw::bench::Milliseconds;

std::vector<std::string> Tickers(int n) {
  std::vector<std::string> tickers;
  tickers.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) tickers.push_back(pw::bench::TickerName(i));
  return tickers;
}

double CpuMilliseconds(int who = RUSAGE_SELF) {
  rusage u{};
  ::getrusage(who, &u);
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

long VmHwmKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Runs argv (looked up in PATH) with stdout into a pipe; its output, or
// nothing when it did not run to a zero exit status.
std::optional<std::string> Run(const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::optional<pid_t> pid = pw::bench::Spawn(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; pid && (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  if (!pid || pw::bench::ExitStatus(*pid) != 0) return std::nullopt;
  return out;
}

// "key=value" lines into a map.
std::map<std::string, double> Figures(const std::string& text) {
  std::map<std::string, double> figures;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::size_t eq = line.find('=');
    if (eq != std::string::npos) figures[line.substr(0, eq)] = std::stod(line.substr(eq + 1));
  }
  return figures;
}

// curl with fixed arguments: every URL into a file of its own, with the
// job's HTTP/1.0, so that both open one connection per page; one after the
// other, or up to parallel at once.
std::optional<double> CurlMilliseconds(int port, const std::vector<std::string>& tickers,
                                       int parallel = 1) {
  const std::string dir = MakeTempDir("pw-quote-bench-curl");
  std::vector<std::string> args{"curl", "-s", "-S", "--http1.0", "--output-dir", dir};
  if (parallel > 1) {
    // Without its progress meter, which curl draws in parallel mode even
    // with -s, and which slows it down.
    args.insert(args.end(),
                {"--no-progress-meter", "--parallel", "--parallel-max", std::to_string(parallel)});
  }
  for (const std::string& t : tickers) {
    args.push_back("-o");
    args.push_back(t + ".html");
    args.push_back("http://127.0.0.1:" + std::to_string(port) + "/q?s=" + t + "&d=v1");
  }
  auto t0 = SteadyClock::now();
  bool ran = Run(args).has_value();
  auto t1 = SteadyClock::now();
  std::filesystem::remove_all(dir);
  if (!ran) return std::nullopt;
  return Milliseconds(t1 - t0);
}

std::optional<std::map<std::string, double>> RunClient(int port, int tickers, int connections = 1) {
  std::optional<std::string> out = Run({"/proc/self/exe", "--client", std::to_string(port),
                                        std::to_string(tickers), std::to_string(connections)});
  if (!out) return std::nullopt;
  return Figures(*out);
}

// --- the child: Pellwick's main window running one job -------------------

class QuietMessages : public pw::MessageBoxes {
 public:
  void stop(std::string_view text) override {
    std::fprintf(stderr, "stop: %.*s\n", static_cast<int>(text.size()), text.data());
  }
  void information(std::string_view) override {}
  bool question(std::string_view) override { return true; }
};

class NoNotifier : public pw::Notifier {
 public:
  pw::Status notify(const pw::Notification&) override { return pw::Status::Ok(); }
};

class NoShell : public pw::Shell {
 public:
  int open(const std::string&) override { return pw::kShellSuccess; }
  int print(const std::string&) override { return pw::kShellSuccess; }
};

class NoFileDialogs : public pw::FileDialogs {
 public:
  std::optional<std::string> saveAs(const std::string&) override { return std::nullopt; }
  std::optional<std::string> open(const std::string&) override { return std::nullopt; }
};

// Notes when the job's result message appears, then answers it and the
// headline filter that follows, without a timer that would wake the
// program while it should sleep.
class ResultWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* dialog = qobject_cast<QDialog*>(watched)) {
        auto* message = qobject_cast<pw::CMessage*>(dialog);
        if (message && !shown) {
          shown = SteadyClock::now();
          cpuMs = CpuMilliseconds();
          uiCpuMs = CpuMilliseconds(RUSAGE_THREAD);
          text = message->textLabel()->text();
        }
        const bool accept = message != nullptr;
        QTimer::singleShot(0, dialog,
                           [dialog, accept] { accept ? dialog->accept() : dialog->reject(); });
      }
    }
    return QObject::eventFilter(watched, event);
  }
  std::optional<SteadyClock::time_point> shown;
  double cpuMs = 0;
  double uiCpuMs = 0;
  QString text;
};

int Client(int argc, char** argv) {
  if (argc < 5) return 2;
  const int port = std::atoi(argv[2]);
  const int tickers = std::atoi(argv[3]);
  const int connections = std::atoi(argv[4]);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);

  const std::string workDir = MakeTempDir("pw-quote-bench-work");
  if (::chdir(workDir.c_str()) != 0) return 1;
  {
    std::ofstream list("t_list.txt", std::ios::binary);
    for (const std::string& t : Tickers(tickers)) list << t << "\r\n";
  }

  NoShell shell;
  QuietMessages messages;
  NoFileDialogs fileDialogs;
  pw::QtCtrlKey ctrlKey;
  pw::SystemClock clock;
  pw::PosixFileSystem files;
  NoNotifier notifier;
  pw::Services services{shell, messages, fileDialogs, ctrlKey, clock, files, notifier};
  pw::Settings settings;
  settings.quoteHost = "127.0.0.1:" + std::to_string(port);
  settings.connections = connections;
  int result = 0;
  {
    pw::CBrantorApp pellwick(services, settings);
    pw::CBrantorDlg& window = pellwick.createMainWindow();
    window.show();
    QCoreApplication::processEvents();
    // A user clicks long after the window has loaded the HTTP library in
    // the background; the job is measured, not that load.
    pw::HttpClientPreload().wait();
    ResultWatch watch;
    app.installEventFilter(&watch);

    const long hwmIdle = VmHwmKb();
    const double cpu0 = CpuMilliseconds();
    const double uiCpu0 = CpuMilliseconds(RUSAGE_THREAD);
    const auto t0 = SteadyClock::now();
    window.button(pw::kIdGetTickerPages)->click();
    const long hwmAfter = VmHwmKb();
    app.removeEventFilter(&watch);

    if (!watch.shown || !watch.text.startsWith(QStringLiteral("Transmission completed."))) {
      std::fprintf(stderr, "quote job: the job did not complete\n");
      result = 1;
    } else {
      std::printf("wall_ms=%.3f\ncpu_ms=%.3f\nui_cpu_ms=%.3f\nhwm_idle_kb=%ld\nhwm_after_kb=%ld\n",
                  Milliseconds(*watch.shown - t0), watch.cpuMs - cpu0, watch.uiCpuMs - uiCpu0,
                  hwmIdle, hwmAfter);
    }
  }
  if (::chdir("/") != 0) result = 1;
  std::filesystem::remove_all(workDir);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--client") return Client(argc, argv);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  pw::demo::DemoService slow(pw::demo::ServiceOptions{kDelayMs, 0});
  const int slowPort = slow.start(0);
  if (slowPort <= 0) {
    std::fprintf(stderr, "quote job: the demo service could not start\n");
    return 1;
  }
  const std::vector<std::string> tickers = Tickers(kTickers);
  double bestCurl = 1e300, bestCurlParallel = 1e300;
  std::map<std::string, double> best, bestParallel;
  for (int rep = 0; rep < kRepetitions; ++rep) {
    std::optional<double> curl = CurlMilliseconds(slowPort, tickers);
    auto ours = RunClient(slowPort, kTickers);
    std::optional<double> curlParallel = CurlMilliseconds(slowPort, tickers, kParallel);
    auto oursParallel = RunClient(slowPort, kTickers, kParallel);
    if (!curl || !ours || !curlParallel || !oursParallel) {
      std::fprintf(stderr, "quote job: %s could not be run\n",
                   curl && curlParallel ? "the job" : "curl");
      return 1;
    }
    bestCurl = std::min(bestCurl, *curl);
    bestCurlParallel = std::min(bestCurlParallel, *curlParallel);
    if (best.empty() || (*ours)["wall_ms"] < best["wall_ms"]) best = *ours;
    if (bestParallel.empty() || (*oursParallel)["wall_ms"] < bestParallel["wall_ms"])
      bestParallel = *oursParallel;
  }
  slow.stop();

  pw::demo::DemoService big(pw::demo::ServiceOptions{0, kBigPageBytes});
  const int bigPort = big.start(0);
  auto memory = bigPort > 0 ? RunClient(bigPort, kMemoryTickers) : std::nullopt;
  big.stop();
  if (!memory) {
    std::fprintf(stderr, "quote job: the job with 10 MB pages could not be run\n");
    return 1;
  }

  const double wall = best["wall_ms"], cpu = best["cpu_ms"], uiCpu = best["ui_cpu_ms"];
  std::printf(
      "quote job: %.2f x curl (ours %.0f ms, curl %.0f ms; %d tickers, answers after %d ms)  goal: "
      "at most 1.10\n",
      wall / bestCurl, wall, bestCurl, kTickers, kDelayMs);
  std::printf(
      "quote job CPU: %.1f %% of its wall time (%.0f ms in %.0f ms, %.0f ms of it on the window's "
      "thread)  goal: at most 10 %%\n",
      100.0 * cpu / wall, cpu, wall, uiCpu);
  const double idleMb = (*memory)["hwm_idle_kb"] / 1024.0,
               afterMb = (*memory)["hwm_after_kb"] / 1024.0;
  std::printf(
      "quote job peak memory: +%.1f MB above the idle program (VmHWM %.1f -> %.1f MB; %d pages of "
      "10 MB)  goal: at most 4 MB\n",
      afterMb - idleMb, idleMb, afterMb, kMemoryTickers);

  const double pWall = bestParallel["wall_ms"], pCpu = bestParallel["cpu_ms"];
  std::printf(
      "quote job, %d connections: %.2f x curl --parallel --parallel-max %d (ours %.0f ms, curl "
      "%.0f "
      "ms)  goal: at most 1.10\n",
      kParallel, pWall / bestCurlParallel, kParallel, pWall, bestCurlParallel);
  std::printf(
      "quote job, %d connections: %.1f times as fast as one page after the other (%.0f ms against "
      "%.0f ms)  goal: at least 5\n",
      kParallel, wall / pWall, pWall, wall);
  std::printf(
      "quote job, %d connections, CPU: %.1f %% of its wall time (%.0f ms in %.0f ms, %.0f ms of it "
      "on the window's thread)  goal: at most 10 %%\n",
      kParallel, 100.0 * pCpu / pWall, pCpu, pWall, bestParallel["ui_cpu_ms"]);
  return 0;
}
