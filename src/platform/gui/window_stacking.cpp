/*
 * Makes window transient for owner; if owner has no native window yet, nothing is set.
 */
#include "platform/gui/window_stacking.h"

#include <QWidget>
#include <QWindow>

namespace pw {

void KeepAbove(QWidget& window, const QWidget& owner) {
  window.winId();  // makes its native window
  if (window.windowHandle() && owner.windowHandle())
    window.windowHandle()->setTransientParent(owner.windowHandle());
}

}  // namespace pw
