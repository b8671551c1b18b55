// A loopback https server for client tests: cpp-httplib over OpenSSL, with
// a certificate authority and a server certificate made when the server is
// made, so no key material lives in the tree. The authority is written as a
// PEM file that a client may trust or not.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace httplib {
class Server;
}

namespace pw::test {

// One request as the server parsed it.
struct TlsRequest {
  std::string line;  // "GET /q?s=A&d=v1 HTTP/1.0"
  // Every header line as "Name: value", ordered by name as the library
  // keeps them (their order on the wire is not kept).
  std::vector<std::string> headers;
  bool operator==(const TlsRequest&) const = default;
};

class TlsTestServer {
 public:
  // The server's certificate names altNames (OpenSSL's subjectAltName
  // form); the default fits requests to 127.0.0.1 and localhost.
  explicit TlsTestServer(const std::string& altNames = "IP:127.0.0.1,DNS:localhost");
  // The same server speaking plain http, as a wrongly given https host
  // would: it answers a TLS greeting with an http error.
  struct PlainHttp {};
  explicit TlsTestServer(PlainHttp);
  ~TlsTestServer();
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:<port>"
  std::string hostPort() const;
  // "https://127.0.0.1:<port>" + path
  std::string url(const std::string& path) const;
  // The authority that signed the server's certificate, as a PEM file;
  // empty for the plain server.
  const std::string& caFile() const { return caFile_; }

  // The body answered for a request target ("/q?s=A&d=v1"), status 200;
  // by default "secure " + target. Called on the server's threads.
  void setBody(std::function<std::string(const std::string& target)> body);
  // A request for target is answered with "302 Found" and location.
  void redirect(const std::string& target, const std::string& location);
  std::vector<TlsRequest> requests() const;

 private:
  ScopedTempDir dir_;
  std::string caFile_;
  void start();

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> listenEnded_{false};
  mutable std::mutex mutex_;
  std::function<std::string(const std::string&)> body_;  // guarded by mutex_
  std::vector<TlsRequest> requests_;                     // guarded by mutex_
  std::map<std::string, std::string> redirects_;         // guarded by mutex_
};

}  // namespace pw::test
