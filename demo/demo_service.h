// The demo quote service: a loopback HTTP server that answers the quote,
// article and chart requests of the program with invented sample data.
// It binds 127.0.0.1 only.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace pw::demo {

struct ServiceOptions {
  int delayMs = 0;            // wait this long before each answer
  std::size_t pageBytes = 0;  // pad quote pages to about this size; 0 = natural size
  // Each answer's head and body go out at once. False leaves Nagle's rule
  // on, as most small servers do: a kept connection's body then waits for
  // the client's acknowledgement of the head.
  bool tcpNoDelay = true;
};

// start() and stop() must come from one thread; requests are served on
// threads of the service's own.
class DemoService {
 public:
  explicit DemoService(ServiceOptions options = {});
  ~DemoService();  // stops
  DemoService(const DemoService&) = delete;
  DemoService& operator=(const DemoService&) = delete;

  // Binds 127.0.0.1:port (0 = any free port) and starts serving. Returns
  // the bound port, or -1 when the port cannot be bound or the service
  // already runs. Connections are accepted as soon as it returns.
  int start(int port);
  // Waits for the requests in work; harmless when not running.
  void stop();
  // The bound port; 0 when not running.
  int port() const { return port_; }

 private:
  ServiceOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> listenEnded_ = false;
  int port_ = 0;
};

}  // namespace pw::demo
