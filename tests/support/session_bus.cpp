#include "support/session_bus.h"

#include <stdexcept>

namespace pw::test {

namespace {

constexpr char kName[] = "org.freedesktop.Notifications";

// The message is null when a call was refused without raising an error, as when the bus name is
// already taken.
std::string ErrorText(const DBusError& error) {
  return error.message ? error.message : "no reason given";
}

// Moves past the argument even when it is not a string, so that a wrongly typed one gives "" and
// the arguments after it are still read from their own places.
std::string ReadString(DBusMessageIter& it) {
  const char* text = nullptr;
  if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING)
    dbus_message_iter_get_basic(&it, &text);
  dbus_message_iter_next(&it);
  return text ? text : "";
}

// The hints' "desktop-entry", when given as a string.
std::string DesktopEntry(DBusMessageIter& hints) {
  // Stays empty when the key is absent; if the key comes twice, the later one wins.
  std::string entry;
  DBusMessageIter item;
  for (dbus_message_iter_recurse(&hints, &item);
       dbus_message_iter_get_arg_type(&item) == DBUS_TYPE_DICT_ENTRY;
       dbus_message_iter_next(&item)) {
    DBusMessageIter pair, value;
    dbus_message_iter_recurse(&item, &pair);
    // Reading the key moves pair on to the value, which the next check looks at.
    const std::string key = ReadString(pair);
    if (dbus_message_iter_get_arg_type(&pair) != DBUS_TYPE_VARIANT) continue;
    dbus_message_iter_recurse(&pair, &value);
    if (key == "desktop-entry") entry = ReadString(value);
  }
  return entry;
}

// Arguments are read strictly by position. One of an unexpected type leaves its number or list as
// ReceivedNotification starts it, and the iterator still steps over it.
ReceivedNotification ReadNotify(DBusMessage* message) {
  ReceivedNotification n;
  DBusMessageIter it, list;
  if (!dbus_message_iter_init(message, &it)) return n;
  n.appName = ReadString(it);
  if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_UINT32)
    dbus_message_iter_get_basic(&it, &n.replacesId);
  dbus_message_iter_next(&it);
  n.appIcon = ReadString(it);
  n.summary = ReadString(it);
  n.body = ReadString(it);
  if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
    // The loop has no step of its own because ReadString advances the iterator; past the last
    // string the type no longer matches and the loop ends.
    for (dbus_message_iter_recurse(&it, &list);
         dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING;)
      n.actions.push_back(ReadString(list));
  }
  dbus_message_iter_next(&it);
  if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) n.desktopEntry = DesktopEntry(it);
  dbus_message_iter_next(&it);
  if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_INT32)
    dbus_message_iter_get_basic(&it, &n.expireTimeout);
  return n;
}

}  // namespace

TestSessionBus::TestSessionBus() {
  // Its service folders are looked for under these, which stay empty.
  std::vector<std::string> env =
      PlainEnvironment({"XDG_DATA_HOME=" + dataDir_.path(), "XDG_DATA_DIRS=" + dataDir_.path(),
                        "XDG_RUNTIME_DIR=" + dataDir_.path(), "HOME=" + dataDir_.path()});
  // With --nofork the daemon stays the direct child instead of detaching, and --print-address=1
  // sends its address to standard output, where it is read below.
  daemon_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork",
                               "--address=unix:path=" + dir_.file("bus"), "--print-address=1"},
      env);
  // The address is complete only once its line feed has come, so each round asks for one byte more
  // than is already held.
  while (daemon_->out().find('\n') == std::string::npos)
    if (!daemon_->readOutput(daemon_->out().size() + 1))
      throw std::runtime_error("dbus-daemon --session did not start");
  address_ = daemon_->out().substr(0, daemon_->out().find('\n'));
}

NotificationListener::NotificationListener(const std::string& busAddress,
                                           std::vector<std::string> capabilities)
    : capabilities_(std::move(capabilities)) {
  DBusError error;
  dbus_error_init(&error);
  // A private connection is shared with no other libdbus user in the process, which is what allows
  // the destructor to close it.
  connection_ = dbus_connection_open_private(busAddress.c_str(), &error);
  if (!connection_ || !dbus_bus_register(connection_, &error)) {
    const std::string why = ErrorText(error);
    dbus_error_free(&error);
    throw std::runtime_error("cannot reach the test's bus: " + why);
  }
  // Without DO_NOT_QUEUE a second claimant would wait in line for the name; with it the request
  // comes back at once with another result, and the constructor throws.
  const int owned = dbus_bus_request_name(connection_, kName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
  if (owned != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    const std::string why = ErrorText(error);
    dbus_error_free(&error);
    throw std::runtime_error(std::string("cannot own ") + kName + ": " + why);
  }
  // Started last, when the name is owned: calls that arrive before the thread runs wait on the
  // connection until it reads them.
  thread_ = std::thread([this] { run(); });
}

NotificationListener::~NotificationListener() {
  // The thread sees the flag after its current wait of at most 20 ms and any messages still
  // queued. It must be joined before the connection it uses is closed.
  stop_ = true;
  thread_.join();
  dbus_connection_close(connection_);
  dbus_connection_unref(connection_);
}

void NotificationListener::run() {
  while (!stop_) {
    dbus_connection_read_write(connection_, 20);
    // One read can bring in several messages, so the queue is emptied before waiting again; each
    // popped message is ours to release.
    while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
      handle(message);
      dbus_message_unref(message);
    }
  }
}

void NotificationListener::handle(DBusMessage* message) {
  DBusMessage* reply = nullptr;
  if (dbus_message_is_method_call(message, kName, "GetCapabilities")) {
    reply = dbus_message_new_method_return(message);
    DBusMessageIter it, list;
    dbus_message_iter_init_append(reply, &it);
    // The element type is given up front, so an empty capability list still makes a valid reply.
    dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &list);
    for (const std::string& c : capabilities_) {
      const char* text = c.c_str();
      dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &text);
    }
    dbus_message_iter_close_container(&it, &list);
  } else if (dbus_message_is_method_call(message, kName, "Notify")) {
    ReceivedNotification n = ReadNotify(message);
    reply = dbus_message_new_method_return(message);
    // Each Notify gets a fresh id, even one that asks to replace an earlier notification;
    // replacesId is only recorded.
    const std::uint32_t id = nextId_++;
    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    // The lock ends with this branch, before the reply is sent, so a test may see the notification
    // before its sender has the answer.
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(n));
    arrived_.notify_all();
  } else if (dbus_message_is_method_call(message, kName, "GetServerInformation")) {
    reply = dbus_message_new_method_return(message);
    const char* fields[] = {"pellwick-test", "Pellwick", "1.0", "1.2"};
    dbus_message_append_args(reply, DBUS_TYPE_STRING, &fields[0], DBUS_TYPE_STRING, &fields[1],
                             DBUS_TYPE_STRING, &fields[2], DBUS_TYPE_STRING, &fields[3],
                             DBUS_TYPE_INVALID);
  } else if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
    // Every other call is answered at once, so that no caller waits.
    reply = dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "not served here");
  }
  // Signals and replies from the bus itself end here, since only method calls are answered.
  if (!reply) return;
  dbus_connection_send(connection_, reply, nullptr);
  dbus_connection_flush(connection_);
  dbus_message_unref(reply);
}

// Counts everything since the listener was made, not since the last call: after two notifications,
// waitFor(1) returns both at once. When the limit passes it returns what there is, so the caller
// must check the size.
std::vector<ReceivedNotification> NotificationListener::waitFor(std::size_t count,
                                                                std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, limit, [&] { return received_.size() >= count; });
  return received_;
}

std::vector<ReceivedNotification> NotificationListener::received() {
  std::lock_guard lock(mutex_);
  return received_;
}

}  // namespace pw::test
