// A thin HTTP client in the shape the downloads expect: a session, a GET
// request to "host[:port]" over http or https with extra header lines, a
// send, and the body read in pieces of a size the caller gives; or a group
// of GET requests in flight at once on one thread, whose progress the
// caller takes as events. A single request is a group of one underneath,
// so both follow one set of rules.
//
// Every failure (name not found, refused, reset, timeout, a closed session,
// a certificate that is not trusted) comes back as a Status whose kind
// says which; nothing is thrown. A session may be closed from any thread;
// every pending and later call on it, and on its requests, then fails
// with StatusKind::kClosed within a fraction of a second. openGet() and
// openGroup() may be called from several threads at once; each request and
// group is used by one thread at a time.
//
// Requests and groups may outlive the session object that made them (they
// share its state); once it is gone they behave as after close(). The body
// is never held whole: at most one chunk of the client library waits for
// the caller's read().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace pw {

// 64 MB: far above any real quote page or article, and still a bound for a
// server that never ends its answer.
inline constexpr std::uint64_t kDefaultMaxBodyBytes = std::uint64_t{64} << 20;

struct HttpOptions {
  // Sent as User-Agent; the application's name.
  std::string userAgent = "Pellwick";
  // Time allowed to establish the connection.
  long connectTimeoutMs = 15000;
  // A call that waits this long without receiving a byte fails.
  long stallTimeoutMs = 30000;
  // Redirects followed before the request fails; 0 hands a redirect
  // answer to the caller like any other.
  long maxRedirects = 10;
  // A body that grows past this many bytes ends the transfer: read()
  // fails with StatusKind::kTooLarge once the pieces before the one that
  // passed the limit are handed out. 0 sets no limit.
  std::uint64_t maxBodyBytes = kDefaultMaxBodyBytes;
  // A file of PEM certificates trusted besides the system's store; empty
  // for none. Certificates and host names are always verified.
  std::string caFile;
};

enum class HttpScheme { kHttp, kHttps };

enum class HttpVersion { kHttp10, kHttp11 };

class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  // Adds the header lines of block (each ended by CR LF; the last may lack
  // it) whose names the request does not carry yet; the others are
  // dropped. Lines go out in the order given, byte for byte, after Host and
  // User-Agent; the client adds no header of its own beyond those two.
  // Refuses (kError) a line that is not "Name: value" or holds a control
  // byte, so nothing malformed reaches the wire.
  virtual Status addHeaders(std::string_view block) = 0;
  // Sends the request with extra header lines, under the same rule as
  // addHeaders(), so giving the added block again changes nothing. Follows
  // redirects (from https only to https: one to http fails, saying so) and
  // returns once the final response's headers have arrived;
  // the body is not waited for. A request is sent once. A host that is not
  // "host[:port]" is refused here (kError), before any traffic.
  virtual Status send(std::string_view extraHeaders) = 0;
  // Copies up to size (> 0) body bytes into buffer and their number into
  // got; 0 at the end of the body. The body of an error status is read
  // like any other. Bytes that arrived before a failure are handed out
  // before the failure is reported (with got 0).
  virtual Status read(char* buffer, std::size_t size, std::size_t& got) = 0;
  // The final response's status, 0 before send().
  virtual int status() const = 0;
};

// Several GET requests in flight at once on the calling thread: curl's
// multi interface drives them all, and the caller takes what happens to
// each as events, one at a time. With Connections::kKept the requests of
// a group keep their connections open for each other where the server
// allows it; an HTTP/1.0 request then carries "Connection: Keep-Alive"
// after the caller's header lines, unless those name Connection. With
// kClosed every connection ends with its request, and nothing is added
// to the caller's lines. The group closes its connections when it goes.
// Used by one thread at a time. At most one curl chunk per request waits
// for the caller.
class HttpRequestGroup {
 public:
  enum class Connections { kKept, kClosed };

  struct Event {
    enum class Kind {
      kResponse,  // the final response's headers are in; status is set
      kBody,      // the next body bytes, in order
      kEnd,       // the request is over; no more events come for id
    };
    Kind kind = Kind::kEnd;
    int id = 0;
    int status = 0;
    // kBody: valid until the next call on the group.
    std::string_view bytes;
    // kEnd: ok when the body is complete, else the failure that ended the
    // request, bytes that arrived before it handed out first. A failure
    // before the response comes without kResponse.
    Status failure;
  };

  virtual ~HttpRequestGroup() = default;
  // Sends a GET for objectPath to hostPort (as HttpSession::openGet takes
  // them) with the header lines of headers, under the rules of
  // HttpRequest::send. id names the request in its events and must not be
  // in use. Refuses a bad hostPort or header line, and fails with kClosed
  // when the session is closed; no event comes for a refused request.
  virtual Status start(int id, HttpScheme scheme, const std::string& hostPort,
                       const std::string& objectPath, HttpVersion version,
                       std::string_view headers) = 0;
  // Ends request id at once; no more events come for it.
  virtual void drop(int id) = 0;
  // Waits for the next event of any request; nothing when no request is
  // left. A request that receives nothing for the stall time ends with a
  // kTimedOut failure. When the session is closed, every request still
  // running ends with a kClosed failure, one event each, in the order they
  // were started.
  virtual std::optional<Event> next() = 0;
};

class HttpSession {
 public:
  virtual ~HttpSession() = default;
  // A GET for objectPath on hostPort, "host" or "host:port" (port 80 for
  // http, 443 for https when none is given). objectPath as the caller has
  // it; an empty path is requested as "/". Bytes that cannot stand in a
  // URL (controls, blank, 0x7F and above) and '#' go out percent-encoded;
  // all other bytes are sent unchanged, dot segments included. No network
  // traffic happens before the request is sent.
  virtual std::unique_ptr<HttpRequest> openGet(HttpScheme scheme, const std::string& hostPort,
                                               const std::string& objectPath,
                                               HttpVersion version) = 0;
  // A group of requests on this session; closing the session ends them.
  virtual std::unique_ptr<HttpRequestGroup> openGroup(
      HttpRequestGroup::Connections connections = HttpRequestGroup::Connections::kKept) = 0;
  // Safe from any thread; closing twice is harmless.
  virtual void close() = 0;
  virtual bool closed() const = 0;
};

// A session, or why none could be made.
struct HttpSessionOpen {
  std::shared_ptr<HttpSession> session;  // null when status is not ok
  Status status;
};

// The libcurl session; destroying it closes it. Honours http_proxy,
// https_proxy and no_proxy from the environment. The first session loads
// the client library (curl_library.h), on the caller's thread. Fails when
// the client library cannot be initialised or options.caFile holds no
// certificate that can be read.
HttpSessionOpen OpenHttpSession(const HttpOptions& options = {});

}  // namespace pw
