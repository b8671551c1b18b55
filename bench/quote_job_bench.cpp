// The quote download job ("Get ...") through the real main window, against
// the demo quote service answering every request after 20 ms: its wall
// time against curl fetching the same 100 URLs one after the other in the
// same run and against the floor (the answers' own wait), the process's
// CPU time during the job as a share of its wall time, its peak memory
// with 10 MB pages, and how long the first download waits for the HTTP
// library; then the same job with --connections 8 against curl --parallel
// --parallel-max 8 over the same URLs, with kept connections and with a
// new one for every page, against a service that sets TCP_NODELAY and one
// that leaves Nagle's rule on, and against the job one page after the
// other, with its CPU share. The job runs in a child process (this program
// again, with --client) so that the service's own threads and buffers
// count in neither figure.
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
constexpr int kRepetitions = 5;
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

// curl with fixed arguments: every URL into a file of its own; one after
// the other, or up to parallel at once. With the job's HTTP/1.0 it opens a
// connection per page, as the job does with one connection; with HTTP/1.1
// (keep) it keeps its connections for the next pages, as the job does with
// several.
std::optional<double> CurlMilliseconds(int port, const std::vector<std::string>& tickers,
                                       int parallel = 1, bool keep = false) {
  const std::string dir = MakeTempDir("pw-quote-bench-curl");
  std::vector<std::string> args{"curl", "-s", "-S", "--output-dir", dir};
  if (!keep) args.push_back("--http1.0");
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
  void open(const std::string&, pw::ShellDone done) override { done({}); }
  void print(std::string, const std::string&, pw::ShellDone done) override { done({}); }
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
    // The first download loads the HTTP library; that wait is measured
    // by itself here, and the job without it.
    const auto loadStart = SteadyClock::now();
    pw::OpenHttpSession();
    const double loadMs = Milliseconds(SteadyClock::now() - loadStart);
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
      std::printf(
          "wall_ms=%.3f\ncpu_ms=%.3f\nui_cpu_ms=%.3f\nhwm_idle_kb=%ld\nhwm_after_kb=%ld\n"
          "load_ms=%.3f\n",
          Milliseconds(*watch.shown - t0), watch.cpuMs - cpu0, watch.uiCpuMs - uiCpu0, hwmIdle,
          hwmAfter, loadMs);
    }
  }
  if (::chdir("/") != 0) result = 1;
  std::filesystem::remove_all(workDir);
  return result;
}

// The 8-connection job against one service, with curl both ways, all in
// turn; the best of each.
struct ParallelRun {
  std::map<std::string, double> ours;
  double curlKept = 1e300;
  double curlNew = 1e300;
};

bool RunParallel(int port, const std::vector<std::string>& tickers, ParallelRun& run) {
  std::optional<double> kept = CurlMilliseconds(port, tickers, kParallel, true);
  std::optional<double> fresh = CurlMilliseconds(port, tickers, kParallel, false);
  auto ours = RunClient(port, kTickers, kParallel);
  if (!kept || !fresh || !ours) return false;
  run.curlKept = std::min(run.curlKept, *kept);
  run.curlNew = std::min(run.curlNew, *fresh);
  if (run.ours.empty() || (*ours)["wall_ms"] < run.ours["wall_ms"]) run.ours = *ours;
  return true;
}

void PrintParallel(const char* service, const ParallelRun& run, double sequentialMs) {
  const double wall = run.ours.at("wall_ms"), cpu = run.ours.at("cpu_ms");
  const double peer = std::min(run.curlKept, run.curlNew);
  const double floor = (kTickers + kParallel - 1) / kParallel * kDelayMs;
  std::printf(
      "quote job, %d connections, a service %s: %.2f x the faster curl --parallel --parallel-max "
      "%d (ours %.0f ms; curl with kept connections %.0f ms, with new ones %.0f ms)  goal: at most "
      "1.10; %.2f x the floor of %.0f ms (the answers' own wait, %d at a time)\n",
      kParallel, service, wall / peer, kParallel, wall, run.curlKept, run.curlNew, wall / floor,
      floor, kParallel);
  if (sequentialMs > 0)
    std::printf(
        "  %.1f times as fast as one page after the other (%.0f ms)  goal: at least 5; CPU %.1f %% "
        "of its wall time (%.0f ms, %.0f ms of it on the window's thread)  goal: at most 10 %%\n",
        sequentialMs / wall, sequentialMs, 100.0 * cpu / wall, cpu, run.ours.at("ui_cpu_ms"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--client") return Client(argc, argv);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  pw::demo::DemoService slow(pw::demo::ServiceOptions{kDelayMs, 0, true});
  pw::demo::DemoService nagle(pw::demo::ServiceOptions{kDelayMs, 0, false});
  const int slowPort = slow.start(0), naglePort = nagle.start(0);
  if (slowPort <= 0 || naglePort <= 0) {
    std::fprintf(stderr, "quote job: the demo service could not start\n");
    return 1;
  }
  const std::vector<std::string> tickers = Tickers(kTickers);
  double bestCurl = 1e300;
  std::map<std::string, double> best;
  ParallelRun fast, slowAck;
  std::vector<double> loads;
  for (int rep = 0; rep < kRepetitions; ++rep) {
    std::optional<double> curl = CurlMilliseconds(slowPort, tickers);
    auto ours = RunClient(slowPort, kTickers);
    if (!curl || !ours || !RunParallel(slowPort, tickers, fast) ||
        !RunParallel(naglePort, tickers, slowAck)) {
      std::fprintf(stderr, "quote job: the job or curl could not be run\n");
      return 1;
    }
    bestCurl = std::min(bestCurl, *curl);
    if (best.empty() || (*ours)["wall_ms"] < best["wall_ms"]) best = *ours;
    loads.push_back((*ours)["load_ms"]);
  }
  slow.stop();
  nagle.stop();

  pw::demo::DemoService big(pw::demo::ServiceOptions{0, kBigPageBytes});
  const int bigPort = big.start(0);
  auto memory = bigPort > 0 ? RunClient(bigPort, kMemoryTickers) : std::nullopt;
  big.stop();
  if (!memory) {
    std::fprintf(stderr, "quote job: the job with 10 MB pages could not be run\n");
    return 1;
  }

  const double wall = best["wall_ms"], cpu = best["cpu_ms"], uiCpu = best["ui_cpu_ms"];
  const double floor = kTickers * kDelayMs;
  std::printf(
      "quote job: %.2f x curl (ours %.0f ms, curl %.0f ms; %d tickers, answers after %d ms)  goal: "
      "at most 1.10; %.2f x the floor of %.0f ms (the answers' own wait)\n",
      wall / bestCurl, wall, bestCurl, kTickers, kDelayMs, wall / floor, floor);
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
  std::sort(loads.begin(), loads.end());
  std::printf(
      "first download: waits %.1f ms (median of %d fresh windows) for the HTTP library, loaded "
      "when it starts\n",
      loads[loads.size() / 2], kRepetitions);
  PrintParallel("with TCP_NODELAY", fast, wall);
  PrintParallel("without TCP_NODELAY (Nagle's rule on)", slowAck, 0);
  return 0;
}
