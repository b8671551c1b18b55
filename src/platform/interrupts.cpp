#include "platform/interrupts.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace pw {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

// What the handler may touch: lock-free atomics and the pipe's write end.
std::atomic<int> gCaught{0};
std::atomic<int> gWakeFd{-1};
struct sigaction gPrevious[std::size(kSignals)];

void Wake(int fd) {
  if (fd < 0) return;
  const char byte = 1;
  // A full pipe already holds a wake-up.
  [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
}

extern "C" void OnSignal(int signal) {
  const int savedErrno = errno;
  int none = 0;
  if (!gCaught.compare_exchange_strong(none, signal)) {
    // A second signal: the user will not wait for the clean end (a report
    // stuck on a full pipe, say). The default action ends the process as
    // soon as this handler returns.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
  }
  Wake(gWakeFd.load());
  errno = savedErrno;
}

}  // namespace

InterruptWatch::InterruptWatch() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    readFd_ = fds[0];
    writeFd_ = fds[1];
  }
  gCaught = 0;
  gWakeFd = writeFd_;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a call that waits returns with EINTR instead of
  // waiting on after the handler.
  action.sa_flags = 0;
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    ::sigaction(kSignals[i], &action, &gPrevious[i]);
}

InterruptWatch::~InterruptWatch() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  gWakeFd = -1;
  if (readFd_ >= 0) ::close(readFd_);
  if (writeFd_ >= 0) ::close(writeFd_);
}

void InterruptWatch::wake() {
  Wake(writeFd_);
}

void InterruptWatch::wait() {
  if (readFd_ < 0) {
    // Without a pipe there is nothing to sleep on: a short nap instead of
    // a spin, and the caller looks again.
    ::usleep(25 * 1000);
    return;
  }
  pollfd p{readFd_, POLLIN, 0};
  while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    // A signal's wake-up byte is in the pipe by now.
  }
  char drain[64];
  while (::read(readFd_, drain, sizeof drain) > 0) {
  }
}

int InterruptWatch::caught() const {
  return gCaught.load();
}

void InterruptWatch::endByCaughtSignal() {
  const int signal = gCaught.load();
  if (signal == 0) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
}

}  // namespace pw
