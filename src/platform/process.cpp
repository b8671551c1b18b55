/*
 * Wraps Linux calls that query or change the running process; the functions share no state, though
 * ExecProgram hands on the global environ.
 */
#include "platform/process.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/file_system.h"

extern char** environ;

namespace pw {

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The call fails where the kernel's mask outgrows cpu_set_t; hardware_concurrency may then
  // return 0, hence the floor of 1.
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

std::string ProgramDirectory() {
  std::string path(4096, '\0');
  ssize_t n;
  // readlink cuts a long path silently, so a full buffer counts as cut and is doubled.
  while ((n = ::readlink("/proc/self/exe", path.data(), path.size())) ==
         static_cast<ssize_t>(path.size()))
    path.resize(path.size() * 2);
  if (n <= 0) return std::string();
  path.resize(static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind(kPathSeparator);
  if (slash == std::string::npos) return std::string();
  // /opt/x/app gives /opt/x, but /app gives / rather than an empty string.
  return slash == 0 ? std::string(1, kPathSeparator) : path.substr(0, slash);
}

Status ChangeDirectory(const std::string& path) {
  if (::chdir(path.c_str()) == 0) return Status::Ok();
  return Status::Error(path + ": " + std::strerror(errno));
}

Status ExecProgram(const std::string& path, const std::vector<std::string>& args) {
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  argv.reserve(copies.size() + 1);
  // argv points into copies, which must stay unchanged until execve.
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execve(path.c_str(), argv.data(), environ);
  return Status::Error("Cannot start " + path + ": " + std::strerror(errno));
}

}  // namespace pw
