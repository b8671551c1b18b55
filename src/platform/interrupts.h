// Ctrl+C (SIGINT) and a polite kill (SIGTERM) during a long command: the
// signal is caught and turned into a wake-up of the thread that waits, so
// the command can end its work cleanly, say so, and then end the process
// by the same signal, as a shell expects of an interrupted program. A
// second signal ends the process at once, whatever it waits for.
#pragma once

namespace pw {

// REQUIRES: at most one watch exists at a time (the handlers are
// process-wide). wake() may be called from any thread; wait() and the
// rest from the thread that made the watch.
class InterruptWatch {
 public:
  // Catches SIGINT and SIGTERM until destroyed.
  InterruptWatch();
  // Puts back the handlers there were before.
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // Ends the current or next wait().
  void wake();
  // Sleeps until wake() or a caught signal; returns at once when either
  // came since the last wait().
  void wait();
  // The signal caught, or 0.
  int caught() const;
  // Ends the process by the caught signal with its default action; does
  // nothing when none was caught.
  void endByCaughtSignal();

 private:
  int readFd_ = -1;
  int writeFd_ = -1;
};

}  // namespace pw
