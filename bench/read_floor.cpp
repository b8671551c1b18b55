// The physical floor of the page scans: opens each file named on the
// command line, reads it to its end in blocks of the scans' size into
// memory aligned as theirs, and closes it; nothing else. Prints the bytes
// read, so that no read can be left out. Built without our libraries, so
// that it starts as fast as a program can.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr std::size_t kBlock = 128 * 1024;
alignas(4096) char block[kBlock];

}  // namespace

int main(int argc, char** argv) {
  unsigned long long total = 0;
  for (int i = 1; i < argc; ++i) {
    const int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::perror(argv[i]);
      return 1;
    }
    for (ssize_t n; (n = ::read(fd, block, kBlock)) > 0;)
      total += static_cast<unsigned long long>(n);
    ::close(fd);
  }
  std::printf("%llu\n", total);
  return 0;
}
