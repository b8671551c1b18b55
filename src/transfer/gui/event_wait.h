// EventWait: how a download loop on the user-interface thread waits for
// its next pass. It sleeps until an event arrives for the program, a
// worker calls the waker, or the next tick of the loop's own checks (the
// Ctrl key) is due, so the window stays alive without spinning a core.
#pragma once

#include <QTimer>
#include <functional>

class QAbstractEventDispatcher;

namespace pw {

class EventWait {
 public:
  // Ticks every tickMs while the object lives. User-interface thread.
  explicit EventWait(int tickMs = 25);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Makes the current or the next wait() return. Safe from any thread as
  // long as the user-interface thread's event dispatcher exists.
  std::function<void()> waker() const;

  // Handles the pending events; when there are none, sleeps until
  // something arrives (at the latest the next tick).
  void wait();

  // Handles the pending events without waiting.
  static void handlePending();

 private:
  QTimer tick_;
  QAbstractEventDispatcher* dispatcher_;
};

}  // namespace pw
