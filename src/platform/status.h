// The result of a logic-layer operation that can fail: ok, or a message a
// user can read. Exceptions do not cross layers; this does.
#pragma once

#include <string>
#include <utility>

namespace pw {

class Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return !failed_; }
  // Empty when ok().
  const std::string& message() const { return message_; }

 private:
  explicit Status(std::string message) : message_(std::move(message)), failed_(true) {}
  std::string message_;
  bool failed_ = false;
};

}  // namespace pw
