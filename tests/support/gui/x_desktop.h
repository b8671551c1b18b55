// A real X desktop of the test's own: an Xvfb server on a display number it
// picks itself, with openbox as its window manager or with none, and the
// programs the test starts on it, driven through xdotool as a user drives
// them. The pixels and the window places are read from the server itself.
// The desktop stops its window manager and then its server when it goes.
// Test thread only.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

struct xcb_connection_t;

namespace pw::test {

enum class WindowManager { kNone, kOpenbox };

// What the desktop needs and the machine lacks ("Xvfb, xdotool"); empty
// when everything is installed.
std::string MissingDesktopTools(WindowManager manager);

class XDesktop {
 public:
  // Throws when the server or the window manager does not come up.
  explicit XDesktop(WindowManager manager);
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  const std::string& display() const { return display_; }

  // The environment of a program on this desktop: PlainEnvironment with
  // DISPLAY, Qt's X11 platform, and a home and runtime folder of its own
  // (homeDir), then extra.
  std::vector<std::string> environment(const std::string& homeDir,
                                       const std::vector<std::string>& extra = {}) const;

  // Runs one xdotool command line to its end; its standard output.
  std::string xdotool(const std::vector<std::string>& args) const;

  // The first viewable window whose title is title exactly, waited for;
  // 0 when none shows within 20 s.
  unsigned long waitForWindow(const std::string& title) const;
  bool viewable(unsigned long window) const;
  // The window's place on the screen, its own outer edge (not a frame the
  // window manager may put around it).
  QRect windowGeometry(unsigned long window) const;
  // The WM_STATE the window manager gave the window: 1 normal, 3 iconic,
  // 0 none.
  int wmState(unsigned long window) const;
  // The screen's pixels in rect.
  QImage grab(const QRect& rect) const;

 private:
  WindowManager manager_;
  // The window manager's and xdotool's home, apart from the programs'.
  ScopedTempDir homeDir_;
  std::string display_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> managerProcess_;
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
};

// Calls check every 50 ms until it holds, for at most timeoutMs; whether it
// held.
bool WaitUntil(const std::function<bool()>& check, int timeoutMs = 10000);

}  // namespace pw::test
