// pellwick-demo-service: runs the demo quote service on 127.0.0.1 until
// SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "demo/demo_service.h"

namespace {

constexpr int kDefaultPort = 8741;

struct Options {
  int port = kDefaultPort;
  std::string portFile;
  pw::demo::ServiceOptions service;
};

const char* const kUsage =
    "usage: pellwick-demo-service [--port N] [--port-file F] [--delay-ms N] [--page-bytes N]\n"
    "                             [--tcp-nodelay 0|1]\n"
    "  --port N        listen on 127.0.0.1:N (default 8741; 0 = any free port)\n"
    "  --port-file F   write the bound port number to F once listening\n"
    "  --delay-ms N    answer each request after N milliseconds\n"
    "  --page-bytes N  pad each quote page to about N bytes (0 = natural size)\n"
    "  --tcp-nodelay B 0 leaves Nagle's rule on, as most small servers do (default 1)\n";

// The whole text must be one number from 0 to most: from_chars skips no blanks and takes no plus
// sign, and the end check refuses a tail as in "80x". Empty or overflowing text comes back as an
// error, so it yields nullopt too.
template <typename T>
std::optional<T> Number(std::string_view text, T most) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > most) {
    return std::nullopt;
  }
  return value;
}

// Accepts "--name value" and "--name=value". Returns an error text or "".
std::string Parse(int argc, char** argv, Options& options, bool& help) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Help ends the parsing at once: a mistake before it is still reported, one after it is never
    // seen.
    if (arg == "--help" || arg == "-h") {
      help = true;
      return {};
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Splits at the first '=', so "--port-file=a=b" names the file "a=b". Without one, the next
    // argument is the value whatever it looks like: "--port --help" ends as a bad port, not as
    // help.
    if (auto eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    } else if (i + 1 < argc) {
      value = argv[i + 1];
      ++i;
    }
    // Comes before the name is checked, so an unknown option standing last without '=' is reported
    // as missing its value.
    if (!value) return "missing value for " + std::string(name);
    if (name == "--port") {
      auto n = Number<int>(*value, 65535);
      if (!n) return "bad port: " + std::string(*value);
      options.port = *n;
    } else if (name == "--port-file") {
      options.portFile = *value;
    } else if (name == "--delay-ms") {
      auto n = Number<int>(*value, 600000);
      if (!n) return "bad delay: " + std::string(*value);
      options.service.delayMs = *n;
    } else if (name == "--page-bytes") {
      auto n = Number<std::size_t>(*value, std::size_t{1} << 30);
      if (!n) return "bad page size: " + std::string(*value);
      options.service.pageBytes = *n;
    } else if (name == "--tcp-nodelay") {
      auto n = Number<int>(*value, 1);
      if (!n) return "bad switch (0 or 1): " + std::string(*value);
      options.service.tcpNoDelay = *n == 1;
    } else {
      return "unknown option: " + std::string(name);
    }
  }
  return {};
}

// Written under a temporary name and renamed, so that a script polling for
// the file never reads half a number.
bool WritePortFile(const std::string& path, int port) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << port << '\n';
    // Flushed here so that a failed write is noticed before the rename; leaving the block closes
    // the file.
    if (!out.flush()) return false;
  }
  std::error_code error;
  // Replaces an older file at path. The temporary lies in the same directory, which keeps the
  // rename a plain change of name.
  std::filesystem::rename(temp, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool help = false;
  if (std::string error = Parse(argc, argv, options, help); !error.empty()) {
    std::cerr << "pellwick-demo-service: " << error << "\n" << kUsage;
    return 2;
  }
  if (help) {
    std::cout << kUsage;
    return 0;
  }

  // Blocked before the service starts its threads, so that only sigwait
  // below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  pw::demo::DemoService service(options.service);
  // Connections are accepted once this returns, so the port file and the line on standard output
  // both announce a service that already listens. With port 0 asked for, port holds the one
  // actually bound.
  const int port = service.start(options.port);
  if (port < 0) {
    std::cerr << "pellwick-demo-service: cannot listen on 127.0.0.1:" << options.port << "\n";
    return 1;
  }
  if (!options.portFile.empty() && !WritePortFile(options.portFile, port)) {
    std::cerr << "pellwick-demo-service: cannot write " << options.portFile << "\n";
    return 1;
  }
  // std::endl flushes, so a program reading this through a pipe gets the line at once.
  std::cout << "pellwick-demo-service listening on 127.0.0.1:" << port << std::endl;

  int received = 0;
  // A signal that came during the start-up is still pending, because it was blocked, and ends this
  // wait at once.
  sigwait(&stopSignals, &received);
  service.stop();
  return 0;
}
