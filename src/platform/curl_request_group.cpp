/*
 * Runs several requests on one curl multi handle and turns their progress into events that the
 * caller pulls with next(). Each call first releases the chunk handed out before, then repeats a
 * cycle: hand out a due event, run curl, end stalled requests, wait. The multi handle is
 * registered with the SessionCore, so that a close from another thread can wake the wait.
 */
#include "platform/curl_request_group.h"

#include <algorithm>

#include "platform/curl_library.h"

namespace pw {

CurlRequestGroup::CurlRequestGroup(std::shared_ptr<SessionCore> core, Connections connections)
    : core_(std::move(core)), connections_(connections) {
  multi_ = Curl().multiInit();
  if (!multi_) {
    broken_ = Status::Error("Cannot start an HTTP request: out of memory.");
  } else if (!core_->enter(multi_)) {
    Curl().multiCleanup(multi_);
    multi_ = nullptr;
    broken_ = ClosedStatus();
  }
}

CurlRequestGroup::~CurlRequestGroup() {
  if (!multi_) return;
  // close() must not wake a freed handle.
  core_->leave(multi_);
  // The easy handles leave the multi handle before they are freed, and the multi handle goes last.
  // Its cleanup closes the kept connections, which calls back into sockets_, so sockets_ must
  // still exist here.
  for (Entry& entry : entries_) remove(entry);
  entries_.clear();
  for (CURL* easy : spare_) Curl().easyCleanup(easy);
  Curl().multiCleanup(multi_);
}

Status CurlRequestGroup::start(int id, HttpScheme scheme, const std::string& hostPort,
                               const std::string& objectPath, HttpVersion version,
                               std::string_view headers) {
  if (!broken_.ok()) return broken_;
  if (core_->closed.load()) return ClosedStatus();
  if (Status s = CheckHostPort(hostPort); !s.ok()) return s;
  if (std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }))
    return Status::Error("The request " + std::to_string(id) + " is running already.");
  CURL* spare = nullptr;
  if (!spare_.empty()) {
    spare = spare_.back();
    spare_.pop_back();
  }
  // The transfer owns the spare handle from here on: if a later step fails, its destructor frees
  // the handle instead of returning it to spare_.
  auto transfer = std::make_unique<CurlTransfer>(
      core_, hostPort, RequestUrl(scheme, hostPort, objectPath), version, spare);
  if (Status s = transfer->ready(); !s.ok()) return s;
  if (Status s = transfer->addHeaders(headers); !s.ok()) return s;
  if (Status s = transfer->setHeaderList(connections_ == Connections::kKept); !s.ok()) return s;
  if (connections_ == Connections::kKept) transfer->acknowledgeAtOnce(sockets_);
  const CURLMcode mc = Curl().multiAddHandle(multi_, transfer->easy());
  if (mc != CURLM_OK) return Status::Error(hostPort + ": " + Curl().multiStrerror(mc));
  // The stall time counts from here, not from the first byte.
  transfer->touch();
  entries_.push_back(Entry{id, std::move(transfer), true, false});
  return Status::Ok();
}

void CurlRequestGroup::drop(int id) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == entries_.end()) return;
  remove(*it);
  entries_.erase(it);
  // Otherwise the next releaseTaken() would act on a new request started under the same id.
  if (hasTaken_ && taken_ == id) hasTaken_ = false;
}

std::optional<HttpRequestGroup::Event> CurlRequestGroup::next() {
  releaseTaken();
  for (;;) {
    if (core_->closed.load()) return closedEvent();
    if (std::optional<Event> event = due()) return event;
    if (entries_.empty()) return std::nullopt;
    perform();
    if (std::optional<Event> event = due()) return event;
    const long waitMs = checkStalls();
    // checkStalls() may have ended a request; its event goes out now instead of after the wait.
    if (std::optional<Event> event = due()) return event;
    const CURLMcode mc = Curl().multiPoll(multi_, nullptr, 0, static_cast<int>(waitMs), nullptr);
    if (mc != CURLM_OK) groupFailed(Curl().multiStrerror(mc));
  }
}

// Each request gives its response, then its chunks, then its end. With three entries and turn_ at
// 2 the order is 2, 0, 1; an event from entry 0 sets turn_ to 1, so entry 1 comes first next time.
// The remainder keeps a turn_ beyond the end valid after entries were erased.
std::optional<HttpRequestGroup::Event> CurlRequestGroup::due() {
  const std::size_t n = entries_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (turn_ + k) % n;
    Entry& entry = entries_[i];
    CurlTransfer& t = *entry.transfer;
    Event event;
    event.id = entry.id;
    if (!entry.responded && (t.headersDone() || (t.done() && !t.failed()))) {
      entry.responded = true;
      event.kind = Event::Kind::kResponse;
      event.status = t.responseStatus();
    } else if (entry.responded && t.hasChunk()) {
      event.kind = Event::Kind::kBody;
      event.bytes = t.chunk();
      taken_ = entry.id;
      hasTaken_ = true;
    } else if (t.done() && !t.hasChunk()) {
      event.kind = Event::Kind::kEnd;
      event.failure = t.failure();
      remove(entry);
      spare_.push_back(t.release());
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      // The erase moved the following entry to i, so the turn stays there; i + 1 would skip it.
      turn_ = i;
      return event;
    } else {
      continue;
    }
    turn_ = i + 1;
    return event;
  }
  return std::nullopt;
}

void CurlRequestGroup::perform() {
  int running = 0;
  const CURLMcode mc = Curl().multiPerform(multi_, &running);
  if (mc != CURLM_OK) groupFailed(Curl().multiStrerror(mc));
  int queued = 0;
  while (CURLMsg* msg = Curl().multiInfoRead(multi_, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    for (Entry& entry : entries_) {
      if (entry.transfer->easy() != msg->easy_handle) continue;
      // The result is read before remove(), because curl's message does not survive taking the
      // handle out.
      entry.transfer->ended(msg->data.result);
      remove(entry);
      break;
    }
  }
}

long CurlRequestGroup::checkStalls() {
  const long stallMs = core_->options.stallTimeoutMs;
  long waitMs = kPollSliceMs;
  for (Entry& entry : entries_) {
    CurlTransfer& t = *entry.transfer;
    // A chunk that the caller has not taken yet is no stall of the server.
    if (t.done() || t.hasChunk()) continue;
    // With 30000 ms allowed and the last byte exactly 29900 ms ago this gives 101, one more than
    // what is left, so that the wait does not end just short of the stall.
    const long leftMs = MsUntilStall(stallMs, t.lastByte());
    if (leftMs == 0) {
      fail(entry, StallMessage(stallMs), StatusKind::kTimedOut);
      continue;
    }
    waitMs = std::min(waitMs, leftMs);
  }
  return waitMs;
}

void CurlRequestGroup::fail(Entry& entry, const std::string& message, StatusKind kind) {
  entry.transfer->finish(message, kind);
  remove(entry);
}

// Ends one request per call, the oldest first, until none is left. Chunks not handed out yet are
// discarded with their transfer.
std::optional<HttpRequestGroup::Event> CurlRequestGroup::closedEvent() {
  if (entries_.empty()) return std::nullopt;
  Entry& entry = entries_.front();
  remove(entry);
  Event event;
  event.id = entry.id;
  event.failure = ClosedStatus();
  entries_.erase(entries_.begin());
  hasTaken_ = false;
  return event;
}

// The added flag makes a second call harmless: a request taken out in perform() or fail() comes
// here again from due().
void CurlRequestGroup::remove(Entry& entry) {
  if (entry.added) Curl().multiRemoveHandle(multi_, entry.transfer->easy());
  entry.added = false;
}

void CurlRequestGroup::releaseTaken() {
  if (!hasTaken_) return;
  hasTaken_ = false;
  for (Entry& entry : entries_) {
    if (entry.id != taken_) continue;
    CurlTransfer& t = *entry.transfer;
    // The chunk must go before resume(), which leaves a paused transfer paused while it still
    // holds one.
    t.takeAll();
    // The time the caller spent on the chunk is not the server's.
    t.touch();
    if (!t.resume()) remove(entry);
    return;
  }
}

void CurlRequestGroup::groupFailed(const char* what) {
  // Requests that are done keep their own result, which due() still hands out.
  for (Entry& entry : entries_)
    if (!entry.transfer->done()) fail(entry, what);
}

}  // namespace pw
