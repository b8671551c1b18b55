// Stacking of the windows the program opens without a parent widget.
#pragma once

class QWidget;

namespace pw {

// Keeps window, which has no parent widget, above owner on the desktop.
// Without it Qt leaves the stacking of such a window to the desktop, which
// may open it behind owner.
void KeepAbove(QWidget& window, const QWidget& owner);

}  // namespace pw
