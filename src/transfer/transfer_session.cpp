/*
 * Gets the session from a caller's factory and ends it by closing, which keeps the pointer.
 */
#include "transfer/transfer_session.h"

namespace pw {

HttpSessionFactory DefaultHttpSessionFactory(const HttpOptions& options) {
  return [options] { return OpenHttpSession(options); };
}

Status TransferSession::open(const HttpSessionFactory& factory) {
  close();
  HttpSessionOpen opened = factory();
  session_ = std::move(opened.session);
  if (!opened.status.ok()) {
    // After a failed open session() is null, even if the factory returned a session with its
    // error.
    session_.reset();
    return Status::Error("Cannot open an internet session.\n" + opened.status.message());
  }
  if (!session_) return Status::Error("Cannot open an internet session.");
  return Status::Ok();
}

void TransferSession::close() {
  if (session_) session_->close();
}

}  // namespace pw
