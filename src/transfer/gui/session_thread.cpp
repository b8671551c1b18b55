/*
 * Starts the work during construction and joins it once, explicitly or from the destructor,
 * whichever comes first.
 */
#include "transfer/gui/session_thread.h"

#include <exception>

namespace pw {

SessionThread::SessionThread(TransferSession& session, std::function<void()> work)
    : session_(session), thread_(std::move(work)) {}

void SessionThread::join() {
  if (!thread_.joinable()) return;
  if (std::uncaught_exceptions() > 0) session_.close();
  thread_.join();
}

}  // namespace pw
