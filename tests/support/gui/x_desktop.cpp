/*
 * Starts a private X server, optionally with a window manager, and lets tests find windows, read
 * their state and grab pixels. The constructor works in a fixed order: the server reports its
 * display number, the xcb connection is opened to that display, and only then is the window
 * manager started with an environment that names it. Searches go through the xdotool program,
 * while geometry, state and pixels are asked over the connection. What appears at its own pace is
 * awaited by polling with WaitUntil.
 */
#include "support/gui/x_desktop.h"

#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace pw::test {

namespace {

// Searched in this order; the first executable found wins.
constexpr const char* kSearchPath[] = {"/usr/local/bin", "/usr/bin", "/bin"};

// The program's full path in the plain environment's PATH; empty if none.
std::string FindProgram(const std::string& name) {
  for (const char* dir : kSearchPath) {
    const std::string path = std::string(dir) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

std::string Required(const std::string& name) {
  std::string path = FindProgram(name);
  if (path.empty()) throw std::runtime_error(name + " is not installed");
  return path;
}

// The 0 passed as only_if_exists has the server create an atom that nobody has used yet. The
// constructor relies on this: it fetches the atom once, perhaps before openbox has set the
// property, and polls with it.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  // xcb replies are allocated with malloc and belong to the caller; free() accepts the null of a
  // failed request.
  std::free(reply);
  return atom;
}

// The first 32-bit value of a window's property; 0 when it has none.
uint32_t Property32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
  uint32_t value = 0;
  // A property that is not set comes back with format 0 and no bytes, so value stays 0. The
  // request asks for one 32-bit unit, hence the 4 bytes.
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
    std::memcpy(&value, xcb_get_property_value(reply), 4);
  std::free(reply);
  return value;
}

// Reads the server's standard output up to its first line, the display
// number that -displayfd reports once the server takes connections.
std::string ReadDisplayNumber(ChildProcess& server) {
  // Waits for the newline, because part of a number would name another display: "12" could arrive
  // as "1" first. Each round asks for one byte more than is already held.
  while (server.out().find('\n') == std::string::npos) {
    if (!server.readOutput(server.out().size() + 1)) throw std::runtime_error("Xvfb did not start");
  }
  return server.out().substr(0, server.out().find('\n'));
}

}  // namespace

// Looks tools up through FindProgram as Required() does, so what is reported missing here is what
// would make the desktop throw.
std::string MissingDesktopTools(WindowManager manager) {
  std::string missing;
  std::vector<std::string> tools = {"Xvfb", "xdotool"};
  if (manager == WindowManager::kOpenbox) tools.push_back("openbox");
  for (const std::string& tool : tools) {
    if (FindProgram(tool).empty()) missing += (missing.empty() ? "" : ", ") + tool;
  }
  return missing;
}

XDesktop::XDesktop(WindowManager manager) : manager_(manager) {
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{Required("Xvfb"), "-displayfd", "1", "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"},
      PlainEnvironment());
  display_ = ":" + ReadDisplayNumber(*server_);
  connection_ = xcb_connect(display_.c_str(), nullptr);
  // xcb_connect() does not return null on failure; the error has to be read from the connection.
  if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot reach " + display_);
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  // Without a manager, managerProcess_ stays null, which the destructor checks for.
  if (manager_ != WindowManager::kOpenbox) return;

  managerProcess_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{Required("openbox"), "--sm-disable"}, environment(homeDir_.path()));
  // Ready once it announces itself on the root window, as EWMH asks.
  const xcb_atom_t check = Atom(connection_, "_NET_SUPPORTING_WM_CHECK");
  if (!WaitUntil([&] { return Property32(connection_, root_, check) != 0; }))
    throw std::runtime_error("openbox did not start");
}

XDesktop::~XDesktop() {
  // The connection is closed while the server still runs, and the manager ends before the server
  // it depends on.
  if (connection_) xcb_disconnect(connection_);
  // Asked to end rather than killed, so that the server removes its lock
  // file and socket.
  for (std::unique_ptr<ChildProcess>* process : {&managerProcess_, &server_}) {
    if (!*process) continue;
    (*process)->sendSignal(SIGTERM);
    (*process)->finish();
  }
}

std::vector<std::string> XDesktop::environment(const std::string& homeDir,
                                               const std::vector<std::string>& extra) const {
  // Qt wants a runtime folder that only its user may enter.
  const std::string runtime = homeDir + "/.runtime";
  ::mkdir(runtime.c_str(), 0700);
  // The result of mkdir is not looked at: repeated calls with the same homeDir, as xdotool()
  // makes, find the folder already there. homeDir itself has to exist.
  std::vector<std::string> env =
      PlainEnvironment({"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb", "HOME=" + homeDir,
                        "XDG_RUNTIME_DIR=" + runtime});
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::string XDesktop::xdotool(const std::vector<std::string>& args) const {
  std::vector<std::string> command = {Required("xdotool")};
  command.insert(command.end(), args.begin(), args.end());
  const ProgramEnd end = RunProgram(command, environment(homeDir_.path()));
  // xdotool search ends with 1 when no window matches. That has to pass as empty output, or
  // waitForWindow() would throw on its first try instead of polling.
  if (end.exitCode != 0 && end.exitCode != 1)
    throw std::runtime_error("xdotool failed: " + end.err);
  return end.out;
}

unsigned long XDesktop::waitForWindow(const std::string& title) const {
  unsigned long found = 0;
  WaitUntil(
      [&] {
        const std::string out = xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
        // The search prints one window id per line and strtoul stops at the first newline, so
        // "4194311\n4194320\n" gives 4194311.
        found = out.empty() ? 0 : std::strtoul(out.c_str(), nullptr, 10);
        return found != 0;
      },
      20000);
  return found;
}

// Viewable means that the window and its ancestors are all mapped. A window that no longer exists
// yields no reply and so false.
bool XDesktop::viewable(unsigned long window) const {
  xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, static_cast<xcb_window_t>(window)),
      nullptr);
  const bool result = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  return result;
}

QRect XDesktop::windowGeometry(unsigned long window) const {
  const auto id = static_cast<xcb_window_t>(window);
  xcb_get_geometry_reply_t* size =
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id), nullptr);
  // A window's own geometry is relative to its parent, which may be a manager's frame, so its
  // origin is translated to the root. A window at (5, 22) inside a frame at (100, 100) is placed
  // at (105, 122).
  xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, id, root_, 0, 0), nullptr);
  QRect result;
  if (size && place) result = QRect(place->dst_x, place->dst_y, size->width, size->height);
  std::free(size);
  std::free(place);
  return result;
}

// The state is the first value of the property, which is the one Property32() reads.
int XDesktop::wmState(unsigned long window) const {
  return static_cast<int>(
      Property32(connection_, static_cast<xcb_window_t>(window), Atom(connection_, "WM_STATE")));
}

// rect has to lie within the screen; otherwise the server refuses the request and the result is a
// null image. The length check in the body keeps QImage from reading past the reply: 10 by 10
// pixels need exactly 400 bytes.
QImage XDesktop::grab(const QRect& rect) const {
  xcb_get_image_reply_t* reply = xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(rect.x()),
                    static_cast<int16_t>(rect.y()), static_cast<uint16_t>(rect.width()),
                    static_cast<uint16_t>(rect.height()), ~0u),
      nullptr);
  QImage image;
  // The 24-bit screen of the server holds each pixel in 32 bits, blue first.
  if (reply && xcb_get_image_data_length(reply) == rect.width() * rect.height() * 4) {
    // This QImage only refers to the reply's buffer, so copy() is needed before the reply is
    // freed.
    image = QImage(xcb_get_image_data(reply), rect.width(), rect.height(), rect.width() * 4,
                   QImage::Format_RGB32)
                .copy();
  }
  std::free(reply);
  return image;
}

// Checks before looking at the time, so check runs at least once even with a timeout of 0. A slow
// check can overrun the limit, since time is compared only between calls.
bool WaitUntil(const std::function<bool()>& check, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!check()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace pw::test
