/*
 * Plays scripted answers to HTTP clients on a loopback port, including resets, stalls and bytes
 * that are not HTTP. A RawResponse is a list of steps; the accept thread starts a worker for each
 * connection, which reads a request, records it, picks a response and plays its steps. The queue,
 * handler, recorded requests, open descriptors and counters are shared under mutex_. The waiting
 * loops look at stopping_ between short slices, which lets stop() join the threads.
 */
#include "support/raw_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace pw::test {

namespace {

// The longest single poll or sleep before stopping_ is looked at again, so it bounds how long an
// idle thread delays stop().
constexpr int kSliceMs = 20;

// The length is passed apart from the body, so that a head can promise more bytes than are sent,
// as ResetMidBody and Trickle do.
std::string Head(int code, const std::string& reason, std::size_t length,
                 const char* connection = "close") {
  return "HTTP/1.1 " + std::to_string(code) + " " + reason +
         "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(length) +
         "\r\nConnection: " + connection + "\r\n\r\n";
}

// send() may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has
// left into a false result instead of a SIGPIPE that would end the test process.
bool SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

// Binding to port 0 lets the system choose a free port, which getsockname() then reads back. The
// caller owns the returned descriptor.
int BoundLoopbackSocket(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("bind failed");
  }
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

RawResponse RawResponse::Ok(const std::string& body) {
  return WithStatus(200, "OK", body);
}

RawResponse RawResponse::WithStatus(int code, const std::string& reason, const std::string& body) {
  return RawResponse().send(Head(code, reason, body.size()) + body);
}

RawResponse RawResponse::Redirect(const std::string& location) {
  return RawResponse().send("HTTP/1.1 302 Found\r\nLocation: " + location +
                            "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
}

// The head goes out at once and a pause precedes each piece. For the pieces "ab" and "cde" it
// announces 5 bytes, so the client gets a complete body, only late.
RawResponse RawResponse::Slow(const std::vector<std::string>& pieces, int ms) {
  std::size_t length = 0;
  for (const std::string& piece : pieces) length += piece.size();
  RawResponse response;
  response.send(Head(200, "OK", length));
  for (const std::string& piece : pieces) response.pause(ms).send(piece);
  return response;
}

// Promises 100000 bytes more than it sends: after a partial body of 5 bytes the client still
// expects 100000 when the connection is reset.
RawResponse RawResponse::ResetMidBody(const std::string& partialBody) {
  // The pause lets the client take the bytes before the reset arrives.
  return RawResponse()
      .send(Head(200, "OK", partialBody.size() + 100000) + partialBody)
      .pause(100)
      .reset();
}

RawResponse RawResponse::KeptOk(const std::string& body) {
  RawResponse response;
  response.send(Head(200, "OK", body.size(), "Keep-Alive") + body);
  // The header alone keeps nothing open; this flag makes serve() go on to the next request on the
  // connection.
  response.keepOpen = true;
  return response;
}

RawResponse RawResponse::Garbage() {
  return RawResponse().send("\x01\x02 no status line here\r\n\r\n\xff\xfe");
}

RawResponse RawResponse::Hang(const std::string& prefix) {
  RawResponse response;
  if (!prefix.empty()) response.send(prefix);
  return response.hang();
}

RawResponse RawResponse::Raw(const std::string& bytes) {
  return RawResponse().send(bytes);
}

// keepOpen is copied along with the steps, or a delayed KeptOk would close its connection. The
// leading pause leaves the request counted as waiting.
RawResponse RawResponse::Delayed(int ms, const RawResponse& response) {
  RawResponse delayed;
  delayed.pause(ms);
  delayed.steps.insert(delayed.steps.end(), response.steps.begin(), response.steps.end());
  delayed.keepOpen = response.keepOpen;
  return delayed;
}

// The huge announced length keeps the client reading; the trickle goes on until the client leaves
// or the server stops.
RawResponse RawResponse::Trickle(const std::string& piece, int ms) {
  return RawResponse().send(Head(200, "OK", 1000000000)).trickle(piece, ms);
}

RawResponse& RawResponse::send(const std::string& bytes) {
  steps.push_back({Step::kSend, bytes, 0});
  return *this;
}
RawResponse& RawResponse::pause(int ms) {
  steps.push_back({Step::kPause, {}, ms});
  return *this;
}
RawResponse& RawResponse::reset() {
  steps.push_back({Step::kReset, {}, 0});
  return *this;
}
RawResponse& RawResponse::hang() {
  steps.push_back({Step::kHang, {}, 0});
  return *this;
}
RawResponse& RawResponse::trickle(const std::string& piece, int ms) {
  steps.push_back({Step::kTrickle, piece, ms});
  return *this;
}

// For "GET /a?b HTTP/1.1" the first space is at 3, so the target runs from 4 up to the space at 8:
// "/a?b". Without a space the result is empty.
std::string RequestTarget(const std::string& raw) {
  std::size_t start = raw.find(' ');
  if (start == std::string::npos) return {};
  ++start;
  std::size_t end = raw.find_first_of(" \r\n", start);
  return raw.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string RequestLine(const std::string& raw) {
  return raw.substr(0, raw.find("\r\n"));
}

std::vector<std::string> RequestLines(const RawHttpServer& server) {
  std::vector<std::string> lines;
  for (const std::string& r : server.requests()) lines.push_back(RequestLine(r));
  return lines;
}

RawHttpServer::RawHttpServer() : fallback_(RawResponse::Ok("ok")) {
  listenFd_ = BoundLoopbackSocket(port_);
  // Listening starts before the thread does, so once the constructor returns a client can connect;
  // the system holds the connection until it is accepted.
  if (::listen(listenFd_, 64) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("listen failed");
  }
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

RawHttpServer::~RawHttpServer() {
  stop();
}

std::string RawHttpServer::hostPort() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string RawHttpServer::url(const std::string& path) const {
  return "http://" + hostPort() + path;
}

void RawHttpServer::enqueue(RawResponse response) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(response));
}

void RawHttpServer::setFallback(RawResponse response) {
  std::lock_guard<std::mutex> lock(mutex_);
  fallback_ = std::move(response);
}

void RawHttpServer::setHandler(Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handler_ = std::move(handler);
}

std::vector<std::string> RawHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<std::string> RawHttpServer::takeRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> taken;
  // The swap takes and clears the list under one lock, so no request is lost or returned twice.
  // waitForRequests() then counts from zero again.
  taken.swap(requests_);
  return taken;
}

bool RawHttpServer::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Counts requests recorded since the last takeRequests(), and returns false if the timeout
  // passes with fewer than n.
  return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= n; });
}

void RawHttpServer::stop() {
  // A repeated call returns at once, so the destructor may follow an explicit stop().
  if (stopping_.exchange(true)) return;
  // The accept thread ends first; after that nothing adds workers or descriptors behind the swap
  // below.
  if (acceptThread_.joinable()) acceptThread_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    workers.swap(workers_);
    // Wakes a send blocked on a client that reads no more. Under the lock,
    // so no descriptor is closed (and its number reused) meanwhile.
    for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
  }
  // Joined without the lock, because a worker needs mutex_ to close its connection and to report
  // its end.
  for (std::thread& t : workers) t.join();
  ::close(listenFd_);
}

void RawHttpServer::acceptLoop() {
  while (!stopping_.load()) {
    // Done on each turn, also when no client comes, so ended threads do not pile up during a long
    // test.
    joinFinished();
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, kSliceMs) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    openFds_.push_back(fd);
    ++connections_;
    // The thread is in workers_ before it can report its end: that takes
    // the lock held here.
    workers_.emplace_back([this, fd] {
      serve(fd);
      std::lock_guard<std::mutex> done(mutex_);
      finished_.push_back(std::this_thread::get_id());
    });
  }
}

void RawHttpServer::joinFinished() {
  std::vector<std::thread> ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::thread::id id : finished_) {
      auto it = std::find_if(workers_.begin(), workers_.end(),
                             [id](const std::thread& t) { return t.get_id() == id; });
      // The iterator needs no check: an id gets into finished_ after its thread is in workers_,
      // and both entries are removed under this same lock.
      ended.push_back(std::move(*it));
      workers_.erase(it);
    }
    finished_.clear();
  }
  // Each has only its return left to run.
  for (std::thread& t : ended) t.join();
}

// Queued responses go first, one per request in order, then the handler, and the fallback when no
// handler is set.
RawResponse RawHttpServer::nextResponse(const std::string& request) {
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!queue_.empty()) {
      RawResponse next = std::move(queue_.front());
      queue_.pop_front();
      return next;
    }
    if (!handler_) return fallback_;
    // Copied so that it runs without the lock: a handler may then call enqueue() or block without
    // holding up other connections. It can run on several workers at once.
    handler = handler_;
  }
  return handler(RawRequest{request, RequestTarget(request)});
}

void RawHttpServer::closeConnection(int fd, bool reset) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Removed under the same lock as the close below, so stop() cannot shut down a number that
  // already belongs to another descriptor.
  openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
  if (reset) {
    linger hard{1, 0};  // close() then sends RST instead of FIN
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  } else {
    ::shutdown(fd, SHUT_WR);
  }
  ::close(fd);
}

// Sleeps in slices, 20, 20 and 10 for 50 ms. The result is false once the server is stopping, even
// if the full time has passed.
bool RawHttpServer::sleepUnlessStopping(int ms) const {
  for (int waited = 0; waited < ms && !stopping_.load(); waited += kSliceMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kSliceMs, ms - waited)));
  return !stopping_.load();
}

void RawHttpServer::serve(int fd) {
  std::string received;  // what came after the last request
  char buffer[4096];
  for (;;) {
    // Skipped when the bytes left from the previous read already hold a whole request, so requests
    // sent together are answered in turn.
    while (received.find("\r\n\r\n") == std::string::npos && !stopping_.load()) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, kSliceMs) <= 0) continue;
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      received.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t end = received.find("\r\n\r\n");
    // The client left, the read failed or the server is stopping before a blank line came: the
    // connection closes with no answer and nothing recorded.
    if (end == std::string::npos) {
      closeConnection(fd, false);
      return;
    }
    const std::string request = received.substr(0, end + 4);
    received.erase(0, end + 4);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
      // The request waits from here until play() calls answering(). Three requests held back at
      // the same time raise the peak to 3.
      peakWaiting_ = std::max(peakWaiting_, ++waiting_);
    }
    // Announced before the response is chosen, so a test can wait for a request whose answer
    // hangs.
    arrived_.notify_all();
    const RawResponse response = nextResponse(request);
    const bool played = play(fd, response.steps);
    // play() returns false just for a reset, which is passed on here as the hard close.
    if (!played || !response.keepOpen) {
      closeConnection(fd, !played);
      return;
    }
  }
}

void RawHttpServer::answering() {
  std::lock_guard<std::mutex> lock(mutex_);
  --waiting_;
}

std::size_t RawHttpServer::peakWaiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return peakWaiting_;
}

std::size_t RawHttpServer::connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

// A failed send or a stop also returns true and so leads to an ordinary close. Steps placed after
// a reset, hang or trickle are not reached.
bool RawHttpServer::play(int fd, const std::vector<RawResponse::Step>& steps) {
  char buffer[4096];
  // Waiting until the first step that is not a pause, or the end.
  struct Answer {
    RawHttpServer& server;
    bool started = false;
    void start() {
      if (!started) server.answering();
      started = true;
    }
    // Covers responses that have no step besides pauses, and a stop during a pause. Without it
    // waiting_ would stay too high and spoil later peaks; started keeps the count to one.
    ~Answer() { start(); }
  } answer{*this};
  for (const RawResponse::Step& step : steps) {
    if (step.kind != RawResponse::Step::kPause) answer.start();
    switch (step.kind) {
      case RawResponse::Step::kSend:
        if (!SendAll(fd, step.bytes)) return true;
        break;
      case RawResponse::Step::kPause:
        if (!sleepUnlessStopping(step.ms)) return true;
        break;
      case RawResponse::Step::kReset: return false;
      case RawResponse::Step::kHang:
        while (!stopping_.load()) {
          pollfd p{fd, POLLIN, 0};
          if (::poll(&p, 1, kSliceMs) <= 0) continue;
          // Whatever the client still sends is read and dropped, so that its leaving is noticed.
          if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;  // the client left
        }
        return true;
      case RawResponse::Step::kTrickle:
        while (SendAll(fd, step.bytes) && sleepUnlessStopping(step.ms)) {
        }
        return true;
    }
  }
  return true;
}

int RefusedPort() {
  int port = 0;
  // Bound but never listening, and kept until the process ends: a
  // connection is refused, and no other socket can take the port meanwhile
  // (a port closed again could be handed to a server of a test running in
  // parallel).
  BoundLoopbackSocket(port);
  // The descriptor is dropped on purpose, so each call holds one more socket for the life of the
  // process.
  return port;
}

}  // namespace pw::test
