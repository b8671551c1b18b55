// A session bus of the test's own (dbus-daemon --session on a socket in a
// temporary folder, ended with the object), and a notification service of
// the test's own on it: it owns org.freedesktop.Notifications, as a
// desktop's notification daemon does, and records every Notify call.
// Service files are looked for only in empty folders, so no real service
// is ever started on the bus.
#pragma once

#include <dbus/dbus.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace pw::test {

class TestSessionBus {
 public:
  // Throws std::runtime_error when dbus-daemon cannot be started.
  TestSessionBus();
  // "unix:path=<folder>/bus,guid=..."
  const std::string& address() const { return address_; }
  // The folder that holds the socket "bus", as XDG_RUNTIME_DIR would.
  const std::string& runtimeDir() const { return dir_.path(); }
  // "DBUS_SESSION_BUS_ADDRESS=<address>", for a child's environment.
  std::string environmentEntry() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_; }

 private:
  ScopedTempDir dir_;
  ScopedTempDir dataDir_;  // no service files
  std::unique_ptr<ChildProcess> daemon_;
  std::string address_;
};

struct ReceivedNotification {
  std::string appName;
  std::uint32_t replacesId = 0;
  std::string appIcon;
  std::string summary;
  std::string body;  // as sent: UTF-8
  std::vector<std::string> actions;
  std::string desktopEntry;  // the hint of that name
  std::int32_t expireTimeout = 0;
};

class NotificationListener {
 public:
  // Owns the name before it returns; answers GetCapabilities with
  // capabilities. Throws std::runtime_error when it cannot.
  explicit NotificationListener(const std::string& busAddress,
                                std::vector<std::string> capabilities = {"body"});
  ~NotificationListener();
  NotificationListener(const NotificationListener&) = delete;
  NotificationListener& operator=(const NotificationListener&) = delete;

  // What arrived once count have, or when limit has passed.
  std::vector<ReceivedNotification> waitFor(
      std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
  std::vector<ReceivedNotification> received();

 private:
  void run();
  void handle(DBusMessage* message);

  DBusConnection* connection_ = nullptr;
  std::vector<std::string> capabilities_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<ReceivedNotification> received_;
  std::uint32_t nextId_ = 1;
  std::thread thread_;
};

}  // namespace pw::test
