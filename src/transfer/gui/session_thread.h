// SessionThread: a download's work on a thread of its own while the
// user-interface thread keeps the window alive. The owner closes the
// session to end the work early; when the owner is left by an exception,
// the session is closed before the join, so that the join cannot hang on
// the network. Owned and joined on the user-interface thread.
#pragma once

#include <functional>
#include <thread>

#include "transfer/transfer_session.h"

namespace pw {

class SessionThread {
 public:
  // Starts work at once. REQUIRES: session outlives the object.
  SessionThread(TransferSession& session, std::function<void()> work);
  ~SessionThread() { join(); }
  SessionThread(const SessionThread&) = delete;
  SessionThread& operator=(const SessionThread&) = delete;

  // Waits for the work to end; joining twice is harmless.
  void join();

 private:
  TransferSession& session_;
  std::thread thread_;
};

}  // namespace pw
