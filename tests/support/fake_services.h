// Test doubles for what would reach a person or the desktop: message
// boxes, file dialogs, the shell, the Ctrl key, a clock fixed at a day,
// the desktop's notifications, and the file system with the failures a
// test arms.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services.h"
#include "support/faulty_file_system.h"

namespace pw::test {

struct ShownMessage {
  enum Kind { kStop, kInformation, kQuestion } kind;
  std::string text;
  auto operator<=>(const ShownMessage&) const = default;
};

// Records every message; question() answers from a queue (OK when empty).
class FakeMessageBoxes : public MessageBoxes {
 public:
  void stop(std::string_view text) override;
  void information(std::string_view text) override;
  bool question(std::string_view text) override;

  std::vector<ShownMessage> shown;
  std::deque<bool> answers;  // true = OK
  // Called after each message is recorded, e.g. to press Ctrl mid-job.
  std::function<void(const ShownMessage&)> onShow;
};

class FakeFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> saveAs(const std::string& proposedName) override;
  std::optional<std::string> open(const std::string& proposedName) override;

  std::vector<std::string> proposed;             // names offered, in order
  std::deque<std::optional<std::string>> picks;  // answers; cancel when empty
};

struct ShellCall {
  std::string verb;    // "open" or "print"
  std::string target;  // for "print", the job's title
  bool operator==(const ShellCall&) const = default;
};

// Records the requests and tells their outcomes from results, in order
// (success when empty): within the call, or, with deferred set, only at
// finish(), as a program that is still running would.
class FakeShell : public Shell {
 public:
  void open(const std::string& target, ShellDone done) override;
  void print(std::string pdf, const std::string& title, ShellDone done) override;
  // Tells every outcome held back, in the order of the requests.
  void finish();

  std::vector<ShellCall> calls;
  std::vector<std::string> printed;  // the documents, in order
  std::deque<ShellResult> results;
  bool deferred = false;

 private:
  void answer(ShellDone done);
  std::vector<std::pair<ShellDone, ShellResult>> pending_;
};

// Pressed when a test says so; each query consumes one press.
class FakeCtrlKey : public CtrlKey {
 public:
  bool pressedSinceLastQuery() override;
  void press() { pressed_ = true; }
  int queries = 0;
  // Called on each query before it is answered.
  std::function<void(int query)> onQuery;

 private:
  bool pressed_ = false;
};

class FakeClock : public Clock {
 public:
  LocalDateTime now() const override { return date; }
  std::int64_t milliseconds() const override { return ms; }
  LocalDateTime date{1998, 6, 8, 12, 0, 0};
  // Read by a download's worker thread too.
  std::atomic<std::int64_t> ms{0};
};

// Records every notification; answers with failure (ok by default).
class FakeNotifier : public Notifier {
 public:
  Status notify(const Notification& notification) override {
    sent.push_back(notification);
    return failure;
  }
  std::vector<Notification> sent;
  Status failure;
};

// One of each, wired into Services.
struct FakeServices {
  FakeShell shell;
  FakeMessageBoxes messages;
  FakeFileDialogs fileDialogs;
  FakeCtrlKey ctrlKey;
  FakeClock clock;
  FaultyFileSystem files;
  FakeNotifier notifier;
  Services services{shell, messages, fileDialogs, ctrlKey, clock, files, notifier};
};

}  // namespace pw::test
