/*
 * Turns a notification into blocking method calls on the session bus. A call to notify finds the
 * bus address, gets the table of library functions that is filled once per process, opens and
 * registers a connection, asks the service whether it reads markup, and then sends the text in the
 * form that answer calls for. Any step that fails ends the call with a Status saying why. Every
 * wrapper here holds a reference or pointer to the one function table, which lives in a static and
 * so outlasts them.
 */
#include "platform/dbus_notifier.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/cp1252_text.h"
#include "platform/shared_library.h"

namespace pw {

namespace {

// The library's ABI since 2006, the one the program is built against.
constexpr char kDbusLibraryName[] = "libdbus-1.so.3";

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kServiceUnknown[] = "org.freedesktop.DBus.Error.ServiceUnknown";

// Each pointer takes its signature from the library's header through decltype, which does not
// evaluate its operand, so naming the functions here creates no link dependency on them. A new
// entry also needs its line in BindDbus, or it stays null.
struct DbusLibrary {
  decltype(&::dbus_error_init) errorInit;
  decltype(&::dbus_error_free) errorFree;
  decltype(&::dbus_error_is_set) errorIsSet;
  decltype(&::dbus_connection_set_change_sigpipe) setChangeSigpipe;
  decltype(&::dbus_connection_open_private) openPrivate;
  decltype(&::dbus_bus_register) busRegister;
  decltype(&::dbus_connection_close) close;
  decltype(&::dbus_connection_unref) connectionUnref;
  decltype(&::dbus_connection_send_with_reply_and_block) sendWithReplyAndBlock;
  decltype(&::dbus_message_new_method_call) newMethodCall;
  decltype(&::dbus_message_unref) messageUnref;
  decltype(&::dbus_message_iter_init_append) iterInitAppend;
  decltype(&::dbus_message_iter_append_basic) iterAppendBasic;
  decltype(&::dbus_message_iter_open_container) iterOpenContainer;
  decltype(&::dbus_message_iter_close_container) iterCloseContainer;
  decltype(&::dbus_message_iter_init) iterInit;
  decltype(&::dbus_message_iter_get_arg_type) iterGetArgType;
  decltype(&::dbus_message_iter_recurse) iterRecurse;
  decltype(&::dbus_message_iter_get_basic) iterGetBasic;
  decltype(&::dbus_message_iter_next) iterNext;
};

struct LoadedDbus {
  std::string error;  // empty when the library is usable
  DbusLibrary dbus{};
};

// Fills d and returns an empty string when every symbol was found; Load takes any other result as
// the text for its error.
std::string BindDbus(const SharedLibrary& library, DbusLibrary& d) {
  SharedLibrary::Binder bind(library);
  bind("dbus_error_init", d.errorInit);
  bind("dbus_error_free", d.errorFree);
  bind("dbus_error_is_set", d.errorIsSet);
  bind("dbus_connection_set_change_sigpipe", d.setChangeSigpipe);
  bind("dbus_connection_open_private", d.openPrivate);
  bind("dbus_bus_register", d.busRegister);
  bind("dbus_connection_close", d.close);
  bind("dbus_connection_unref", d.connectionUnref);
  bind("dbus_connection_send_with_reply_and_block", d.sendWithReplyAndBlock);
  bind("dbus_message_new_method_call", d.newMethodCall);
  bind("dbus_message_unref", d.messageUnref);
  bind("dbus_message_iter_init_append", d.iterInitAppend);
  bind("dbus_message_iter_append_basic", d.iterAppendBasic);
  bind("dbus_message_iter_open_container", d.iterOpenContainer);
  bind("dbus_message_iter_close_container", d.iterCloseContainer);
  bind("dbus_message_iter_init", d.iterInit);
  bind("dbus_message_iter_get_arg_type", d.iterGetArgType);
  bind("dbus_message_iter_recurse", d.iterRecurse);
  bind("dbus_message_iter_get_basic", d.iterGetBasic);
  bind("dbus_message_iter_next", d.iterNext);
  return bind.missing();
}

LoadedDbus Load() {
  LoadedDbus loaded;
  // Never closed: the library keeps process-wide state once used.
  const SharedLibrary library(kDbusLibraryName);
  // On this path the table stays all null, so callers must look at error before they call anything
  // through dbus.
  if (!library.opened()) {
    loaded.error = std::string("the D-Bus library ") + kDbusLibraryName +
                   " cannot be loaded: " + library.openError();
    return loaded;
  }
  if (std::string missing = BindDbus(library, loaded.dbus); !missing.empty())
    loaded.error = std::string("the D-Bus library ") + kDbusLibraryName + " has no " + missing;
  return loaded;
}

// Thread-safe: the first call loads.
const LoadedDbus& Dbus() {
  // A failed load is kept as well: later notifications get the same error without another attempt
  // until the process restarts.
  static const LoadedDbus loaded = Load();
  return loaded;
}

// A DBusError that frees itself.
class Error {
 public:
  explicit Error(const DbusLibrary& d) : d_(d) { d_.errorInit(&error_); }
  ~Error() { d_.errorFree(&error_); }
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  DBusError* get() { return &error_; }
  bool set() const { return d_.errorIsSet(&error_) != 0; }
  std::string name() const { return set() && error_.name ? error_.name : ""; }
  std::string message() const {
    return set() && error_.message ? error_.message : "no reason given";
  }

 private:
  const DbusLibrary& d_;
  DBusError error_;
};

// Holds a pointer rather than a reference so that a Message can be assigned to, as
// Connection::call does with its reply. A null message never reaches the deleter, since unique_ptr
// skips it.
struct MessageUnref {
  const DbusLibrary* d;
  void operator()(DBusMessage* m) const { d->messageUnref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// A private connection, closed and released at the end of its scope.
class Connection {
 public:
  explicit Connection(const DbusLibrary& d) : d_(d) {}
  ~Connection() {
    if (!connection_) return;
    // libdbus requires a private connection to be closed before its last reference is dropped.
    d_.close(connection_);
    d_.connectionUnref(connection_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Status open(const std::string& address) {
    // The library may ignore SIGPIPE for the whole process when it opens
    // a connection; a command's output relies on it, and the library's own
    // sends never raise it.
    d_.setChangeSigpipe(0);
    Error error(d_);
    connection_ = d_.openPrivate(address.c_str(), error.get());
    // Registering says hello to the bus, which must come before any other message. If it fails,
    // connection_ stays set and the destructor closes it.
    if (connection_ && d_.busRegister(connection_, error.get())) return Status::Ok();
    return Status::Error("the session bus at " + address +
                         " cannot be reached: " + error.message());
  }

  // The answer to call; what went wrong when there is none.
  Status call(DBusMessage* call, Message& reply) {
    Error error(d_);
    // Blocks until the answer, an error or the timeout. The library turns an error reply into a
    // null result with error filled in, so a reply that is not null is a real method return.
    // Requires that open succeeded.
    reply = Message(
        d_.sendWithReplyAndBlock(connection_, call, DbusNotifier::kReplyTimeoutMs, error.get()),
        MessageUnref{&d_});
    if (reply) return Status::Ok();
    // The bus itself answers with this name when nobody owns the service's name, so it gets a
    // clearer message than a service that failed or timed out.
    if (error.name() == kServiceUnknown)
      return Status::Error("no notification service runs on the session bus");
    return Status::Error("the notification service did not answer: " + error.message());
  }

 private:
  const DbusLibrary& d_;
  DBusConnection* connection_ = nullptr;
};

// The service uses one string as both its bus name and its interface, hence kService twice. The
// result is null when memory runs out, which both callers check.
Message NewCall(const DbusLibrary& d, const char* method) {
  return Message(d.newMethodCall(kService, kPath, kService, method), MessageUnref{&d});
}

// True when the service reads the body as markup.
Status ReadsMarkup(const DbusLibrary& d, Connection& connection, bool& markup) {
  Message call = NewCall(d, "GetCapabilities");
  Message reply(nullptr, MessageUnref{&d});
  if (!call) return Status::Error("out of memory");
  if (Status s = connection.call(call.get(), reply); !s.ok()) return s;
  DBusMessageIter it, item;
  markup = false;
  // An answer without an array counts as "no markup" and not as a failure, so the notification is
  // still sent, with its body as plain text.
  if (!d.iterInit(reply.get(), &it) || d.iterGetArgType(&it) != DBUS_TYPE_ARRAY)
    return Status::Ok();
  // Past the last element the type reads as DBUS_TYPE_INVALID, which ends the loop; an empty array
  // ends it at once.
  for (d.iterRecurse(&it, &item); d.iterGetArgType(&item) == DBUS_TYPE_STRING; d.iterNext(&item)) {
    const char* capability = nullptr;
    // The string stays owned by reply and must not be freed here.
    d.iterGetBasic(&item, &capability);
    if (capability && std::string_view(capability) == "body-markup") markup = true;
  }
  return Status::Ok();
}

// The bus takes only UTF-8 without NUL bytes.
std::string BusText(std::string_view cp1252) {
  std::string text = Cp1252ToUtf8(cp1252);
  // A NUL left in would also cut the text short where AppendNotify passes it on as a C string.
  std::erase(text, '\0');
  return text;
}

// The arguments of Notify: app_name, replaces_id, app_icon, summary, body,
// actions, hints, expire_timeout.
bool AppendNotify(const DbusLibrary& d, DBusMessage* call, const std::string& summary,
                  const std::string& body) {
  const char* app = "Pellwick";
  const char* icon = "pellwick";
  const char* summaryText = summary.c_str();
  const char* bodyText = body.c_str();
  const char* entryKey = "desktop-entry";
  const char* entry = "pellwick";
  // Zero asks for a new notification instead of replacing one already shown.
  const std::uint32_t replaces = 0;
  const std::int32_t expire = -1;  // the service's own time
  DBusMessageIter args, actions, hints, hint, value;
  d.iterInitAppend(call, &args);
  // The order of the appends makes up the signature the service expects, "susssasa{sv}i". Values
  // are passed by address, for strings the address of the char pointer, which is why each has a
  // variable. After the first failure nothing more is appended, and the caller drops the
  // half-built message.
  bool ok = d.iterAppendBasic(&args, DBUS_TYPE_STRING, &app) &&
            d.iterAppendBasic(&args, DBUS_TYPE_UINT32, &replaces) &&
            d.iterAppendBasic(&args, DBUS_TYPE_STRING, &icon) &&
            d.iterAppendBasic(&args, DBUS_TYPE_STRING, &summaryText) &&
            d.iterAppendBasic(&args, DBUS_TYPE_STRING, &bodyText);
  // No actions are offered, but the argument must still be there, so an empty array is opened and
  // closed.
  ok = ok && d.iterOpenContainer(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
       d.iterCloseContainer(&args, &actions);
  // The one hint nests as array, dictionary entry, variant; each container must be closed before
  // its parent is used again, so they close from the inside out.
  ok = ok && d.iterOpenContainer(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
       d.iterOpenContainer(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &hint) &&
       d.iterAppendBasic(&hint, DBUS_TYPE_STRING, &entryKey) &&
       d.iterOpenContainer(&hint, DBUS_TYPE_VARIANT, "s", &value) &&
       d.iterAppendBasic(&value, DBUS_TYPE_STRING, &entry) && d.iterCloseContainer(&hint, &value) &&
       d.iterCloseContainer(&hints, &hint) && d.iterCloseContainer(&args, &hints);
  return ok && d.iterAppendBasic(&args, DBUS_TYPE_INT32, &expire);
}

bool IsSocket(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

std::string SessionBusAddress(const EnvironmentLookup& env) {
  const char* address = env ? env("DBUS_SESSION_BUS_ADDRESS") : nullptr;
  // A value that is set is already a complete address and is passed on without escaping or
  // checking.
  if (address && *address) return address;
  const char* runtime = env ? env("XDG_RUNTIME_DIR") : nullptr;
  // A relative path is refused, as is an unset or empty variable.
  if (!runtime || *runtime != '/') return std::string();
  const std::string socket = std::string(runtime) + "/bus";
  if (!IsSocket(socket)) return std::string();
  // An address escapes every byte that is not plain.
  std::string escaped = "unix:path=";
  static constexpr char kHex[] = "0123456789abcdef";
  // "/run/user/1000/bus" passes unchanged, while the space in "/tmp/a b/bus" becomes "%20".
  for (char c : socket) {
    // Where char is signed, a byte such as 0xC3 would be negative and index outside kHex; as
    // unsigned it gives "%c3".
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                       c == '/' || c == '-' || c == '_' || c == '.';
    if (plain) {
      escaped += c;
    } else {
      escaped += '%';
      escaped += kHex[u >> 4];
      escaped += kHex[u & 15];
    }
  }
  return escaped;
}

std::string NotificationMarkupText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Each input character is looked at once, so the '&' of an entity just written is not escaped
  // again: "a<b" gives "a&lt;b", and a literal "&lt;" gives "&amp;lt;".
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

DbusNotifier::DbusNotifier(EnvironmentLookup env) : env_(std::move(env)) {}

Status DbusNotifier::notify(const Notification& notification) {
  const std::string address = SessionBusAddress(env_);
  // Checked before Dbus(), so a process without a session bus does not load the library at all.
  if (address.empty())
    return Status::Error(
        "there is no session bus (DBUS_SESSION_BUS_ADDRESS is not set, and XDG_RUNTIME_DIR "
        "holds none)");
  const LoadedDbus& loaded = Dbus();
  if (!loaded.error.empty()) return Status::Error(loaded.error);
  const DbusLibrary& d = loaded.dbus;
  // Declared before the messages, so they are released first and the connection closes last.
  Connection connection(d);
  if (Status s = connection.open(address); !s.ok()) return s;
  bool markup = false;
  if (Status s = ReadsMarkup(d, connection, markup); !s.ok()) return s;
  // Converted before the markup step, which then adds only ASCII and keeps the text valid UTF-8.
  // The summary is never escaped, whatever the service supports.
  const std::string body = BusText(notification.body);
  Message call = NewCall(d, "Notify");
  if (!call || !AppendNotify(d, call.get(), BusText(notification.summary),
                             markup ? NotificationMarkupText(body) : body))
    return Status::Error("out of memory");
  Message reply(nullptr, MessageUnref{&d});
  // Only the arrival of an answer matters; its content is not read.
  return connection.call(call.get(), reply);
}

}  // namespace pw
