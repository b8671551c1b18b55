// CurlRequestGroup: the HttpRequestGroup of the libcurl session, every
// request of it on one multi handle, whose connection cache keeps the
// connections for the next requests (with Connections::kKept). A single
// HttpRequest is a group of one.
#pragma once

#include <memory>
#include <vector>

#include "platform/curl_transfer.h"

namespace pw {

class CurlRequestGroup final : public HttpRequestGroup {
 public:
  // Out of memory, or a closed session, makes a group whose start() fails.
  CurlRequestGroup(std::shared_ptr<SessionCore> core, Connections connections);
  ~CurlRequestGroup() override;
  CurlRequestGroup(const CurlRequestGroup&) = delete;
  CurlRequestGroup& operator=(const CurlRequestGroup&) = delete;

  Status start(int id, HttpScheme scheme, const std::string& hostPort,
               const std::string& objectPath, HttpVersion version,
               std::string_view headers) override;
  void drop(int id) override;
  std::optional<Event> next() override;

 private:
  struct Entry {
    int id;
    std::unique_ptr<CurlTransfer> transfer;
    bool added = false;      // in multi_
    bool responded = false;  // kResponse handed out
  };

  // The next event that is due without waiting, taking the requests in
  // turn so that a fast one does not hold up the others.
  std::optional<Event> due();
  // Runs curl once over every request and marks the ones that ended.
  void perform();
  // Ends the requests that have received nothing for the stall time; the
  // time until the next of them would, in milliseconds.
  long checkStalls();
  // Ends the transfer with message; its kEnd is due then.
  void fail(Entry& entry, const std::string& message, StatusKind kind = StatusKind::kError);
  // The session was closed: the next request still running ends.
  std::optional<Event> closedEvent();
  void remove(Entry& entry);
  // The caller is done with the chunk it was given.
  void releaseTaken();
  // curl's multi handle failed: so does every request still running.
  void groupFailed(const char* what);

  std::shared_ptr<SessionCore> core_;
  const Connections connections_;
  Status broken_;              // why no request can start, when the group could not be made
  ConnectionSockets sockets_;  // of multi_'s connections
  CURLM* multi_ = nullptr;
  std::vector<Entry> entries_;  // in the order started
  std::vector<CURL*> spare_;    // easy handles of ended requests, reset
  std::size_t turn_ = 0;        // where due() looks first
  int taken_ = -1;              // the request whose chunk the caller holds
  bool hasTaken_ = false;
};

}  // namespace pw
