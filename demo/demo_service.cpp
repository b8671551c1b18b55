#include "demo/demo_service.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>

#include "demo/calendar.h"
#include "demo/routes.h"

namespace pw::demo {

namespace {

constexpr const char* kLoopback = "127.0.0.1";

}  // namespace

DemoService::DemoService(ServiceOptions options) : options_(options) {}

DemoService::~DemoService() {
  stop();
}

int DemoService::start(int port) {
  if (server_) return -1;
  auto server = std::make_unique<httplib::Server>();
  // The library's default adds SO_REUSEPORT, which lets a second service
  // share a port that is in use instead of failing to bind it.
  socket_t listening = INVALID_SOCKET;
  server->set_socket_options([&listening](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening = sock;
  });
  // A client that keeps its connection gets its next answer at once, not
  // after the 40 ms that Nagle's rule and a delayed ack can add to an
  // answer written in two pieces.
  server->set_tcp_nodelay(options_.tcpNoDelay);
  const ServiceOptions options = options_;
  // One catch-all handler: a proxy request's path still holds the scheme
  // and host, which no fixed route pattern would match.
  server->Get(".*", [options](const httplib::Request& req, httplib::Response& res) {
    if (options.delayMs > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
    }
    const Page page = Answer(OriginPath(req.path), req.params, LocalMoment(), options.pageBytes);
    res.status = page.status;
    res.set_content(page.body, std::string(page.contentType));
  });

  int bound = port;
  if (port == 0) {
    bound = server->bind_to_any_port(kLoopback);
  } else if (!server->bind_to_port(kLoopback, port)) {
    bound = -1;
  }
  if (bound <= 0) return -1;
  // The library listens with a backlog of 5: eight clients that connect at
  // once overflow it, and a dropped connection attempt waits a second.
  // Listening again only raises the backlog.
  if (listening != INVALID_SOCKET) ::listen(listening, SOMAXCONN);

  server_ = std::move(server);
  port_ = bound;
  listenEnded_ = false;
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    listenEnded_ = true;
  });
  // The library's stop() does nothing to a server that has not entered its
  // accept loop yet, so a stop() right after start() would hang in join().
  while (!server_->is_running() && !listenEnded_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (listenEnded_) {
    stop();
    return -1;
  }
  return bound;
}

void DemoService::stop() {
  if (!server_) return;
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
  port_ = 0;
}

}  // namespace pw::demo
