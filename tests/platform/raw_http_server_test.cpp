#include "support/raw_http_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace pw {
namespace {

using test::RawHttpServer;

// One request on a connection of its own, read to the server's close.
std::string Fetch(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "GET / HTTP/1.0\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(request.size())) {
      char buffer[512];
      for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return answer;
}

// The process's address space in pages.
long VirtualPages() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  statm >> pages;
  return pages;
}

// A fuzzing run sends millions of connections to one server; a finished
// connection thread must not keep its stack until the server stops.
TEST(RawHttpServerTest, ManyConnectionsDoNotGrowTheAddressSpace) {
  RawHttpServer server;
  ASSERT_NE(Fetch(server.port()).find("ok"), std::string::npos);
  const long before = VirtualPages();
  for (int i = 0; i < 200; ++i) ASSERT_NE(Fetch(server.port()).find("ok"), std::string::npos);
  const long grownMb = (VirtualPages() - before) * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
  // Each thread's stack is 8 MB; kept, 200 of them would be 1600 MB.
  EXPECT_LT(grownMb, 400);
}

}  // namespace
}  // namespace pw
