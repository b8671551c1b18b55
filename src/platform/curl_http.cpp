#include <algorithm>
#include <memory>

#include "platform/curl_library.h"
#include "platform/curl_request_group.h"
#include "platform/curl_transfer.h"
#include "platform/http.h"

namespace pw {

namespace {

void InitCurlOnce() {
  static const CURLcode result = Curl().globalInit(CURL_GLOBAL_DEFAULT);
  if (result != CURLE_OK)
    throw HttpError(std::string("Cannot start the HTTP client: ") + Curl().easyStrerror(result));
}

// One GET on its own multi handle, so that a wait can be woken from
// another thread.
class CurlRequest final : public HttpRequest {
 public:
  CurlRequest(std::shared_ptr<SessionCore> core, std::string hostPort, const std::string& url,
              HttpVersion version)
      : core_(core) {
    multi_ = Curl().multiInit();
    if (!multi_) throw HttpError("Cannot start an HTTP request: out of memory.");
    if (!core_->enter(multi_)) {
      Curl().multiCleanup(multi_);
      ThrowClosed();
    }
    try {
      transfer_ =
          std::make_unique<CurlTransfer>(std::move(core), std::move(hostPort), url, version);
    } catch (...) {
      cleanup();
      throw;
    }
  }

  ~CurlRequest() override { cleanup(); }

  CurlRequest(const CurlRequest&) = delete;
  CurlRequest& operator=(const CurlRequest&) = delete;

  void addHeaders(std::string_view block) override {
    core_->checkOpen();
    if (sent_) throw HttpError("The request has been sent already.");
    transfer_->addHeaders(block);
  }

  void send(std::string_view extraHeaders) override {
    core_->checkOpen();
    if (sent_) throw HttpError("The request has been sent already.");
    transfer_->addHeaders(extraHeaders);
    transfer_->setHeaderList(false);

    CURLMcode mc = Curl().multiAddHandle(multi_, transfer_->easy());
    if (mc != CURLM_OK) fail(Curl().multiStrerror(mc));
    added_ = true;
    sent_ = true;
    transfer_->touch();
    drive([this] { return transfer_->headersDone(); });
    if (!transfer_->headersDone() && transfer_->failed()) transfer_->throwError();
    status_ = transfer_->responseStatus();
  }

  std::size_t read(char* buffer, std::size_t size) override {
    core_->checkOpen();
    if (!sent_) throw HttpError("The request has not been sent.");
    if (size == 0) return 0;
    CurlTransfer& t = *transfer_;
    if (!t.hasChunk() && !t.done()) {
      if (!t.resume()) {
        removeHandle();
        t.throwError();
      }
      drive([&t] { return t.hasChunk(); });
    }
    if (!t.hasChunk()) {
      if (t.failed()) t.throwError();
      return 0;
    }
    return t.take(buffer, size);
  }

  int status() const override { return status_; }

 private:
  // Ends the transfer for good with message; later reads report it too.
  [[noreturn]] void fail(const std::string& message) {
    transfer_->finish(message);
    removeHandle();
    transfer_->throwError();
  }

  void removeHandle() {
    if (added_) Curl().multiRemoveHandle(multi_, transfer_->easy());
    added_ = false;
  }

  // Runs the transfer until ready() holds or it has ended. Throws when the
  // session is closed or the server has sent nothing for the stall time.
  template <typename Ready>
  void drive(Ready ready) {
    CurlTransfer& t = *transfer_;
    const long stallMs = core_->options.stallTimeoutMs;
    const auto waitStart = SteadyClock::now();
    for (;;) {
      core_->checkOpen();
      if (ready() || t.done()) return;
      int running = 0;
      CURLMcode mc = Curl().multiPerform(multi_, &running);
      if (mc != CURLM_OK) fail(Curl().multiStrerror(mc));
      int queued = 0;
      while (CURLMsg* msg = Curl().multiInfoRead(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        t.ended(msg->data.result);
        removeHandle();
      }
      if (ready() || t.done()) return;
      // Time spent while the caller was not reading is not a stall.
      const long leftMs = MsUntilStall(stallMs, std::max(t.lastByte(), waitStart));
      if (leftMs == 0) fail(StallMessage(stallMs));
      mc = Curl().multiPoll(multi_, nullptr, 0, static_cast<int>(std::min(kPollSliceMs, leftMs)),
                            nullptr);
      if (mc != CURLM_OK) fail(Curl().multiStrerror(mc));
    }
  }

  void cleanup() {
    // close() must not wake a freed handle.
    core_->leave(multi_);
    if (transfer_) removeHandle();
    transfer_.reset();
    Curl().multiCleanup(multi_);
  }

  std::shared_ptr<SessionCore> core_;
  CURLM* multi_ = nullptr;
  std::unique_ptr<CurlTransfer> transfer_;
  bool added_ = false;
  bool sent_ = false;
  int status_ = 0;
};

class CurlConnection final : public HttpConnection {
 public:
  CurlConnection(std::shared_ptr<SessionCore> core, HttpScheme scheme, std::string hostPort)
      : core_(std::move(core)), scheme_(scheme), hostPort_(std::move(hostPort)) {}

  std::unique_ptr<HttpRequest> openGet(const std::string& objectPath,
                                       HttpVersion version) override {
    core_->checkOpen();
    return std::make_unique<CurlRequest>(core_, hostPort_,
                                         RequestUrl(scheme_, hostPort_, objectPath), version);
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
    core_->checkOpen();
    CheckHostPort(hostPort);
    return std::make_unique<CurlConnection>(core_, scheme, hostPort);
  }
  std::unique_ptr<HttpRequestGroup> openGroup() override {
    core_->checkOpen();
    return std::make_unique<CurlRequestGroup>(core_);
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
