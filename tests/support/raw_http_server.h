// A loopback HTTP server for client tests that works at the byte level: it
// records every request exactly as received and answers with a scripted
// response, broken ones included (a reset, garbage, a body that never
// ends). Each connection carries one request, unless its answer keeps it
// open (KeptOk), and runs on its own thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pw::test {

// One scripted answer: steps played in order on the connection, which is
// closed normally after the last one.
struct RawResponse {
  struct Step {
    enum Kind { kSend, kPause, kReset, kHang, kTrickle } kind;
    std::string bytes;  // kSend, kTrickle
    int ms = 0;         // kPause, kTrickle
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
  // 200 with Content-Length and "Connection: Keep-Alive"; the connection
  // then waits for the client's next request.
  static RawResponse KeptOk(const std::string& body);
  // Bytes that are no HTTP response at all.
  static RawResponse Garbage();
  // Sends prefix (say, the headers and part of a body), then nothing until
  // the client goes away or the server stops.
  static RawResponse Hang(const std::string& prefix = {});
  // Exactly these bytes, then a normal close.
  static RawResponse Raw(const std::string& bytes);
  // response, after a silence of ms.
  static RawResponse Delayed(int ms, const RawResponse& response);
  // Headers announcing a long body, then piece every ms until the client
  // goes away or the server stops: alive, but never done.
  static RawResponse Trickle(const std::string& piece, int ms);

  RawResponse& send(const std::string& bytes);
  RawResponse& pause(int ms);
  RawResponse& reset();
  RawResponse& hang();
  // Sends piece every ms until the client goes away or the server stops.
  RawResponse& trickle(const std::string& piece, int ms);

  std::vector<Step> steps;
  bool keepOpen = false;  // the connection serves the next request after it
};

// What a handler is given for choosing its answer.
struct RawRequest {
  std::string raw;     // request line and headers, blank line included
  std::string target;  // the request line's second word: "/q?s=A&d=v1",
                       // or an absolute URL when the server acts as proxy
};

// The second word of a request's first line.
std::string RequestTarget(const std::string& raw);
// A request's first line, without its CR LF.
std::string RequestLine(const std::string& raw);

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
  // the handler chooses, or without one every request gets the fallback
  // (200 with the body "ok").
  void enqueue(RawResponse response);
  void setFallback(RawResponse response);
  // Called on the connection's thread, so it must be safe to call from
  // several threads at once.
  using Handler = std::function<RawResponse(const RawRequest&)>;
  void setHandler(Handler handler);

  // Each request's bytes up to and including the blank line, in the order
  // they arrived.
  std::vector<std::string> requests() const;
  // The same, and forgets them: for a server that serves very many.
  std::vector<std::string> takeRequests();
  // The most requests that were at one time waiting for the first byte of
  // their answer (a delayed answer waits for its pause): how many requests
  // the client had in flight at once. Counted up to the answer's start, so
  // a client that starts its next request on getting an answer is never
  // counted twice.
  std::size_t peakWaiting() const;
  // How many connections the server has accepted.
  std::size_t connections() const;
  // Waits until at least n requests have arrived.
  bool waitForRequests(std::size_t n,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  // Ends hanging answers (also sends blocked on a client that does not
  // read) and joins every thread; the destructor calls it.
  void stop();

 private:
  void acceptLoop();
  void serve(int fd);
  RawResponse nextResponse(const std::string& request);
  // False when the connection is to end with a reset.
  bool play(int fd, const std::vector<RawResponse::Step>& steps);
  // The request's answer starts (or it ends without one).
  void answering();
  void closeConnection(int fd, bool reset);
  bool sleepUnlessStopping(int ms) const;
  // Joins the connection threads that have ended.
  void joinFinished();

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<std::string> requests_;
  std::size_t waiting_ = 0;      // requests before their answer's start
  std::size_t peakWaiting_ = 0;  // the most of them at once
  std::size_t connections_ = 0;
  std::deque<RawResponse> queue_;
  RawResponse fallback_;
  Handler handler_;
  std::vector<std::thread> workers_;
  std::vector<std::thread::id> finished_;  // workers that have ended
  std::vector<int> openFds_;               // connections being served
};

// A loopback port on which nothing listens: bound, never listening, and
// kept so until the process ends.
int RefusedPort();

// A name that never resolves: the .invalid domain is reserved for that,
// and a label over 63 bytes cannot be put into a DNS query, so the
// resolver fails at once without asking any server.
inline constexpr const char* kUnresolvableHost =
    "nonexistent-name-with-a-label-longer-than-dns-allows-so-no-query-goes-out.invalid";

// The first line of every request the server has seen, in order.
std::vector<std::string> RequestLines(const RawHttpServer& server);

}  // namespace pw::test
