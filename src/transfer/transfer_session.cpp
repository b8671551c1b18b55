/*
 * Reports both ways of getting no session, an HttpError or a null pointer, as an error Status.
 */
#include "transfer/transfer_session.h"

namespace pw {

HttpSessionFactory DefaultHttpSessionFactory(const HttpOptions& options) {
  return [options] { return OpenHttpSession(options); };
}

Status TransferSession::open(const HttpSessionFactory& factory) {
  close();
  try {
    session_ = factory();
  } catch (const HttpError& e) {
    session_.reset();
    return Status::Error(std::string("Cannot open an internet session.\n") + e.what());
  }
  if (!session_) return Status::Error("Cannot open an internet session.");
  return Status::Ok();
}

void TransferSession::close() {
  // The pointer stays set, so session() goes on returning the closed session.
  if (session_) session_->close();
}

}  // namespace pw
