// A Ctrl key that counts a press only once a posted key event has reached
// it through the event loop, as a real key press reaches the program: a
// press posted from another thread stays unseen until the user-interface
// thread handles its pending events.
#pragma once

#include <QCoreApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QObject>

#include "platform/ctrl_key.h"

namespace pw::test {

class PostedCtrlKey : public QObject, public CtrlKey {
 public:
  // The keyboard device a key event names is made here, on this thread,
  // and not by the first event made on another.
  PostedCtrlKey() { QInputDevice::primaryKeyboard(); }
  // User-interface thread.
  bool pressedSinceLastQuery() override {
    const bool pressed = pressed_;
    pressed_ = false;
    return pressed;
  }
  // Safe from any thread: the press counts when the event is delivered.
  void postPress() {
    QCoreApplication::postEvent(
        this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier));
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Control) {
      pressed_ = true;
      return true;
    }
    return QObject::event(e);
  }

 private:
  bool pressed_ = false;
};

}  // namespace pw::test
