/*
 * Paints a window's caption as a child widget and turns input on it into signals and window moves.
 * An event filter on the window keeps the bar on the caption rectangle and ends moves. Painting
 * the pressed button and hit testing share one layout. A press on close or minimize waits for its
 * release, one on the icon asks for the window menu, and one on the title starts a move: the
 * platform's if it takes it, else one followed here from moveStartGlobal_ and moveStartWindow_.
 * beginMove() starts a move with no button held and grabs mouse and keyboard until endMove().
 */
#include "ui/gui/caption_bar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "platform/gui/dialog_units.h"
#include "ui/gui/classic_drawing.h"
#include "ui/gui/icon_double_click.h"

namespace pw {

namespace {

// The caption grows with the window's font as the dialog units do: by the
// screen's dpi against 96.
ClassicMetrics MetricsFor(const QFont& font) {
  return ScaleClassicMetrics(DialogUnits(font).baseHeight(), DialogUnitsAt96Dpi(font).baseHeight());
}

}  // namespace

CaptionBar::CaptionBar(QWidget* window) : QWidget(window), window_(window) {
  // Qt skips clearing the background, so paintEvent() has to cover the bar itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  look_.metrics = MetricsFor(window_->font());
  window_->installEventFilter(this);
  // A double click on the icon closes, as the platform's does.
  iconClicks_ = new IconDoubleClick(this, [this] {
    // Passed as a function, since the icon's place on the screen changes whenever the window
    // moves.
    const Rect icon = layout().icon;
    return QRect(mapToGlobal(QPoint(icon.left, icon.top)), QSize(icon.width(), icon.height()));
  });
  connect(iconClicks_, &IconDoubleClick::doubleClicked, this, &CaptionBar::closeRequested);
  followWindow();
}

void CaptionBar::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  update();
}

CaptionLayout CaptionBar::layout() const {
  return LayoutCaption(width(), height(), look_.minimizeBox, look_.metrics);
}

Rect CaptionBar::captionRect() const {
  return GetCaptionRect(window_->width(), look_.metrics);
}

const QImage& CaptionBar::GetCaptionBitmap(bool active) {
  // Read afresh for each picture, so a new title, icon or state shows at the next repaint without
  // being tracked here.
  look_.title = window_->windowTitle();
  look_.icon = window_->windowIcon();
  look_.maximized = window_->isMaximized();
  return pictures_.GetCaptionBitmap(active, captionRect(), look_, devicePixelRatioF());
}

void CaptionBar::PaintCaption(QPainter& painter, bool active) {
  if (window_->isMinimized()) return;
  painter.drawImage(0, 0, GetCaptionBitmap(active));
}

void CaptionBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintCaption(p, active_);
  // pressedInside_ is set only while pressed_ is kClose or kMinimize, so a choice of two is
  // enough.
  if (pressedInside_ && !window_->isMinimized()) {
    const CaptionLayout l = layout();
    const QRect r = ToQRect(pressed_ == CaptionPart::kClose ? l.close : l.minimize);
    p.drawImage(r.topLeft(),
                BuildButtonPicture(r.size(),
                                   pressed_ == CaptionPart::kClose ? CaptionGlyph::kClose
                                                                   : CaptionGlyph::kMinimize,
                                   {.pushed = true}, devicePixelRatioF()));
  }
}

bool CaptionBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) followWindow();
  // Another window taking over, or this one going, ends a move.
  if (watched == window_ &&
      (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide))
    endMove();
  return QWidget::eventFilter(watched, event);
}

void CaptionBar::followWindow() {
  const Rect r = captionRect();
  setGeometry(r.left, r.top, r.width(), r.height());
}

CaptionPart CaptionBar::partAt(QPoint pos) const {
  return HitTestCaption(layout(), width(), height(), pos.x(), pos.y());
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
  // A click ends the window menu's move where the window is.
  if (moving_ == Moving::kMenu) return endMove();
  learnWindowOrigin(*event);
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  switch (const CaptionPart part = partAt(event->position().toPoint())) {
    case CaptionPart::kClose:
    case CaptionPart::kMinimize:
      pressed_ = part;
      pressedInside_ = true;
      update();
      break;
    case CaptionPart::kIcon:
      // Armed before the signal, since a directly connected slot may run a whole menu before
      // Q_EMIT returns.
      iconClicks_->arm();
      Q_EMIT windowMenuRequested(mapToGlobal(QPoint(0, height())));
      break;
    case CaptionPart::kTitle: startDrag(event->globalPosition().toPoint()); break;
    // The window ignores maximize, so its button does too.
    case CaptionPart::kMaximize:
    case CaptionPart::kNone: break;
  }
}

void CaptionBar::mouseDoubleClickEvent(QMouseEvent* event) {
  // On the icon, the press before it has decided already.
  if (partAt(event->position().toPoint()) == CaptionPart::kIcon) return;
  // QWidget's version calls mousePressEvent(), so the second of two quick clicks on a button
  // counts as a press too.
  QWidget::mouseDoubleClickEvent(event);
}

// Works the window's origin out from a press: at global (500, 300) and (40, 10) within the window,
// it is (460, 290). It runs before startDrag(), which takes the handle's position as the start of
// the move.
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
  // When the platform takes the move over, moving_ stays kNo and mouseMoveEvent() leaves the
  // window alone.
  if (handle && handle->startSystemMove()) return;
  moving_ = Moving::kPointer;
  moveStartGlobal_ = globalPos;
  moveStartWindow_ = handle ? handle->position() : window_->pos();
}

void CaptionBar::beginMove() {
  if (window_->isMinimized() || moving_ != Moving::kNo) return;
  moving_ = Moving::kMenu;
  // moveOrigin_ stays put for Escape, while moveStartWindow_ shifts with every arrow key.
  moveOrigin_ = moveStartWindow_ = window_->pos();
  moveStartGlobal_ = moveStartWindow_ + mapTo(window_, rect().center());
  // The pointer is put on the move's starting point, so the first mouse move does not make the
  // window jump.
  QCursor::setPos(window_->screen(), moveStartGlobal_);
  // The pointer moves the window with no button held.
  setMouseTracking(true);
  grabMouse(Qt::SizeAllCursor);
  grabKeyboard();
}

void CaptionBar::endMove() {
  // Only beginMove() grabs the devices, so a pointer drag has nothing to release. With no move
  // under way, as on many calls from eventFilter(), nothing changes.
  if (moving_ == Moving::kMenu) {
    releaseMouse();
    releaseKeyboard();
    setMouseTracking(false);
  }
  moving_ = Moving::kNo;
}

void CaptionBar::keyPressEvent(QKeyEvent* event) {
  if (moving_ != Moving::kMenu) return QWidget::keyPressEvent(event);
  // A press moves the window by a few pixels; the pointer's travel counts
  // on from the new place.
  constexpr int kStep = 8;
  QPoint step;
  switch (event->key()) {
    case Qt::Key_Left: step = QPoint(-kStep, 0); break;
    case Qt::Key_Right: step = QPoint(kStep, 0); break;
    case Qt::Key_Up: step = QPoint(0, -kStep); break;
    case Qt::Key_Down: step = QPoint(0, kStep); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: return endMove();
    case Qt::Key_Escape: window_->move(moveOrigin_); return endMove();
    default: return;
  }
  // Both places shift: with the start at 100 and the window at 105 after 5 pixels of travel, Right
  // gives 108 and 113, and the next pixel of travel gives 114.
  moveStartWindow_ += step;
  window_->move(window_->pos() + step);
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
  if (moving_ != Moving::kNo) {
    // Counted from the start of the move rather than from the last event, so skipped events cause
    // no drift.
    window_->move(moveStartWindow_ + event->globalPosition().toPoint() - moveStartGlobal_);
    return;
  }
  if (pressed_ == CaptionPart::kNone) return;
  // Leaving the button keeps pressed_, so coming back with the mouse still held shows it pushed
  // again.
  const bool inside = partAt(event->position().toPoint()) == pressed_;
  if (inside != pressedInside_) {
    pressedInside_ = inside;
    update();
  }
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  if (moving_ == Moving::kPointer) endMove();
  // Copied and cleared before the signals, so a slot that runs its own event loop finds no button
  // pressed. After a press on the title or icon pressedInside_ is false, and nothing is emitted.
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
  // Accepted, so that Qt does not pass the event on to the window, the bar's parent.
  event->accept();
  Q_EMIT windowMenuRequested(event->globalPos());
}

}  // namespace pw
