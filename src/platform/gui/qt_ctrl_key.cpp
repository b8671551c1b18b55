/*
 * Combines two sources: eventFilter() latches a Ctrl press until the next query, and the query
 * also samples the keyboard, which catches a key still down whose press event never reached the
 * program.
 */
#include "platform/gui/qt_ctrl_key.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace pw {

QtCtrlKey::QtCtrlKey() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

QtCtrlKey::~QtCtrlKey() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool QtCtrlKey::pressedSinceLastQuery() {
  const bool down = (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
  const bool result = pressed_ || (down && !wasDown_);
  pressed_ = false;
  wasDown_ = down;
  return result;
}

bool QtCtrlKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Auto-repeats are skipped, or a held key would keep counting as new presses.
    if (key->key() == Qt::Key_Control && !key->isAutoRepeat()) pressed_ = true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace pw
