/*
 * Judges the one mouse press that follows arm(). The event filter sits on the application object
 * only from arming until that press, and the timer's validity records whether it is installed.
 */
#include "ui/gui/icon_double_click.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

namespace pw {

IconDoubleClick::IconDoubleClick(QObject* parent, std::function<QRect()> iconOnScreen)
    : QObject(parent), iconOnScreen_(std::move(iconOnScreen)) {}

void IconDoubleClick::arm() {
  // Arming twice restarts the clock without installing the filter again.
  if (!sinceFirst_.isValid()) QCoreApplication::instance()->installEventFilter(this);
  sinceFirst_.start();
}

void IconDoubleClick::disarm() {
  QCoreApplication::instance()->removeEventFilter(this);
  sinceFirst_.invalidate();
}

bool IconDoubleClick::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
    return false;
  // Whatever the next press is, it ends the chance of a double click.
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const bool second = mouse->button() == Qt::LeftButton &&
                      sinceFirst_.elapsed() <= QApplication::doubleClickInterval() &&
                      iconOnScreen_().contains(mouse->globalPosition().toPoint());
  // Comes after the test above, which needs the running timer, and before the signal, so a slot
  // may arm again.
  disarm();
  if (!second) return false;
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  Q_EMIT doubleClicked();
  // Swallows the press, so its target never sees it.
  return true;
}

}  // namespace pw
