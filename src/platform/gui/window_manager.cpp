#include "platform/gui/window_manager.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace pw {

namespace {

// xcb hands out its replies to be freed by the caller.
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XcbReply<Reply> Take(Reply* reply) {
  return XcbReply<Reply>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* c, const std::string& name) {
  auto reply = Take(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window a WINDOW property of window names; none when it has none.
xcb_window_t WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  auto reply = Take(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
  xcb_window_t value = XCB_WINDOW_NONE;
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4)
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
  return value;
}

// A window manager of the screen owns the WM_S<n> selection (ICCCM), or
// names a window of its own that names itself back (EWMH; a property left
// by a manager that has gone names a window that is no more).
bool ManagedScreen(xcb_connection_t* c, int number, xcb_window_t root) {
  const xcb_atom_t selection = Atom(c, "WM_S" + std::to_string(number));
  if (selection != XCB_ATOM_NONE) {
    auto owner =
        Take(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    if (owner && owner->owner != XCB_WINDOW_NONE) return true;
  }
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  if (check == XCB_ATOM_NONE) return false;
  const xcb_window_t child = WindowProperty(c, root, check);
  return child != XCB_WINDOW_NONE && WindowProperty(c, child, check) == child;
}

bool X11WindowManagerRuns() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c || xcb_connection_has_error(c)) return false;
  int number = 0;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it), ++number)
    if (ManagedScreen(c, number, it.data->root)) return true;
  return false;
}

}  // namespace

bool DesktopMinimizesWindows() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb")) return X11WindowManagerRuns();
  // Platforms that draw straight into memory or onto a bare screen.
  static const QStringList bare = {QStringLiteral("offscreen"),   QStringLiteral("minimal"),
                                   QStringLiteral("minimalegl"),  QStringLiteral("vnc"),
                                   QStringLiteral("linuxfb"),     QStringLiteral("eglfs"),
                                   QStringLiteral("vkkhrdisplay")};
  return !bare.contains(platform);
}

}  // namespace pw
