// The parts of the libcurl client that every way of driving a transfer
// shares: what a session and its requests share (SessionCore), and one
// GET's easy handle with what its callbacks collect (CurlTransfer). Only
// curl_http.cpp and curl_request_group.cpp use it.
//
// A CurlTransfer is used by one thread at a time; the multi handle that
// drives it is its driver's, which adds and removes it.
#pragma once

#include <curl/curl.h>
#include <openssl/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http.h"
#include "platform/http_header_lines.h"

namespace pw {

using SteadyClock = std::chrono::steady_clock;

// How long one wait for the network may last before the loop looks again
// at the stall deadline; close() wakes the wait at once anyway.
inline constexpr long kPollSliceMs = 100;

// The failure of every call on a closed session.
Status ClosedStatus();

// Refuses anything IsHostPort (platform/host_port.h) refuses.
Status CheckHostPort(const std::string& hostPort);

// scheme, hostPort and objectPath as the URL that curl is given.
std::string RequestUrl(HttpScheme scheme, const std::string& hostPort,
                       const std::string& objectPath);

// "No data received for 30 seconds." for a stall time of stallMs.
std::string StallMessage(long stallMs);

// The kind of failure curl's rc stands for.
StatusKind FailureKind(CURLcode rc);

// Milliseconds, rounded up, until a transfer that has received nothing
// since idleSince stalls; 0 once it has.
long MsUntilStall(long stallMs, SteadyClock::time_point idleSince);

// Certificates read once per session, added to the system's store of
// every secure connection the session makes.
class ExtraCertificates {
 public:
  ExtraCertificates() = default;
  ~ExtraCertificates();
  ExtraCertificates(const ExtraCertificates&) = delete;
  ExtraCertificates& operator=(const ExtraCertificates&) = delete;

  // Reads path, once, before any connection uses the certificates; fails
  // when it cannot be read or holds no certificate.
  Status read(const std::string& path);
  bool empty() const { return certs_.empty(); }

  // curl's hook before a TLS handshake: the system's store is loaded by
  // then, so the file's certificates come on top of it.
  static CURLcode AddToContext(CURL*, void* sslContext, void* self);

 private:
  std::vector<X509*> certs_;
};

// The sockets of one multi handle's connections, so that a request can
// find the one it runs on: curl names a connection only by its addresses.
// Used on the multi handle's thread; must outlive the multi handle, which
// closes the connections it keeps through OnClose.
class ConnectionSockets {
 public:
  // curl's hooks for a new socket and for closing one (which closes it),
  // with this table as their data.
  static int OnOpened(void* self, curl_socket_t fd, curlsocktype purpose);
  static int OnClose(void* self, curl_socket_t fd);

  // The open socket bound to localPort; -1 for none.
  int boundTo(int localPort);

 private:
  struct Socket {
    int fd;
    int localPort;  // -1 until looked up
  };
  std::vector<Socket> sockets_;
};

// What the session and all its requests share. close() may run on any
// thread; it wakes every multi handle that waits in curl_multi_poll.
struct SessionCore {
  explicit SessionCore(HttpOptions o) : options(std::move(o)) {}

  void close();
  // False when the session is closed already; the multi handle must not
  // start.
  bool enter(CURLM* multi);
  void leave(CURLM* multi);

  const HttpOptions options;
  ExtraCertificates extraCerts;  // read once, before the first request
  std::atomic<bool> closed{false};
  std::mutex mutex;
  std::set<CURLM*> live;  // guarded by mutex
};

// One GET: its easy handle, set up with the session's options, and the
// state its callbacks keep. The body is handed over one curl write chunk
// at a time: while the caller has not taken the last chunk, the transfer
// is paused.
class CurlTransfer {
 public:
  // Check ready() before use: out of memory, or a certificate file that
  // cannot be used, leaves the transfer without a handle.
  CurlTransfer(std::shared_ptr<SessionCore> core, std::string hostPort, const std::string& url,
               HttpVersion version, CURL* spare = nullptr);
  // REQUIRES: the easy handle is in no multi handle any more.
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  const Status& ready() const { return ready_; }
  CURL* easy() const { return easy_; }
  // The easy handle with its options reset, for a later transfer; the
  // transfer has none then. REQUIRES: as for the destructor.
  CURL* release();
  const SessionCore& core() const { return *core_; }

  // The caller's header lines, under HeaderLines' rules.
  Status addHeaders(std::string_view block) { return headers_.addIfNew(block); }
  // On a kept connection, the request's answer is acknowledged as soon as
  // curl has read it; see acknowledgeNow(). Call before the transfer is
  // added; sockets must outlive the multi handle it is added to.
  void acknowledgeAtOnce(ConnectionSockets& sockets);

  // Hands the lines to curl, with "Connection: Keep-Alive" after them for
  // an HTTP/1.0 request when keepAlive holds and the caller gave no
  // Connection line; without keepAlive the connection ends with the
  // transfer. Call once, before the transfer is added.
  Status setHeaderList(bool keepAlive);

  // curl ended the transfer with rc.
  void ended(CURLcode rc);
  // Ends the transfer for good with a failure of kind, unless it has
  // failed before; an empty message marks a complete body.
  void finish(const std::string& message, StatusKind kind = StatusKind::kError);
  bool done() const { return done_; }
  bool failed() const { return !failure_.ok(); }
  // The failure that ended the transfer, its message naming the host; ok
  // while none did.
  const Status& failure() const { return failure_; }

  // The final response's headers are in.
  bool headersDone() const { return headersDone_; }
  // The final response's status as curl read it.
  int responseStatus() const;

  // The chunk that curl handed over and the caller has not taken yet.
  bool hasChunk() const { return bodyPos_ < body_.size(); }
  std::string_view chunk() const { return std::string_view(body_).substr(bodyPos_); }
  // Takes up to size bytes of the chunk.
  std::size_t take(char* buffer, std::size_t size);
  void takeAll() { bodyPos_ = body_.size(); }
  // Lets curl go on after the caller has taken the whole chunk; it may
  // hand over the next one at once. False when curl refuses: the transfer
  // has then failed.
  bool resume();

  // When the server last sent a byte.
  SteadyClock::time_point lastByte() const { return lastByte_; }
  void touch() { lastByte_ = SteadyClock::now(); }

 private:
  // The protocols, redirects and certificate checks of the transfer; the
  // handle is gone when it fails.
  Status setSecurity(const std::string& url);
  bool appendHeader(const char* item);
  static std::size_t OnHeader(char* data, std::size_t one, std::size_t size, void* self);
  static std::size_t OnBody(char* data, std::size_t one, std::size_t size, void* self);
  static int OnProgress(void* self, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t);
  static int OnRequestReady(void* self, char*, char*, int, int localPort);
  // Sends the acknowledgement of what curl has read now instead of after
  // the system's delay, and keeps the socket acknowledging at once until
  // the next request goes out on it.
  void acknowledgeNow() const;

  std::shared_ptr<SessionCore> core_;
  std::string hostPort_;
  HttpVersion version_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  HeaderLines headers_;
  Status ready_;
  bool headersDone_ = false;
  bool done_ = false;
  bool paused_ = false;
  Status failure_;
  std::string body_;  // the last chunk curl handed over
  std::size_t bodyPos_ = 0;
  std::uint64_t bodyBytes_ = 0;  // taken from curl so far
  bool secure_ = false;          // asked for over https
  std::string location_;         // the Location of the response whose headers came last
  bool headerOpen_ = false;      // a status line came, its blank line not yet
  curl_off_t lastDlnow_ = 0;
  SteadyClock::time_point lastByte_ = SteadyClock::now();
  ConnectionSockets* sockets_ = nullptr;
  int socket_ = -1;  // the connection's, once the request is ready to go
};

}  // namespace pw
