#include "ui/gui/caption_frame.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

#include "ui/caption_geometry.h"
#include "ui/gui/caption_bar.h"
#include "ui/gui/classic_drawing.h"

namespace pw {

CaptionFrame::CaptionFrame(QWidget* window) : QObject(window), window_(window) {
  window_->setWindowFlag(Qt::FramelessWindowHint);
  bar_ = new CaptionBar(window_);
  window_->installEventFilter(this);
}

bool CaptionFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    // The background is filled already; the window's own painting follows.
    case QEvent::Paint: paintFrame(); break;
    case QEvent::ActivationChange:
    case QEvent::EnabledChange: followActivation(); break;
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
      blocked_ = event->type() == QEvent::WindowBlocked;
      followActivation();
      break;
    default: break;
  }
  return false;
}

FrameMargins CaptionFrame::clientMargins() const {
  return ClientMargins(bar_->metrics());
}

void CaptionFrame::paintFrame() {
  if (window_->isMinimized()) return;
  QPainter p(window_);
  DrawDialogFrame(p, window_->rect());
  // The caption's bottom border, between the caption and the client area.
  const Rect caption = bar_->captionRect();
  PaintRect(p, caption.left, caption.bottom, caption.width(), clientMargins().top - caption.bottom,
            ToQColor(kButtonFace));
}

void CaptionFrame::followActivation() {
  // A modal dialog of the program over the window makes it look inactive,
  // whatever the desktop says about its activation.
  bar_->setActive(window_->isActiveWindow() && window_->isEnabled() && !blocked_);
}

}  // namespace pw
