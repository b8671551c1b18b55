// A thin HTTP client in the shape the downloads expect: a session, a
// connection to "host[:port]" over http or https, a GET request with extra
// header lines, a send, and the body read in pieces of a size the caller
// gives; or a group of GET requests in flight at once on one thread, whose
// progress the caller takes as events.
//
// Every failure (name not found, refused, reset, timeout, a closed session,
// a certificate that is not trusted) is thrown as HttpError. A session may
// be closed from any thread; every pending and later call on it, and on its
// connections and requests, then fails with HttpError within a fraction of
// a second. connect() and openGroup() may be called from several threads
// at once; each connection, request and group is used by one thread at a
// time.
//
// Connections and requests may outlive the session object that made them
// (they share its state); once it is gone they behave as after close().
// The body is never held whole: at most one chunk of the client library
// waits for the caller's read().
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pw {

class HttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A body that grew past HttpOptions::maxBodyBytes.
class HttpBodyTooLarge : public HttpError {
 public:
  using HttpError::HttpError;
};

// The secure connection could not be made: the server's certificate is not
// trusted or not made out for the host, or the server does not speak TLS.
class HttpTlsError : public HttpError {
 public:
  using HttpError::HttpError;
};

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
  // throws HttpBodyTooLarge once the pieces before the one that passed
  // the limit are handed out. 0 sets no limit.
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
  // Throws HttpError for a line that is not "Name: value" or holds a
  // control byte, so nothing malformed reaches the wire.
  virtual void addHeaders(std::string_view block) = 0;
  // Sends the request with extra header lines, under the same rule as
  // addHeaders(), so giving the added block again changes nothing. Follows
  // redirects (from https only to https: one to http fails, saying so) and
  // returns once the final response's headers have arrived;
  // the body is not waited for. A request is sent once.
  virtual void send(std::string_view extraHeaders) = 0;
  // Copies up to size (> 0) body bytes into buffer; 0 at the end of the
  // body. The body of an error status is read like any other. Bytes that
  // arrived before a failure are handed out before the failure is thrown.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
  // The final response's status, 0 before send().
  virtual int status() const = 0;
};

class HttpConnection {
 public:
  virtual ~HttpConnection() = default;
  // objectPath as the caller has it; an empty path is requested as "/".
  // Bytes that cannot stand in a URL (controls, blank, 0x7F and above) and
  // '#' go out percent-encoded; all other bytes are sent unchanged, dot
  // segments included.
  virtual std::unique_ptr<HttpRequest> openGet(const std::string& objectPath,
                                               HttpVersion version) = 0;
};

// Several GET requests in flight at once on the calling thread: curl's
// multi interface drives them all, and the caller takes what happens to
// each as events, one at a time. The requests of a group keep their
// connections open for each other where the server allows it; an HTTP/1.0
// request then carries "Connection: Keep-Alive" after the caller's header
// lines, unless those name Connection. The group closes them when it goes.
// Used by one thread at a time. At most one curl chunk per request waits
// for the caller.
class HttpRequestGroup {
 public:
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
    // kEnd: the HttpError (or kind of it) that ended the request, bytes
    // that arrived before it handed out first; null when the body is
    // complete. A failure before the response comes without kResponse.
    std::exception_ptr failure;
  };

  virtual ~HttpRequestGroup() = default;
  // Sends a GET for objectPath to hostPort (as HttpSession::connect takes
  // it and HttpConnection::openGet sends the path) with the header lines of
  // headers, under the rules of HttpRequest::send. id names the request in
  // its events and must not be in use. Throws HttpError for a bad hostPort
  // or header line and when the session is closed.
  virtual void start(int id, HttpScheme scheme, const std::string& hostPort,
                     const std::string& objectPath, HttpVersion version,
                     std::string_view headers) = 0;
  // Ends request id at once; no more events come for it.
  virtual void drop(int id) = 0;
  // Waits for the next event of any request; nothing when no request is
  // left. A request that receives nothing for the stall time ends with a
  // failure. Throws HttpError when the session is closed: every request
  // of the group has ended then.
  virtual std::optional<Event> next() = 0;
};

class HttpSession {
 public:
  virtual ~HttpSession() = default;
  // hostPort is "host" or "host:port"; port 80 (http) or 443 (https) when
  // none is given. Throws HttpError for anything else (a user name, a path,
  // blanks). No network traffic happens before a request is sent.
  virtual std::unique_ptr<HttpConnection> connect(HttpScheme scheme,
                                                  const std::string& hostPort) = 0;
  std::unique_ptr<HttpConnection> connect(const std::string& hostPort) {
    return connect(HttpScheme::kHttp, hostPort);
  }
  // A group of requests on this session; closing the session ends them.
  virtual std::unique_ptr<HttpRequestGroup> openGroup() = 0;
  // Safe from any thread; closing twice is harmless.
  virtual void close() = 0;
  virtual bool closed() const = 0;
};

// The libcurl session; destroying it closes it. Honours http_proxy,
// https_proxy and no_proxy from the environment. The first session loads
// the client library (curl_library.h), on the caller's thread. Throws
// HttpError when the client library cannot be initialised or options.caFile
// holds no certificate that can be read.
std::shared_ptr<HttpSession> OpenHttpSession(const HttpOptions& options = {});

}  // namespace pw
