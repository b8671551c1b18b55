// The result of a logic-layer operation that can fail: ok, or a message a
// user can read, with the kind of failure where a caller acts on it (a file
// that is not there). Exceptions do not cross layers; this does.
#pragma once

#include <string>
#include <utility>

namespace pw {

class Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(Code::kError, std::move(message)); }
  // Nothing is at the path (or a folder on the way to it is missing).
  static Status NotFound(std::string message) {
    return Status(Code::kNotFound, std::move(message));
  }

  bool ok() const { return code_ == Code::kOk; }
  bool isNotFound() const { return code_ == Code::kNotFound; }
  // Empty when ok().
  const std::string& message() const { return message_; }

 private:
  enum class Code { kOk, kError, kNotFound };
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}
  Code code_ = Code::kOk;
  std::string message_;
};

}  // namespace pw
