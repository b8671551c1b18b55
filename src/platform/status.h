// The result of an operation that can fail: ok, or a message a user can
// read, with the kind of failure where a caller acts on it (a file that is
// not there, a transfer that grew too large). Exceptions do not cross
// layers; this does.
#pragma once

#include <string>
#include <utility>

namespace pw {

enum class StatusKind {
  kOk,
  kError,     // any other failure
  kNotFound,  // nothing is at the path (or a folder on the way is missing)
  // What ends an HTTP transfer:
  kClosed,    // the session was closed (a cancel)
  kTimedOut,  // no connection in time, or nothing received for too long
  kTooLarge,  // the body grew past the size limit
  kTls,       // the secure connection could not be made or verified
  kRefused,   // the server could not be reached (name unknown, refused)
  kCutShort,  // the connection broke during the answer
};

class Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(std::string message) {
    return Status(StatusKind::kError, std::move(message));
  }
  static Status NotFound(std::string message) {
    return Status(StatusKind::kNotFound, std::move(message));
  }
  // REQUIRES: kind is not kOk.
  static Status Failure(StatusKind kind, std::string message) {
    return Status(kind, std::move(message));
  }

  bool ok() const { return kind_ == StatusKind::kOk; }
  bool isNotFound() const { return kind_ == StatusKind::kNotFound; }
  StatusKind kind() const { return kind_; }
  // Empty when ok().
  const std::string& message() const { return message_; }

 private:
  Status(StatusKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}
  StatusKind kind_ = StatusKind::kOk;
  std::string message_;
};

}  // namespace pw
