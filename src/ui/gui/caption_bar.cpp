#include "ui/gui/caption_bar.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "ui/gui/classic_drawing.h"

namespace pw {

CaptionBar::CaptionBar(QWidget* window) : QWidget(window), window_(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  window_->installEventFilter(this);
  followWindow();
}

void CaptionBar::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  update();
}

CaptionLayout CaptionBar::layout() const {
  return LayoutCaption(width(), height(), look_.minimizeBox);
}

const QImage& CaptionBar::GetCaptionBitmap(bool active) {
  look_.title = window_->windowTitle();
  look_.icon = window_->windowIcon();
  look_.maximized = window_->isMaximized();
  return pictures_.GetCaptionBitmap(active, GetCaptionRect(window_->width()), look_);
}

void CaptionBar::PaintCaption(QPainter& painter, bool active) {
  if (window_->isMinimized()) return;
  painter.drawImage(0, 0, GetCaptionBitmap(active));
}

void CaptionBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintCaption(p, active_);
  if (pressedInside_ && !window_->isMinimized()) {
    const CaptionLayout l = layout();
    const Rect& r = pressed_ == CaptionPart::kClose ? l.close : l.minimize;
    DrawCaptionButton(
        p, ToQRect(r),
        pressed_ == CaptionPart::kClose ? CaptionGlyph::kClose : CaptionGlyph::kMinimize,
        {.pushed = true});
  }
}

bool CaptionBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) followWindow();
  return QWidget::eventFilter(watched, event);
}

void CaptionBar::followWindow() {
  const Rect r = GetCaptionRect(window_->width());
  setGeometry(r.left, r.top, r.width(), r.height());
}

CaptionPart CaptionBar::partAt(QPoint pos) const {
  return HitTestCaption(layout(), width(), height(), pos.x(), pos.y());
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
  learnWindowOrigin(*event);
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  switch (const CaptionPart part = partAt(event->position().toPoint())) {
    case CaptionPart::kClose:
    case CaptionPart::kMinimize:
      pressed_ = part;
      pressedInside_ = true;
      update();
      break;
    case CaptionPart::kIcon: Q_EMIT windowMenuRequested(mapToGlobal(QPoint(0, height()))); break;
    case CaptionPart::kTitle: startDrag(event->globalPosition().toPoint()); break;
    // The window ignores maximize, so its button does too.
    case CaptionPart::kMaximize:
    case CaptionPart::kNone: break;
  }
}

void CaptionBar::learnWindowOrigin(const QMouseEvent& event) {
  QWindow* handle = window_->windowHandle();
  if (!handle) return;
  const QPoint origin =
      event.globalPosition().toPoint() - mapTo(window_, event.position().toPoint());
  // A pixel of rounding at a fractional scale is no news.
  if ((origin - handle->position()).manhattanLength() > 2) handle->setPosition(origin);
}

void CaptionBar::startDrag(QPoint globalPos) {
  QWindow* handle = window_->windowHandle();
  if (handle && handle->startSystemMove()) return;
  dragging_ = true;
  dragStartGlobal_ = globalPos;
  dragStartWindow_ = handle ? handle->position() : window_->pos();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    window_->move(dragStartWindow_ + event->globalPosition().toPoint() - dragStartGlobal_);
    return;
  }
  if (pressed_ == CaptionPart::kNone) return;
  const bool inside = partAt(event->position().toPoint()) == pressed_;
  if (inside != pressedInside_) {
    pressedInside_ = inside;
    update();
  }
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  dragging_ = false;
  const CaptionPart released = pressed_;
  const bool inside = pressedInside_ && partAt(event->position().toPoint()) == released;
  pressed_ = CaptionPart::kNone;
  pressedInside_ = false;
  update();
  if (!inside) return;
  if (released == CaptionPart::kClose) Q_EMIT closeRequested();
  if (released == CaptionPart::kMinimize) Q_EMIT minimizeRequested();
}

void CaptionBar::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  Q_EMIT windowMenuRequested(event->globalPos());
}

}  // namespace pw
