/*
 * Starts a program with posix_spawn and gathers what it writes until it ends. The constructor sets
 * up descriptors and signals; after that the reading methods go through pump, which polls both
 * streams together, appends to the shared result and closes a stream at its end. A closed
 * descriptor is -1, and so is the pid once the child is reaped, which tells the other methods what
 * is left to do.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace pw::test {

namespace {

// Writing to a child's closed pipe must not end the test.
const bool kParentIgnoresSigpipe = [] {
  ::signal(SIGPIPE, SIG_IGN);
  return true;
}();

// Setting the descriptor to -1 makes a second call harmless and tells pump to leave the stream
// out.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args,
                           const std::vector<std::string>& env, ChildOptions options) {
  (void)kParentIgnoresSigpipe;
  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  if (options.outFile.empty() && ::pipe2(outPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  if (options.errOnTerminal) {
    // Index 0 becomes the side the test reads and index 1 the child's terminal, matching the order
    // of a pipe's two ends.
    if (::openpty(&errPipe[0], &errPipe[1], nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("openpty failed");
  } else if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(
      &actions, 0, options.inFile.empty() ? "/dev/null" : options.inFile.c_str(), O_RDONLY, 0);
  if (options.outFile.empty())
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, options.outFile.c_str(), O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  // This has to come after the duplications, which need the high descriptors. It also closes the
  // terminal's pair, which openpty does not mark close-on-exec.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  // An ignored signal stays ignored across exec, and this process ignores SIGPIPE. Without the
  // reset each child would inherit that, not just those that ask for it.
  if (!options.sigpipeIgnored) sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // posix_spawn wants pointers to non-const char, so they are taken from copies. The copies are
  // complete before the first pointer is taken and must not grow afterwards.
  std::vector<std::string> argCopies = args;
  std::vector<std::string> envCopies = env;
  std::vector<char*> argv, envp;
  for (std::string& a : argCopies) argv.push_back(a.data());
  for (std::string& e : envCopies) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const int error =
      posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent must give up its writing ends, or reading would never reach the end of the stream
  // after the child has gone.
  CloseFd(outPipe[1]);
  CloseFd(errPipe[1]);
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  if (error != 0) {
    // A constructor that throws gets no destructor call, so the reading ends are closed here.
    pid_ = -1;
    CloseFd(outFd_);
    CloseFd(errFd_);
    throw std::runtime_error("cannot start " + args.at(0));
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  CloseFd(outFd_);
  CloseFd(errFd_);
}

void ChildProcess::sendSignal(int signal) {
  // The guard matters: kill with a pid of -1 would signal every process the user may signal.
  if (pid_ > 0) ::kill(pid_, signal);
}

bool ChildProcess::pump(std::chrono::milliseconds timeout) {
  pollfd fds[2];
  int n = 0;
  if (outFd_ >= 0) fds[n++] = {outFd_, POLLIN, 0};
  if (errFd_ >= 0) fds[n++] = {errFd_, POLLIN, 0};
  if (n == 0) return false;
  // True means that a stream is still open, not that something was read: a timeout or an
  // interrupted poll returns it too.
  if (::poll(fds, static_cast<nfds_t>(n), static_cast<int>(timeout.count())) <= 0) return true;
  for (int i = 0; i < n; ++i) {
    // Any event leads to a read, a hang-up without data included, because the read is what finds
    // the end.
    if (fds[i].revents == 0) continue;
    char buffer[65536];
    const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
    const bool isOut = fds[i].fd == outFd_;
    if (got > 0) {
      (isOut ? end_.out : end_.err).append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      // The end, or (on a terminal) EIO once the child has closed it.
      CloseFd(isOut ? outFd_ : errFd_);
    }
  }
  return true;
}

bool ChildProcess::readOutput(std::size_t bytes) {
  while (end_.out.size() < bytes && outFd_ >= 0) pump(std::chrono::milliseconds(1000));
  return end_.out.size() >= bytes;
}

bool ChildProcess::readErrorUntil(const std::string& text) {
  while (end_.err.find(text) == std::string::npos && errFd_ >= 0)
    pump(std::chrono::milliseconds(1000));
  return end_.err.find(text) != std::string::npos;
}

void ChildProcess::closeOutput() {
  CloseFd(outFd_);
}

ProgramEnd ChildProcess::finish() {
  // Draining both streams before waiting keeps a child from blocking on a full pipe while the
  // parent waits for it to exit.
  while (pump(std::chrono::milliseconds(1000))) {
  }
  int status = 0;
  while (pid_ > 0 && ::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  if (WIFEXITED(status)) end_.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end_.signal = WTERMSIG(status);
  return end_;
}

std::optional<ProgramEnd> ChildProcess::finishWithin(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (outFd_ >= 0 || errFd_ >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The cast drops fractions, so 0.4 ms left counts as 0 and the time is up. After the kill,
    // finish drains the streams and reaps the child.
    if (left.count() <= 0) {
      sendSignal(SIGKILL);
      finish();
      return std::nullopt;
    }
    // With 250 ms left the wait is 250 ms, with more than a second it is one second, so no single
    // wait runs past the deadline.
    pump(std::min(left, std::chrono::milliseconds(1000)));
  }
  return finish();
}

ProgramEnd RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                      ChildOptions options) {
  ChildProcess child(args, env, std::move(options));
  return child.finish();
}

std::vector<std::string> PlainEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin", "LC_ALL=C"};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

}  // namespace pw::test
