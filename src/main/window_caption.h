// The main window's own caption and frame in place of the desktop's: only
// the main window has them, the other dialogs keep the desktop's title bar.
// User-interface thread only.
#pragma once

namespace pw {

class CBrantorDlg;

// Takes the desktop's decoration off window, paints the frame and caption
// around its client area and ties the caption's buttons to the window:
// close (and a double click on the icon) is Exit, minimize is the window
// menu's Minimize, a right click or a click on the icon opens the window
// menu, and the menu's Move moves the window with the caption.
// REQUIRES: window not yet shown. The caption belongs to the window.
void GiveOwnCaption(CBrantorDlg& window);

}  // namespace pw
