/*
 * Posts each completion to Qt's event queue, so it runs later on the application object's thread.
 */
#include "platform/gui/event_loop_delivery.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <utility>

namespace pw {

ShellDelivery EventLoopDelivery() {
  return [](std::function<void()> completion) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(completion),
                              Qt::QueuedConnection);
  };
}

}  // namespace pw
