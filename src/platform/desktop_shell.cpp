#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/anonymous_file.h"
#include "platform/shell.h"

extern char** environ;

namespace pw {

// The outcomes' way to the requesting thread, shared with the threads
// that wait for the programs; closed when the shell goes.
struct DesktopShell::Deliveries {
  std::mutex mutex;
  ShellDelivery deliver;
  bool closed = false;
};

namespace {

// ShellExecute's "access denied": not in the error table, so the user sees
// "Unknown errorcode returned." for a failure we cannot name better.
constexpr int kShellAccessDenied = 5;
// How much of a program's standard error is read back, from its end: a
// program that fails says why last, after what it logged before.
constexpr std::size_t kMessageTail = 2048;

bool IsAddress(std::string_view target) {
  std::size_t mark = target.find("://");
  if (mark == std::string_view::npos || mark == 0) return false;
  auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isAlpha(target[0])) return false;
  for (char c : target.substr(0, mark))
    if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  return true;
}

std::string ParentFolder(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int SpawnErrorCode(int error) {
  switch (error) {
    case EAGAIN:
    case ENOMEM: return kShellOutOfResources;
    case ENOENT:
    case EACCES:
    case ENOEXEC:
    case ENOTDIR:
    case ELOOP: return kShellNoAssociation;
    default: return kShellAccessDenied;
  }
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The last lines the program wrote to standard error (the file errFd).
std::string MessageTail(int errFd) {
  struct stat st {};
  if (::fstat(errFd, &st) != 0 || st.st_size <= 0) return {};
  const auto size = static_cast<std::size_t>(st.st_size);
  const std::size_t from = size > kMessageTail ? size - kMessageTail : 0;
  std::string tail(size - from, '\0');
  const ssize_t n = ::pread(errFd, tail.data(), tail.size(), static_cast<off_t>(from));
  tail.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  std::string_view text = tail;
  // Cut into the middle of a line: that line starts with the next one.
  if (from > 0) {
    const std::size_t newline = text.find('\n');
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
  }
  return std::string(Trimmed(text));
}

std::string BaseName(const std::string& program) {
  const std::size_t slash = program.find_last_of('/');
  return slash == std::string::npos ? program : program.substr(slash + 1);
}

ShellResult Outcome(const std::string& program, int status, int errFd) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  std::string message = MessageTail(errFd);
  if (message.empty()) {
    message =
        BaseName(program) +
        (WIFSIGNALED(status) ? " was ended by signal " + std::to_string(WTERMSIG(status))
                             : " ended with exit status " + std::to_string(WEXITSTATUS(status))) +
        ".";
  }
  return {kShellProgramFailed, std::move(message)};
}

// fd moved above 0, 1 and 2 if it is one of them (a process started with
// one of those closed), so that setting up the child's cannot close it.
int AboveStandardStreams(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  ::close(fd);
  return moved;
}

// The child's descriptors: stdin from input (or /dev/null), stderr into
// errFd, stdout as ours; none of our other files and sockets.
int PrepareActions(posix_spawn_file_actions_t& actions, int input, int errFd) {
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  const int inputSet =
      input >= 0 ? posix_spawn_file_actions_adddup2(&actions, input, 0)
                 : posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (inputSet != 0 || posix_spawn_file_actions_adddup2(&actions, errFd, 2) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  return 0;
}

// Starts program; the pid, or -1 with the shell's code in code.
pid_t Spawn(const std::string& program, std::vector<std::string> args, int input, int errFd,
            int& code) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (PrepareActions(actions, input, errFd) != 0) {
    code = kShellOutOfResources;
    return -1;
  }
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    code = kShellOutOfResources;
    return -1;
  }
  // A clean signal mask, and default handling of SIGPIPE even if we
  // ignore it.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error =
      posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    code = SpawnErrorCode(error);
    return -1;
  }
  return pid;
}

// The document in a file without a name, read from its start; -1 when no
// such file can be had or written.
int DocumentFile(const std::string& pdf) {
  Status error;
  const int fd = AboveStandardStreams(CreateAnonymousFile(error));
  if (fd < 0) return -1;
  std::string_view rest = pdf;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Waits for the program, then hands its outcome on unless the shell has
// gone meanwhile. Owns errFd.
void Watch(const std::shared_ptr<DesktopShell::Deliveries>& deliveries, pid_t pid,
           const std::string& program, int errFd, ShellDone done) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ShellResult result = Outcome(program, status, errFd);
  ::close(errFd);
  std::lock_guard<std::mutex> lock(deliveries->mutex);
  if (deliveries->closed) return;
  deliveries->deliver([done = std::move(done), result = std::move(result)] { done(result); });
}

}  // namespace

DesktopShell::DesktopShell(FileSystem& files, ShellDelivery deliver, std::string openProgram,
                           std::string printProgram)
    : files_(files),
      deliveries_(std::make_shared<Deliveries>()),
      openProgram_(std::move(openProgram)),
      printProgram_(std::move(printProgram)) {
  deliveries_->deliver = std::move(deliver);
}

DesktopShell::~DesktopShell() {
  std::lock_guard<std::mutex> lock(deliveries_->mutex);
  deliveries_->closed = true;
}

void DesktopShell::open(const std::string& target, ShellDone done) {
  std::string argument = target;
  if (!IsAddress(target)) {
    if (target.empty() || files_.kindOf(target) == FileKind::kMissing) {
      done({files_.kindOf(ParentFolder(target)) == FileKind::kDirectory ? kShellFileNotFound
                                                                        : kShellPathNotFound});
      return;
    }
    // A file named "-x" must not read as an option of the program.
    if (argument.front() == '-') argument = "./" + argument;
  }
  launch(openProgram_, {openProgram_, std::move(argument)}, -1, std::move(done));
}

void DesktopShell::print(std::string pdf, const std::string& title, ShellDone done) {
  const int document = DocumentFile(pdf);
  pdf.clear();
  if (document < 0) {
    done({kShellOutOfResources});
    return;
  }
  launch(printProgram_, {printProgram_, "-t", title}, document, std::move(done));
  // lp holds the document now, as its standard input.
  ::close(document);
}

void DesktopShell::launch(const std::string& program, std::vector<std::string> args, int input,
                          ShellDone done) {
  Status error;
  const int errFd = AboveStandardStreams(CreateAnonymousFile(error));
  if (errFd < 0) {
    done({kShellOutOfResources});
    return;
  }
  int code = kShellSuccess;
  const pid_t pid = Spawn(program, std::move(args), input, errFd, code);
  if (pid < 0) {
    ::close(errFd);
    done({code});
    return;
  }
  try {
    std::thread(Watch, deliveries_, pid, program, errFd, done).detach();
  } catch (const std::system_error&) {
    // Without a thread nobody learns how the program ends, and it stays a
    // zombie until we exit; it has started, which is all we can tell.
    ::close(errFd);
    done({});
  }
}

}  // namespace pw
