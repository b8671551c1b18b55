#include "main/window_caption.h"

#include <QMargins>

#include "app/gui/main_window.h"
#include "ui/caption_geometry.h"
#include "ui/gui/caption_bar.h"
#include "ui/gui/caption_frame.h"

namespace pw {

void GiveOwnCaption(CBrantorDlg& window) {
  auto* frame = new CaptionFrame(&window);
  const FrameMargins m = frame->clientMargins();
  window.setClientMargins(QMargins(m.left, m.top, m.right, m.bottom));
  CaptionBar* bar = frame->bar();
  // As the close box: the lists are saved, and a running download's guard
  // may keep the window open.
  QObject::connect(bar, &CaptionBar::closeRequested, &window,
                   [&window] { window.OnSysCommand(kSysClose); });
  QObject::connect(bar, &CaptionBar::minimizeRequested, &window,
                   [&window] { window.OnSysCommand(kSysMinimize); });
  QObject::connect(bar, &CaptionBar::windowMenuRequested, &window,
                   [&window](const QPoint& at) { window.showSystemMenu(at); });
  window.setSystemMove([bar] { bar->beginMove(); });
}

}  // namespace pw
