// A loopback HTTP server for client tests that works at the byte level: it
// records every request exactly as received and answers with a scripted
// response, broken ones included (a reset, garbage, a body that never
// ends). Each connection carries one request and runs on its own thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pw::test {

// One scripted answer: steps played in order on the connection, which is
// closed normally after the last one.
struct RawResponse {
  struct Step {
    enum Kind { Send, Pause, Reset, Hang } kind;
    std::string bytes;  // Send
    int ms = 0;         // Pause
  };

  // 200 with Content-Length.
  static RawResponse Ok(const std::string& body);
  static RawResponse WithStatus(int code, const std::string& reason, const std::string& body);
  // 302 to location (an absolute URL or a path).
  static RawResponse Redirect(const std::string& location);
  // 200 announcing the whole length, each piece sent after a pause of ms.
  static RawResponse Slow(const std::vector<std::string>& pieces, int ms);
  // Announces more than partialBody, sends it, then resets the connection.
  static RawResponse ResetMidBody(const std::string& partialBody);
  // Bytes that are no HTTP response at all.
  static RawResponse Garbage();
  // Sends prefix (say, the headers and part of a body), then nothing until
  // the client goes away or the server stops.
  static RawResponse Hang(const std::string& prefix = {});
  // Exactly these bytes, then a normal close.
  static RawResponse Raw(const std::string& bytes);

  RawResponse& send(const std::string& bytes);
  RawResponse& pause(int ms);
  RawResponse& reset();
  RawResponse& hang();

  std::vector<Step> steps;
};

// Listens on 127.0.0.1 at a port the system picks.
class RawHttpServer {
 public:
  RawHttpServer();
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:<port>"
  std::string hostPort() const;
  // "http://127.0.0.1:<port>" + path
  std::string url(const std::string& path) const;

  // Answers for the coming requests, in order; when they have run out,
  // every request gets the fallback (200 with the body "ok").
  void enqueue(RawResponse response);
  void setFallback(RawResponse response);

  // Each request's bytes up to and including the blank line, in the order
  // they arrived.
  std::vector<std::string> requests() const;
  // Waits until at least n requests have arrived.
  bool waitForRequests(std::size_t n,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  // Ends hanging answers and joins every thread; the destructor calls it.
  void stop();

 private:
  void acceptLoop();
  void serve(int fd);
  RawResponse nextResponse();
  bool sleepUnlessStopping(int ms) const;

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<std::string> requests_;
  std::deque<RawResponse> queue_;
  RawResponse fallback_;
  std::vector<std::thread> workers_;
};

// A loopback port on which nothing listens: bound once, then closed.
int RefusedPort();

// A name that never resolves (the .invalid domain is reserved for that).
inline constexpr const char* kUnresolvableHost = "nonexistent.invalid";

}  // namespace pw::test
