// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications) on the user's session bus. libdbus-1 is
// loaded with dlopen at the first notification, not when the program
// starts: most runs send none, and linked it would cost every start of
// every command. Each notification opens a private connection of its own
// and closes it, so nothing of the bus stays with the process.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/notifier.h"

namespace pw {

// Where the session bus is: DBUS_SESSION_BUS_ADDRESS, else the socket
// "bus" in XDG_RUNTIME_DIR when it is there (where a systemd user session
// puts it); empty for none. Never X11 autolaunch: a command from cron must
// not start a bus of its own.
using EnvironmentLookup = std::function<const char*(const char*)>;
std::string SessionBusAddress(const EnvironmentLookup& env);

// text with '&', '<' and '>' written as entities, for a service that reads
// the body as markup ("body-markup" among its capabilities).
std::string NotificationMarkupText(std::string_view text);

class DbusNotifier : public Notifier {
 public:
  // env is asked for the bus address at every notification.
  explicit DbusNotifier(EnvironmentLookup env);

  // Sent as "Pellwick" with the program's icon, shown for the service's
  // own time. Waits at most kReplyTimeoutMs for each answer.
  Status notify(const Notification& notification) override;

  static constexpr int kReplyTimeoutMs = 5000;

 private:
  EnvironmentLookup env_;
};

}  // namespace pw
