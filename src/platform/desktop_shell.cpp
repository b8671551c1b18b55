#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <thread>

#include "platform/shell.h"

extern char** environ;

namespace pw {

namespace {

// ShellExecute's "access denied": not in the error table, so the user sees
// "Unknown errorcode returned." for a failure we cannot name better.
constexpr int kShellAccessDenied = 5;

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

}  // namespace

DesktopShell::DesktopShell(FileSystem& files, std::string openProgram, std::string printProgram)
    : files_(files), openProgram_(std::move(openProgram)), printProgram_(std::move(printProgram)) {}

int DesktopShell::open(const std::string& target) {
  return launch(openProgram_, target);
}

int DesktopShell::print(const std::string& target) {
  return launch(printProgram_, target);
}

int DesktopShell::launch(const std::string& program, const std::string& target) {
  std::string argument = target;
  if (!IsAddress(target)) {
    if (target.empty() || files_.kindOf(target) == FileKind::kMissing)
      return files_.kindOf(ParentFolder(target)) == FileKind::kDirectory ? kShellFileNotFound
                                                                         : kShellPathNotFound;
    // A file named "-x" must not read as an option of the program.
    if (argument.front() == '-') argument = "./" + argument;
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return kShellOutOfResources;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return kShellOutOfResources;
  }
  // The child gets none of our sockets and files, a clean signal mask, and
  // default handling of SIGPIPE even if we ignore it.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string programCopy = program;
  char* argv[] = {programCopy.data(), argument.data(), nullptr};
  pid_t pid = -1;
  int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return SpawnErrorCode(error);

  try {
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // Without a thread the child stays a zombie until we exit; it has
    // started all the same.
  }
  return kShellSuccess;
}

}  // namespace pw
