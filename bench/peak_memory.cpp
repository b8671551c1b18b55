// Runs a command and reports its peak memory: peak_memory REPORT CMD
// [ARG...] writes "<largest resident size in KB> <exit status>" to REPORT.
// The benchmarks measure through it because a child's peak counts the
// memory of the process it was started from; this one is small, and the
// same for every program measured.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: peak_memory REPORT CMD [ARG...]\n", stderr);
    return 2;
  }
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) return 127;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return 127;
  std::FILE* report = std::fopen(argv[1], "w");
  if (!report) return 127;
  std::fprintf(report, "%ld %d\n", usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return std::fclose(report) == 0 ? 0 : 127;
}
