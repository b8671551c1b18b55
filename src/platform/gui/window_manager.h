// Whether the desktop the program shows on has something that minimizes a
// window and gives it back: a window manager under X11, the compositor
// under Wayland. Without one (a bare X server, the offscreen platform) a
// window asked to minimize stays on the screen, while Qt would mark it
// minimized all the same. User-interface thread only, once the
// QGuiApplication exists; asks the desktop each time, so a window manager
// started or stopped meanwhile counts.
#pragma once

namespace pw {

bool DesktopMinimizesWindows();

}  // namespace pw
