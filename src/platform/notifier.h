// The desktop's notifications: a short message the desktop shows beside
// the user's work, without waiting for an answer. DbusNotifier
// (platform/dbus_notifier.h) is the real one; the tests have a double that
// records what it was given (tests/support/fake_services.h).
#pragma once

#include <string>

#include "platform/status.h"

namespace pw {

struct Notification {
  std::string summary;  // one line; Windows-1252, like every text of the program
  std::string body;     // lines separated by '\n'; Windows-1252
};

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Hands the notification to the desktop. The status says why it could
  // not be (no session bus, no notification service, ...); a caller says
  // so and goes on, since the notification only repeats what it printed or
  // showed. May block for a few seconds; one thread at a time.
  virtual Status notify(const Notification& notification) = 0;
};

}  // namespace pw
