#include "platform/curl_transfer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/ascii.h"
#include "platform/curl_library.h"
#include "platform/host_port.h"
#include "platform/percent_encoding.h"

namespace pw {

namespace {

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
  std::string reason = errorBuffer[0] ? std::string(errorBuffer) : Curl().easyStrerror(rc);
  if (rc == CURLE_PEER_FAILED_VERIFICATION)
    return "The server's certificate could not be verified: " + reason;
  if (!IsTlsFailure(rc)) return reason;
  std::string text = "The secure connection could not be made: " + reason;
  // What OpenSSL says when the answer is plain http.
  if (reason.find("wrong version number") != std::string::npos)
    text += " (the server does not seem to speak https on this port)";
  return text;
}

// A bundle of every public authority is a few hundred kilobytes.
constexpr std::size_t kMaxCertificateFileBytes = std::size_t{16} << 20;

// The whole file into pem, or why not. The open cannot wait: a FIFO or a
// device given as the file would otherwise hold the download (and the
// window) for as long as nothing writes to it; only a plain file is read.
std::string ReadCertificateFile(const std::string& path, std::string& pem) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::strerror(errno);
  struct stat st {};
  std::string why;
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "it is not a plain file";
  }
  char buffer[64 * 1024];
  while (why.empty()) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
    } else if (n == 0) {
      break;
    } else if (pem.size() + static_cast<std::size_t>(n) > kMaxCertificateFileBytes) {
      why = "it is larger than " + std::to_string(kMaxCertificateFileBytes >> 20) +
            " MB, far more than any list of certificates";
    } else {
      pem.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return why;
}

// A redirect that curl refused to follow, since it would leave https. The
// address is the server's: shown escaped and cut, like any outside text.
std::string DowngradeText(std::string_view location) {
  constexpr std::size_t kShown = 300;
  std::string shown;
  AppendPercentEncoded(shown, location.substr(0, kShown),
                       [](unsigned char u) { return u <= 0x20 || u >= 0x7F; });
  if (location.size() > kShown) shown += "...";
  return "The server redirected to " + shown +
         ", which is not https: a page asked for over https is followed only to https, so that "
         "it never travels in the clear.";
}

}  // namespace

Status ClosedStatus() {
  return Status::Failure(StatusKind::kClosed, "The internet session was closed.");
}

Status CheckHostPort(const std::string& hostPort) {
  if (IsHostPort(hostPort)) return Status::Ok();
  // The name may come from a page: no byte of it reaches a terminal raw.
  std::string shown;
  AppendPercentEncoded(shown, hostPort,
                       [](unsigned char u) { return u <= 0x20 || u >= 0x7F || u == '"'; });
  return Status::Error("Invalid server name \"" + shown + "\".");
}

StatusKind FailureKind(CURLcode rc) {
  if (IsTlsFailure(rc)) return StatusKind::kTls;
  switch (rc) {
    case CURLE_OPERATION_TIMEDOUT: return StatusKind::kTimedOut;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT: return StatusKind::kRefused;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return StatusKind::kCutShort;
    default: return StatusKind::kError;
  }
}

std::string RequestUrl(HttpScheme scheme, const std::string& hostPort,
                       const std::string& objectPath) {
  const char* prefix = scheme == HttpScheme::kHttps ? "https://" : "http://";
  return prefix + hostPort + UrlPath(objectPath);
}

std::string StallMessage(long stallMs) {
  const std::string duration = stallMs % 1000 == 0 ? std::to_string(stallMs / 1000) + " seconds"
                                                   : std::to_string(stallMs) + " milliseconds";
  return "No data received for " + duration + ".";
}

long MsUntilStall(long stallMs, SteadyClock::time_point idleSince) {
  const auto left = std::chrono::milliseconds(stallMs) - (SteadyClock::now() - idleSince);
  if (left <= std::chrono::milliseconds(0)) return 0;
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1);
}

Status ExtraCertificates::read(const std::string& path) {
  if (path.empty()) return Status::Ok();
  std::string pem;
  if (const std::string why = ReadCertificateFile(path, pem); !why.empty())
    return Status::Error("Cannot read the certificate file " + path + ": " + why + ".");
  if (Status s = CurlSslStatus(); !s.ok()) return s;
  const CurlOpenSsl& ssl = CurlSsl();
  std::unique_ptr<BIO, decltype(ssl.bioFree)> bytes(
      ssl.bioNewMemBuf(pem.data(), static_cast<int>(pem.size())), ssl.bioFree);
  if (!bytes) {
    ssl.errClearError();
    return Status::Error("Cannot read the certificate file " + path + ": out of memory.");
  }
  while (X509* cert = ssl.pemReadBioX509(bytes.get(), nullptr, nullptr, nullptr))
    certs_.push_back(cert);
  // The read ends with an error at the end of the file; that is no fault.
  ssl.errClearError();
  if (certs_.empty())
    return Status::Error("The certificate file " + path + " holds no certificate in PEM form.");
  return Status::Ok();
}

ExtraCertificates::~ExtraCertificates() {
  // Certificates were read, so OpenSSL is there.
  if (certs_.empty()) return;
  const CurlOpenSsl& ssl = CurlSsl();
  for (X509* cert : certs_) ssl.x509Free(cert);
}

CURLcode ExtraCertificates::AddToContext(CURL*, void* sslContext, void* self) {
  const auto* extra = static_cast<const ExtraCertificates*>(self);
  const CurlOpenSsl& ssl = CurlSsl();
  X509_STORE* store = ssl.sslCtxGetCertStore(static_cast<SSL_CTX*>(sslContext));
  // A certificate the store holds already is refused; that is fine.
  for (X509* cert : extra->certs_) ssl.x509StoreAddCert(store, cert);
  ssl.errClearError();
  return CURLE_OK;
}

int ConnectionSockets::OnOpened(void* self, curl_socket_t fd, curlsocktype purpose) {
  if (purpose == CURLSOCKTYPE_IPCXN)
    static_cast<ConnectionSockets*>(self)->sockets_.push_back(Socket{fd, -1});
  return CURL_SOCKOPT_OK;
}

int ConnectionSockets::OnClose(void* self, curl_socket_t fd) {
  auto& sockets = static_cast<ConnectionSockets*>(self)->sockets_;
  std::erase_if(sockets, [fd](const Socket& s) { return s.fd == fd; });
  // curl's convention: 0 closed, 1 not.
  return ::close(fd) == 0 ? 0 : 1;
}

int ConnectionSockets::boundTo(int localPort) {
  for (Socket& s : sockets_) {
    if (s.localPort < 0) {
      sockaddr_storage address{};
      socklen_t size = sizeof address;
      if (::getsockname(s.fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) continue;
      in_port_t port = 0;
      if (address.ss_family == AF_INET)
        port = reinterpret_cast<const sockaddr_in&>(address).sin_port;
      else if (address.ss_family == AF_INET6)
        port = reinterpret_cast<const sockaddr_in6&>(address).sin6_port;
      // 0: not bound yet; looked up again next time.
      if (port != 0) s.localPort = ntohs(port);
    }
    if (s.localPort == localPort) return s.fd;
  }
  return -1;
}

void SessionCore::close() {
  closed.store(true);
  std::lock_guard<std::mutex> lock(mutex);
  for (CURLM* multi : live) Curl().multiWakeup(multi);
}

bool SessionCore::enter(CURLM* multi) {
  std::lock_guard<std::mutex> lock(mutex);
  if (closed.load()) return false;
  live.insert(multi);
  return true;
}

void SessionCore::leave(CURLM* multi) {
  std::lock_guard<std::mutex> lock(mutex);
  live.erase(multi);
}

CurlTransfer::CurlTransfer(std::shared_ptr<SessionCore> core, std::string hostPort,
                           const std::string& url, HttpVersion version, CURL* spare)
    : core_(std::move(core)), hostPort_(std::move(hostPort)), version_(version) {
  easy_ = spare ? spare : Curl().easyInit();
  if (!easy_) {
    ready_ = Status::Error("Cannot start an HTTP request: out of memory.");
    return;
  }
  const HttpOptions& o = core_->options;
  Curl().easySetopt(easy_, CURLOPT_URL, url.c_str());
  Curl().easySetopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
  Curl().easySetopt(easy_, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
  // A request dropped during a name lookup leaves the resolver thread to
  // finish alone instead of waiting for it, so a close is not held up by a
  // slow name server.
  Curl().easySetopt(easy_, CURLOPT_QUICK_EXIT, 1L);
#endif
  Curl().easySetopt(easy_, CURLOPT_HTTPGET, 1L);
  // The path goes out byte for byte: "/a/../b" stays, the server reads it.
  Curl().easySetopt(easy_, CURLOPT_PATH_AS_IS, 1L);
  Curl().easySetopt(easy_, CURLOPT_HTTP_VERSION,
                    version == HttpVersion::kHttp10 ? static_cast<long>(CURL_HTTP_VERSION_1_0)
                                                    : static_cast<long>(CURL_HTTP_VERSION_1_1));
  if (!o.userAgent.empty()) Curl().easySetopt(easy_, CURLOPT_USERAGENT, o.userAgent.c_str());
  ready_ = setSecurity(url);
  if (!ready_.ok()) return;
  Curl().easySetopt(easy_, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
  Curl().easySetopt(easy_, CURLOPT_MAXREDIRS, o.maxRedirects);
  Curl().easySetopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
  // A proxy's tunnel answer is not the server's response.
  Curl().easySetopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  Curl().easySetopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  Curl().easySetopt(easy_, CURLOPT_HEADERDATA, this);
  Curl().easySetopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  Curl().easySetopt(easy_, CURLOPT_WRITEDATA, this);
  Curl().easySetopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
  Curl().easySetopt(easy_, CURLOPT_XFERINFODATA, this);
  Curl().easySetopt(easy_, CURLOPT_NOPROGRESS, 0L);
}

Status CurlTransfer::setSecurity(const std::string& url) {
  Curl().easySetopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  // What was asked for over https is never handed on to travel in the
  // clear.
  secure_ = StartsWithNoCase(url, "https://");
  Curl().easySetopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, secure_ ? "https" : "http,https");
  // The defaults, spelled out: certificates and host names are checked
  // against the system's store, also those of an https proxy.
  Curl().easySetopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easySetopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  Curl().easySetopt(easy_, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
  Curl().easySetopt(easy_, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
  if (!core_->extraCerts.empty()) {
    Curl().easySetopt(easy_, CURLOPT_SSL_CTX_DATA, &core_->extraCerts);
    if (Curl().easySetopt(easy_, CURLOPT_SSL_CTX_FUNCTION, &ExtraCertificates::AddToContext) !=
        CURLE_OK) {
      Curl().easyCleanup(easy_);
      easy_ = nullptr;
      return Status::Error("This HTTP client cannot take a certificate file.");
    }
  }
  return Status::Ok();
}

CURL* CurlTransfer::release() {
  CURL* easy = easy_;
  easy_ = nullptr;
  if (easy) Curl().easyReset(easy);
  return easy;
}

CurlTransfer::~CurlTransfer() {
  if (easy_) Curl().easyCleanup(easy_);
  Curl().slistFreeAll(headerList_);
}

void CurlTransfer::acknowledgeAtOnce(ConnectionSockets& sockets) {
  sockets_ = &sockets;
  Curl().easySetopt(easy_, CURLOPT_SOCKOPTFUNCTION, &ConnectionSockets::OnOpened);
  Curl().easySetopt(easy_, CURLOPT_SOCKOPTDATA, &sockets);
  Curl().easySetopt(easy_, CURLOPT_CLOSESOCKETFUNCTION, &ConnectionSockets::OnClose);
  Curl().easySetopt(easy_, CURLOPT_CLOSESOCKETDATA, &sockets);
#if LIBCURL_VERSION_NUM >= 0x075000
  Curl().easySetopt(easy_, CURLOPT_PREREQFUNCTION, &CurlTransfer::OnRequestReady);
  Curl().easySetopt(easy_, CURLOPT_PREREQDATA, this);
#endif
}

int CurlTransfer::OnRequestReady(void* self, char*, char*, int, int localPort) {
  auto* t = static_cast<CurlTransfer*>(self);
  // Called for every request, on a new connection or a kept one.
  t->socket_ = t->sockets_ ? t->sockets_->boundTo(localPort) : -1;
  return CURL_PREREQFUNC_OK;
}

// A request sent right after an answer came in on the same connection puts
// the system's TCP into its interactive mode, which holds back each
// acknowledgement for up to 40 ms in the hope of sending it with data. A
// server that writes an answer's head and body apart, without TCP_NODELAY,
// then keeps the body until the head is acknowledged: every answer on a
// kept connection would come 40 ms late. Asking for an acknowledgement at
// once ends that mode until the next request.
void CurlTransfer::acknowledgeNow() const {
#ifdef TCP_QUICKACK
  if (socket_ < 0) return;
  const int on = 1;
  // A failure leaves only the delay.
  ::setsockopt(socket_, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#endif
}

bool CurlTransfer::appendHeader(const char* item) {
  curl_slist* grown = Curl().slistAppend(headerList_, item);
  if (!grown) return false;
  headerList_ = grown;
  return true;
}

Status CurlTransfer::setHeaderList(bool keepAlive) {
  const Status outOfMemory = Status::Error("Cannot build the request: out of memory.");
  for (const std::string& line : headers_.lines()) {
    // curl reads "Name:" as "drop this header"; "Name;" sends it empty.
    std::string item = line;
    std::size_t colon = item.find(':');
    if (item.find_first_not_of(" \t", colon + 1) == std::string::npos) {
      item.resize(colon);
      item += ';';
    }
    if (!appendHeader(item.c_str())) return outOfMemory;
  }
  // HTTP/1.1 keeps the connection unless told otherwise; 1.0 asks.
  if (keepAlive && version_ == HttpVersion::kHttp10 && !headers_.has("Connection") &&
      !appendHeader("Connection: Keep-Alive"))
    return outOfMemory;
  // A connection that is not kept ends with the transfer, as it would on
  // a handle of its own.
  if (!keepAlive) Curl().easySetopt(easy_, CURLOPT_FORBID_REUSE, 1L);
  // Only what the caller gave goes out besides Host and User-Agent: no
  // "Accept: */*", and no "Proxy-Connection: Keep-Alive" through a proxy.
  for (const char* own : {"Accept:", "Proxy-Connection:"}) {
    std::string_view name(own, std::strlen(own) - 1);
    if (!headers_.has(name) && !appendHeader(own)) return outOfMemory;
  }
  Curl().easySetopt(easy_, CURLOPT_HTTPHEADER, headerList_);
  return Status::Ok();
}

void CurlTransfer::ended(CURLcode rc) {
  if (rc == CURLE_OK && headerOpen_) {
    // curl takes a close inside the header block for the end of it.
    finish("The server closed the connection within its response headers.", StatusKind::kCutShort);
  } else if (rc == CURLE_OK) {
    finish({});
  } else if (rc == CURLE_UNSUPPORTED_PROTOCOL && secure_ && StartsWithNoCase(location_, "http:")) {
    finish(DowngradeText(location_));
  } else {
    finish(FailureText(rc, errorBuffer_), FailureKind(rc));
  }
}

void CurlTransfer::finish(const std::string& message, StatusKind kind) {
  done_ = true;
  if (failure_.ok() && !message.empty())
    failure_ = Status::Failure(kind, hostPort_ + ": " + message);
}

int CurlTransfer::responseStatus() const {
  long code = 0;
  Curl().easyGetinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  return static_cast<int>(code);
}

std::size_t CurlTransfer::take(char* buffer, std::size_t size) {
  const std::size_t n = std::min(size, body_.size() - bodyPos_);
  std::memcpy(buffer, body_.data() + bodyPos_, n);
  bodyPos_ += n;
  return n;
}

bool CurlTransfer::resume() {
  if (!paused_ || hasChunk()) return true;
  paused_ = false;
  // May hand the held chunk to OnBody right here.
  CURLcode rc = Curl().easyPause(easy_, CURLPAUSE_CONT);
  if (rc == CURLE_OK) return true;
  finish(Curl().easyStrerror(rc));
  return false;
}

std::size_t CurlTransfer::OnHeader(char* data, std::size_t one, std::size_t size, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  size *= one;
  t->touch();
  if (StartsWithNoCase(std::string_view(data, size), "HTTP/")) {
    t->location_.clear();
    t->acknowledgeNow();
    t->headerOpen_ = true;
  } else if (StartsWithNoCase(std::string_view(data, size), "location:")) {
    std::string_view value(data + 9, size - 9);
    while (!value.empty() && IsAsciiSpace(value.front())) value.remove_prefix(1);
    value = TrimTrailingSpace(value);
    t->location_ = value;
  } else if ((size == 2 && data[0] == '\r') || (size == 1 && data[0] == '\n')) {
    t->headerOpen_ = false;
    // The end of one response's headers. Interim answers and redirects
    // that curl follows are not the response the caller waits for; a
    // redirect beyond the limit ends the transfer with an error instead.
    // The code is curl's own reading of the status line, so that both
    // agree on which response this is, whatever the line holds.
    const int code = t->responseStatus();
    bool interim = code >= 100 && code < 200;
    bool followed =
        code >= 300 && code < 400 && !t->location_.empty() && t->core_->options.maxRedirects > 0;
    if (!interim && !followed) t->headersDone_ = true;
  }
  return size;
}

std::size_t CurlTransfer::OnBody(char* data, std::size_t one, std::size_t size, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  size *= one;
  t->touch();
  t->headersDone_ = true;
  if (t->hasChunk()) {
    t->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  // Counted once taken: a paused chunk comes again.
  t->bodyBytes_ += size;
  const std::uint64_t limit = t->core_->options.maxBodyBytes;
  if (limit > 0 && t->bodyBytes_ > limit) {
    if (t->failure_.ok())
      t->failure_ = Status::Failure(StatusKind::kTooLarge,
                                    t->hostPort_ + ": The answer is longer than the limit of " +
                                        std::to_string(limit) + " bytes.");
    return 0;  // not taken: curl ends the transfer
  }
  t->body_.assign(data, size);
  t->bodyPos_ = 0;
  // A body of several segments whose last one waits for the others'
  // acknowledgement, in the same way as a body after its head.
  t->acknowledgeNow();
  return size;
}

int CurlTransfer::OnProgress(void* self, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t) {
  auto* t = static_cast<CurlTransfer*>(self);
  // Bytes curl reads but does not hand over (a redirect's body) are still
  // a sign of life.
  if (dlnow != t->lastDlnow_) {
    t->lastDlnow_ = dlnow;
    t->touch();
  }
  return 0;
}

}  // namespace pw
