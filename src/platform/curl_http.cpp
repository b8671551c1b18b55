#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "platform/ascii.h"
#include "platform/http.h"
#include "platform/http_header_lines.h"
#include "platform/percent_encoding.h"

namespace pw {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long one wait for the network may last before the loop looks again
// at the stall deadline; close() wakes the wait at once anyway.
constexpr long kPollSliceMs = 100;

[[noreturn]] void ThrowClosed() {
  throw HttpError("The internet session was closed.");
}

void InitCurlOnce() {
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (result != CURLE_OK)
    throw HttpError(std::string("Cannot start the HTTP client: ") + curl_easy_strerror(result));
}

bool IsHostByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

// "host" or "host:port", with host a name, an IPv4 address or a bracketed
// IPv6 address. Anything else could change what the URL built from it
// means ("user@host", a path, a second scheme), so it is refused.
void CheckHostPort(const std::string& hostPort) {
  std::string_view rest = hostPort;
  bool ok = !rest.empty();
  if (ok && rest.front() == '[') {
    std::size_t close = rest.find(']');
    ok = close != std::string_view::npos && close > 1;
    for (std::size_t i = 1; ok && i < close; ++i) {
      char c = rest[i];
      ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
    }
    if (ok) rest.remove_prefix(close + 1);
  } else if (ok) {
    std::size_t end = 0;
    while (end < rest.size() && IsHostByte(rest[end])) ++end;
    ok = end > 0;
    rest.remove_prefix(end);
  }
  if (ok && !rest.empty()) {
    ok = rest.front() == ':' && rest.size() >= 2 && rest.size() <= 6;
    long port = 0;
    for (std::size_t i = 1; ok && i < rest.size(); ++i) {
      ok = rest[i] >= '0' && rest[i] <= '9';
      port = port * 10 + (rest[i] - '0');
    }
    ok = ok && port >= 1 && port <= 65535;
  }
  if (!ok) throw HttpError("Invalid server name \"" + hostPort + "\".");
}

// The request target as it goes into the URL. Bytes that cannot stand in a
// URL are escaped, and so is '#', which would end the path as a fragment;
// everything else is kept as the caller wrote it.
std::string UrlPath(const std::string& objectPath) {
  std::string out;
  if (objectPath.empty() || objectPath.front() != '/') out += '/';
  AppendPercentEncoded(out, objectPath,
                       [](unsigned char u) { return u <= 0x20 || u >= 0x7F || u == '#'; });
  return out;
}

// Certificates read once per session, added to the system's store of
// every secure connection the session makes.
class ExtraCertificates {
 public:
  ExtraCertificates() = default;
  explicit ExtraCertificates(const std::string& path) {
    if (path.empty()) return;
    std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(path.c_str(), "r"), &BIO_free);
    if (!file) {
      const int error = errno;
      ERR_clear_error();
      throw HttpError("Cannot read the certificate file " + path + ": " +
                      (error != 0 ? std::strerror(error) : "it cannot be opened") + ".");
    }
    while (X509* cert = PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr))
      certs_.push_back(cert);
    // The read ends with an error at the end of the file; that is no fault.
    ERR_clear_error();
    if (certs_.empty())
      throw HttpError("The certificate file " + path + " holds no certificate in PEM form.");
  }
  ~ExtraCertificates() {
    for (X509* cert : certs_) X509_free(cert);
  }
  ExtraCertificates(const ExtraCertificates&) = delete;
  ExtraCertificates& operator=(const ExtraCertificates&) = delete;

  bool empty() const { return certs_.empty(); }

  // curl's hook before a TLS handshake: the system's store is loaded by
  // then, so the file's certificates come on top of it.
  static CURLcode AddToContext(CURL*, void* sslContext, void* self) {
    const auto* extra = static_cast<const ExtraCertificates*>(self);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    // A certificate the store holds already is refused; that is fine.
    for (X509* cert : extra->certs_) X509_STORE_add_cert(store, cert);
    ERR_clear_error();
    return CURLE_OK;
  }

 private:
  std::vector<X509*> certs_;
};

bool IsTlsFailure(CURLcode rc) {
  switch (rc) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED: return true;
    default: return false;
  }
}

// curl's words, with ours in front where the failure is the secure
// connection's, so that the user sees what kind of failure it was.
std::string FailureText(CURLcode rc, const char* errorBuffer) {
  std::string reason = errorBuffer[0] ? std::string(errorBuffer) : curl_easy_strerror(rc);
  if (rc == CURLE_PEER_FAILED_VERIFICATION)
    return "The server's certificate could not be verified: " + reason;
  if (!IsTlsFailure(rc)) return reason;
  std::string text = "The secure connection could not be made: " + reason;
  // What OpenSSL says when the answer is plain http.
  if (reason.find("wrong version number") != std::string::npos)
    text += " (the server does not seem to speak https on this port)";
  return text;
}

std::string DurationText(long ms) {
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + " seconds";
  return std::to_string(ms) + " milliseconds";
}

// What the session and all its requests share. close() may run on any
// thread; it wakes every request that waits in curl_multi_poll.
struct SessionCore {
  explicit SessionCore(HttpOptions o) : options(std::move(o)), extraCerts(options.caFile) {}

  void close() {
    closed.store(true);
    std::lock_guard<std::mutex> lock(mutex);
    for (CURLM* multi : live) curl_multi_wakeup(multi);
  }
  // False when the session is closed already; the request must not start.
  bool enter(CURLM* multi) {
    std::lock_guard<std::mutex> lock(mutex);
    if (closed.load()) return false;
    live.insert(multi);
    return true;
  }
  void leave(CURLM* multi) {
    std::lock_guard<std::mutex> lock(mutex);
    live.erase(multi);
  }

  const HttpOptions options;
  const ExtraCertificates extraCerts;
  std::atomic<bool> closed{false};
  std::mutex mutex;
  std::set<CURLM*> live;  // guarded by mutex
};

// One GET on its own multi handle, so that a wait can be woken from
// another thread. The body is handed over one curl write chunk at a time:
// while the caller has not taken the last chunk, the transfer is paused.
class CurlRequest final : public HttpRequest {
 public:
  CurlRequest(std::shared_ptr<SessionCore> core, std::string hostPort, const std::string& url,
              HttpVersion version)
      : core_(std::move(core)), hostPort_(std::move(hostPort)) {
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
    if (!easy_ || !multi_) {
      cleanup();
      throw HttpError("Cannot start an HTTP request: out of memory.");
    }
    if (!core_->enter(multi_)) {
      cleanup();
      ThrowClosed();
    }
    entered_ = true;
    const HttpOptions& o = core_->options;
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A request dropped during a name lookup leaves the resolver thread to
    // finish alone instead of waiting for it, so a close is not held up
    // by a slow name server.
    curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    // The path goes out byte for byte: "/a/../b" stays, the server reads it.
    curl_easy_setopt(easy_, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION,
                     version == HttpVersion::kHttp10 ? static_cast<long>(CURL_HTTP_VERSION_1_0)
                                                     : static_cast<long>(CURL_HTTP_VERSION_1_1));
    if (!o.userAgent.empty()) curl_easy_setopt(easy_, CURLOPT_USERAGENT, o.userAgent.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // The defaults, spelled out: certificates and host names are checked
    // against the system's store, also those of an https proxy.
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
    if (!core_->extraCerts.empty()) {
      curl_easy_setopt(easy_, CURLOPT_SSL_CTX_DATA, &core_->extraCerts);
      if (curl_easy_setopt(easy_, CURLOPT_SSL_CTX_FUNCTION, &ExtraCertificates::AddToContext) !=
          CURLE_OK) {
        cleanup();
        throw HttpError("This HTTP client cannot take a certificate file.");
      }
    }
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, o.maxRedirects);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
    // A proxy's tunnel answer is not the server's response.
    curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlRequest::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlRequest::OnProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
  }

  ~CurlRequest() override {
    cleanup();
  }

  CurlRequest(const CurlRequest&) = delete;
  CurlRequest& operator=(const CurlRequest&) = delete;

  void addHeaders(std::string_view block) override {
    checkOpen();
    if (sent_) throw HttpError("The request has been sent already.");
    headers_.addIfNew(block);
  }

  void send(std::string_view extraHeaders) override {
    checkOpen();
    if (sent_) throw HttpError("The request has been sent already.");
    headers_.addIfNew(extraHeaders);
    for (const std::string& line : headers_.lines()) {
      // curl reads "Name:" as "drop this header"; "Name;" sends it empty.
      std::string item = line;
      std::size_t colon = item.find(':');
      if (item.find_first_not_of(" \t", colon + 1) == std::string::npos) {
        item.resize(colon);
        item += ';';
      }
      appendHeader(item.c_str());
    }
    // Only what the caller gave goes out besides Host and User-Agent: no
    // "Accept: */*", and no "Proxy-Connection: Keep-Alive" through a proxy.
    for (const char* own : {"Accept:", "Proxy-Connection:"}) {
      std::string_view name(own, std::strlen(own) - 1);
      if (!headers_.has(name)) appendHeader(own);
    }
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);

    CURLMcode mc = curl_multi_add_handle(multi_, easy_);
    if (mc != CURLM_OK) fail(curl_multi_strerror(mc));
    added_ = true;
    sent_ = true;
    lastByte_ = SteadyClock::now();
    drive([this] { return headersDone_; });
    if (!headersDone_ && !error_.empty()) throwError();
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    status_ = static_cast<int>(code);
  }

  std::size_t read(char* buffer, std::size_t size) override {
    checkOpen();
    if (!sent_) throw HttpError("The request has not been sent.");
    if (size == 0) return 0;
    if (bodyPos_ == body_.size() && !done_) {
      if (paused_) {
        paused_ = false;
        // May hand the held chunk to OnBody right here.
        CURLcode rc = curl_easy_pause(easy_, CURLPAUSE_CONT);
        if (rc != CURLE_OK) fail(curl_easy_strerror(rc));
      }
      drive([this] { return bodyPos_ < body_.size(); });
    }
    if (bodyPos_ == body_.size()) {
      if (!error_.empty()) throwError();
      return 0;
    }
    std::size_t n = std::min(size, body_.size() - bodyPos_);
    std::memcpy(buffer, body_.data() + bodyPos_, n);
    bodyPos_ += n;
    return n;
  }

  int status() const override {
    return status_;
  }

 private:
  void checkOpen() const {
    if (core_->closed.load()) ThrowClosed();
  }

  void appendHeader(const char* item) {
    curl_slist* grown = curl_slist_append(headerList_, item);
    if (!grown) throw HttpError("Cannot build the request: out of memory.");
    headerList_ = grown;
  }

  // Ends the transfer for good with message; later reads report it too.
  // A body past the limit may be what made the call fail (a paused chunk
  // handed over on resuming): that is reported as such.
  [[noreturn]] void fail(const std::string& message) {
    finish(message);
    throwError();
  }

  // The failure that ended the transfer, as the kind it was.
  [[noreturn]] void throwError() const {
    if (tooLarge_) throw HttpBodyTooLarge(error_);
    if (tls_) throw HttpTlsError(error_);
    throw HttpError(error_);
  }

  void finish(const std::string& message, bool tls = false) {
    done_ = true;
    if (error_.empty() && !message.empty()) {
      error_ = hostPort_ + ": " + message;
      tls_ = tls;
    }
    if (added_) {
      curl_multi_remove_handle(multi_, easy_);
      added_ = false;
    }
  }

  // Runs the transfer until ready() holds or it has ended. Throws when the
  // session is closed or the server has sent nothing for the stall time.
  template <typename Ready>
  void drive(Ready ready) {
    const auto stall = std::chrono::milliseconds(core_->options.stallTimeoutMs);
    const auto waitStart = SteadyClock::now();
    for (;;) {
      checkOpen();
      if (ready() || done_) return;
      int running = 0;
      CURLMcode mc = curl_multi_perform(multi_, &running);
      if (mc != CURLM_OK) fail(curl_multi_strerror(mc));
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURLcode rc = msg->data.result;
        if (rc == CURLE_OK && headerOpen_) {
          // curl takes a close inside the header block for the end of it.
          finish("The server closed the connection within its response headers.");
        } else if (rc == CURLE_OK) {
          finish({});
        } else {
          finish(FailureText(rc, errorBuffer_), IsTlsFailure(rc));
        }
      }
      if (ready() || done_) return;
      // Time spent while the caller was not reading is not a stall.
      const auto idleSince = std::max(lastByte_, waitStart);
      const auto left = stall - (SteadyClock::now() - idleSince);
      if (left <= std::chrono::milliseconds(0)) {
        fail("No data received for " + DurationText(core_->options.stallTimeoutMs) + ".");
      }
      const long leftMs = static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1);
      mc = curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min(kPollSliceMs, leftMs)),
                           nullptr);
      if (mc != CURLM_OK) fail(curl_multi_strerror(mc));
    }
  }

  static std::size_t OnHeader(char* data, std::size_t one, std::size_t size, void* self) {
    auto* r = static_cast<CurlRequest*>(self);
    size *= one;
    r->lastByte_ = SteadyClock::now();
    if (StartsWithNoCase(std::string_view(data, size), "HTTP/")) {
      r->redirecting_ = false;
      r->headerOpen_ = true;
    } else if (StartsWithNoCase(std::string_view(data, size), "location:")) {
      std::string_view value(data + 9, size - 9);
      r->redirecting_ = value.find_first_not_of(" \t\r\n") != std::string_view::npos;
    } else if ((size == 2 && data[0] == '\r') || (size == 1 && data[0] == '\n')) {
      r->headerOpen_ = false;
      // The end of one response's headers. Interim answers and redirects
      // that curl follows are not the response the caller waits for; a
      // redirect beyond the limit ends the transfer with an error instead.
      // The code is curl's own reading of the status line, so that both
      // agree on which response this is, whatever the line holds.
      long code = 0;
      curl_easy_getinfo(r->easy_, CURLINFO_RESPONSE_CODE, &code);
      bool interim = code >= 100 && code < 200;
      bool followed =
          code >= 300 && code < 400 && r->redirecting_ && r->core_->options.maxRedirects > 0;
      if (!interim && !followed) r->headersDone_ = true;
    }
    return size;
  }

  static std::size_t OnBody(char* data, std::size_t one, std::size_t size, void* self) {
    auto* r = static_cast<CurlRequest*>(self);
    size *= one;
    r->lastByte_ = SteadyClock::now();
    r->headersDone_ = true;
    if (r->bodyPos_ < r->body_.size()) {
      r->paused_ = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    // Counted once taken: a paused chunk comes again.
    r->bodyBytes_ += size;
    const std::uint64_t limit = r->core_->options.maxBodyBytes;
    if (limit > 0 && r->bodyBytes_ > limit) {
      r->tooLarge_ = true;
      if (r->error_.empty())
        r->error_ = r->hostPort_ + ": The answer is longer than the limit of " +
                    std::to_string(limit) + " bytes.";
      return 0;  // not taken: curl ends the transfer
    }
    r->body_.assign(data, size);
    r->bodyPos_ = 0;
    return size;
  }

  static int OnProgress(void* self, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* r = static_cast<CurlRequest*>(self);
    // Bytes curl reads but does not hand over (a redirect's body) are
    // still a sign of life.
    if (dlnow != r->lastDlnow_) {
      r->lastDlnow_ = dlnow;
      r->lastByte_ = SteadyClock::now();
    }
    return 0;
  }

  void cleanup() {
    if (entered_) core_->leave(multi_);  // close() must not wake a freed handle
    entered_ = false;
    if (added_) curl_multi_remove_handle(multi_, easy_);
    added_ = false;
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
    easy_ = nullptr;
    multi_ = nullptr;
    curl_slist_free_all(headerList_);
    headerList_ = nullptr;
  }

  std::shared_ptr<SessionCore> core_;
  std::string hostPort_;
  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  curl_slist* headerList_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  HeaderLines headers_;
  bool entered_ = false;
  bool added_ = false;
  bool sent_ = false;
  bool headersDone_ = false;
  bool done_ = false;
  bool paused_ = false;
  std::string error_;
  std::string body_;  // the last chunk curl handed over
  std::size_t bodyPos_ = 0;
  std::uint64_t bodyBytes_ = 0;  // taken from curl so far
  bool tooLarge_ = false;        // the body passed maxBodyBytes
  bool tls_ = false;             // error_ is the secure connection's
  bool redirecting_ = false;
  bool headerOpen_ = false;  // a status line came, its blank line not yet
  curl_off_t lastDlnow_ = 0;
  SteadyClock::time_point lastByte_ = SteadyClock::now();
  int status_ = 0;
};

class CurlConnection final : public HttpConnection {
 public:
  CurlConnection(std::shared_ptr<SessionCore> core, HttpScheme scheme, std::string hostPort)
      : core_(std::move(core)), scheme_(scheme), hostPort_(std::move(hostPort)) {}

  std::unique_ptr<HttpRequest> openGet(const std::string& objectPath,
                                       HttpVersion version) override {
    if (core_->closed.load()) ThrowClosed();
    const char* scheme = scheme_ == HttpScheme::kHttps ? "https://" : "http://";
    return std::make_unique<CurlRequest>(core_, hostPort_, scheme + hostPort_ + UrlPath(objectPath),
                                         version);
  }

 private:
  std::shared_ptr<SessionCore> core_;
  HttpScheme scheme_;
  std::string hostPort_;
};

class CurlSession final : public HttpSession {
 public:
  explicit CurlSession(const HttpOptions& options)
      : core_(std::make_shared<SessionCore>(options)) {}
  ~CurlSession() override { core_->close(); }

  using HttpSession::connect;
  std::unique_ptr<HttpConnection> connect(HttpScheme scheme, const std::string& hostPort) override {
    if (core_->closed.load()) ThrowClosed();
    CheckHostPort(hostPort);
    return std::make_unique<CurlConnection>(core_, scheme, hostPort);
  }
  void close() override { core_->close(); }
  bool closed() const override { return core_->closed.load(); }

 private:
  std::shared_ptr<SessionCore> core_;
};

}  // namespace

std::shared_ptr<HttpSession> OpenHttpSession(const HttpOptions& options) {
  InitCurlOnce();
  return std::make_shared<CurlSession>(options);
}

}  // namespace pw
