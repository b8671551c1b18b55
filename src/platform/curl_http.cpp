/*
 * Opens HTTP sessions on libcurl and runs each single GET as a request group of one.
 * OpenHttpSession starts curl, reads the extra certificate file and only then makes a session. The
 * session and its requests share one SessionCore, so closing the session also reaches requests
 * that are still running. A request takes its headers first, then send() pulls group events until
 * the response arrives, and read() goes on pulling the body chunks until the end.
 */
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/curl_library.h"
#include "platform/curl_request_group.h"
#include "platform/curl_transfer.h"
#include "platform/http.h"

namespace pw {

namespace {

// The static runs the start-up once, even when several threads open sessions together, and a
// failure is kept as well: every later session gets the same error. The load check has to come
// first, since Curl() has no usable functions without it.
Status InitCurlOnce() {
  static const Status result = [] {
    if (Status s = CurlLoadStatus(); !s.ok()) return s;
    const CURLcode rc = Curl().globalInit(CURL_GLOBAL_DEFAULT);
    if (rc == CURLE_OK) return Status::Ok();
    return Status::Error(std::string("Cannot start the HTTP client: ") + Curl().easyStrerror(rc));
  }();
  return result;
}

// One GET: a group of one request, with a multi handle of its own so that
// a wait can be woken from another thread, and its connection not kept
// for another request.
class CurlRequest final : public HttpRequest {
 public:
  CurlRequest(std::shared_ptr<SessionCore> core, HttpScheme scheme, std::string hostPort,
              std::string objectPath, HttpVersion version)
      : core_(std::move(core)),
        scheme_(scheme),
        hostPort_(std::move(hostPort)),
        objectPath_(std::move(objectPath)),
        version_(version) {}

  // send() passes its extra headers through here too, so the group_ test also refuses a second
  // send(), even after one that failed in start().
  Status addHeaders(std::string_view block) override {
    if (core_->closed.load()) return ClosedStatus();
    if (group_) return Status::Error("The request has been sent already.");
    return headers_.addIfNew(block);
  }

  Status send(std::string_view extraHeaders) override {
    if (Status s = addHeaders(extraHeaders); !s.ok()) return s;
    std::string block;
    for (const std::string& line : headers_.lines()) block.append(line).append("\r\n");
    group_ = std::make_unique<CurlRequestGroup>(core_, HttpRequestGroup::Connections::kClosed);
    if (Status s = group_->start(0, scheme_, hostPort_, objectPath_, version_, block); !s.ok())
      return end(s);
    for (;;) {
      std::optional<HttpRequestGroup::Event> event = group_->next();
      if (!event) return end(Status::Error(hostPort_ + ": The request ended without an answer."));
      // due() reports a response for a transfer that ended well before it reports the end, so an
      // end that comes first here carries a failure.
      if (event->kind == HttpRequestGroup::Event::Kind::kEnd) return end(event->failure);
      if (event->kind == HttpRequestGroup::Event::Kind::kResponse) {
        status_ = event->status;
        return Status::Ok();
      }
    }
  }

  // Ok with got at 0 means the end of the body, or a size of 0.
  Status read(char* buffer, std::size_t size, std::size_t& got) override {
    got = 0;
    if (core_->closed.load()) return ClosedStatus();
    if (!group_) return Status::Error("The request has not been sent.");
    if (size == 0) return Status::Ok();
    // The group is asked only when chunk_ is used up, because next() releases the bytes chunk_
    // points into. A 10-byte chunk read with size 4 gives 4, 4 and 2 bytes, and the fourth call
    // fetches the next chunk.
    if (chunk_.empty() && !ended_) {
      std::optional<HttpRequestGroup::Event> event = group_->next();
      if (!event) {
        ended_ = true;
      } else if (event->kind == HttpRequestGroup::Event::Kind::kBody) {
        chunk_ = event->bytes;
      } else if (event->kind == HttpRequestGroup::Event::Kind::kEnd) {
        end(event->failure);
      }
    }
    // Nothing is left: failure_ is ok after a complete body, otherwise the error, and it stays so
    // for later calls.
    if (chunk_.empty()) return failure_;
    got = std::min(size, chunk_.size());
    std::memcpy(buffer, chunk_.data(), got);
    chunk_.remove_prefix(got);
    return Status::Ok();
  }

  int status() const override { return status_; }

 private:
  // The request is over: later reads report s too.
  Status end(Status s) {
    ended_ = true;
    failure_ = std::move(s);
    return failure_;
  }

  std::shared_ptr<SessionCore> core_;
  HttpScheme scheme_;
  std::string hostPort_;
  std::string objectPath_;
  HttpVersion version_;
  HeaderLines headers_;
  std::unique_ptr<CurlRequestGroup> group_;  // made by send()
  std::string_view chunk_;  // what the caller has not taken of the group's last chunk
  bool ended_ = false;
  Status failure_;
  int status_ = 0;
};

class CurlSession final : public HttpSession {
 public:
  explicit CurlSession(std::shared_ptr<SessionCore> core) : core_(std::move(core)) {}
  // Requests may outlive the session, since they hold the core themselves; from here on they
  // report that it is closed.
  ~CurlSession() override { core_->close(); }

  std::unique_ptr<HttpRequest> openGet(HttpScheme scheme, const std::string& hostPort,
                                       const std::string& objectPath,
                                       HttpVersion version) override {
    return std::make_unique<CurlRequest>(core_, scheme, hostPort, objectPath, version);
  }
  std::unique_ptr<HttpRequestGroup> openGroup(HttpRequestGroup::Connections connections) override {
    return std::make_unique<CurlRequestGroup>(core_, connections);
  }
  void close() override { core_->close(); }
  bool closed() const override { return core_->closed.load(); }

 private:
  std::shared_ptr<SessionCore> core_;
};

}  // namespace

HttpSessionOpen OpenHttpSession(const HttpOptions& options) {
  HttpSessionOpen open;
  open.status = InitCurlOnce();
  if (!open.status.ok()) return open;
  auto core = std::make_shared<SessionCore>(options);
  open.status = core->extraCerts.read(options.caFile);
  if (open.status.ok()) open.session = std::make_shared<CurlSession>(std::move(core));
  return open;
}

}  // namespace pw
