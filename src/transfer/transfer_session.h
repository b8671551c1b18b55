// TransferSession: the internet session of one download command. The
// command opens it, hands it to whoever fetches, and closes it at the end;
// closing it from the user-interface thread also ends a worker's transfer
// in flight (every pending and later call on the session fails).
#pragma once

#include <functional>
#include <memory>

#include "platform/http.h"
#include "platform/status.h"

namespace pw {

// Opens a fresh session, or says why it cannot, like OpenHttpSession.
using HttpSessionFactory = std::function<HttpSessionOpen()>;

// OpenHttpSession with options (by default the application's name as user
// agent, the environment's proxy settings, the default size limit).
HttpSessionFactory DefaultHttpSessionFactory(const HttpOptions& options = {});

// Owned by the command on the user-interface thread; only the session it
// hands out is shared with other threads.
class TransferSession {
 public:
  TransferSession() = default;
  ~TransferSession() { close(); }
  TransferSession(const TransferSession&) = delete;
  TransferSession& operator=(const TransferSession&) = delete;

  // Replaces a previous session; the status says why none could be made.
  Status open(const HttpSessionFactory& factory);
  // Null before open().
  const std::shared_ptr<HttpSession>& session() const { return session_; }
  // Closing twice, or before open(), is harmless.
  void close();

 private:
  std::shared_ptr<HttpSession> session_;
};

}  // namespace pw
