#include "transfer/gui/event_wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace pw {

EventWait::EventWait(int tickMs)
    : dispatcher_(QAbstractEventDispatcher::instance(QThread::currentThread())) {
  // The tick only has to end a wait; its timeout needs no handler.
  tick_.setTimerType(Qt::CoarseTimer);
  tick_.start(tickMs);
}

EventWait::~EventWait() = default;

std::function<void()> EventWait::waker() const {
  QAbstractEventDispatcher* dispatcher = dispatcher_;
  // wakeUp() is remembered when it comes before the wait, so a flag set
  // between the loop's look and its sleep is not missed.
  return [dispatcher] {
    if (dispatcher) dispatcher->wakeUp();
  };
}

void EventWait::wait() {
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void EventWait::handlePending() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace pw
