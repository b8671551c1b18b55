#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/console.h"

namespace pw {
namespace {

std::string ReadAll(int fd) {
  std::string bytes;
  char chunk[4096];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
    bytes.append(chunk, static_cast<std::size_t>(n));
  return bytes;
}

// Through a real pipe with a buffer of 16 bytes, so that lines put in room
// and lines written cross many flushes.
TEST(OutputStream, LinesInRoomAndWrittenKeepTheirOrder) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string expected;
  {
    OutputStream out(fds[1], 16);
    for (int i = 0; i < 30; ++i) {
      const std::string line = "line " + std::to_string(i) + (i % 3 == 0 ? " ..." : "") + "\n";
      if (i % 2 == 0) {
        char* at = out.room(line.size());
        ASSERT_NE(at, nullptr);
        std::memcpy(at, line.data(), line.size());
      } else {
        ASSERT_TRUE(out.write(line).ok());
      }
      expected += line;
    }
    // More than the buffer holds has no room: it goes by write, at once.
    EXPECT_EQ(out.room(17), nullptr);
    ASSERT_TRUE(out.write(std::string(40, 'x')).ok());
    expected += std::string(40, 'x');
    char* last = out.room(1);
    ASSERT_NE(last, nullptr);
    *last = '\n';
    expected += '\n';
  }
  ::close(fds[1]);
  EXPECT_EQ(ReadAll(fds[0]), expected);
  ::close(fds[0]);
}

TEST(OutputStream, NoRoomAfterTheReaderHasGone) {
  IgnoreBrokenPipes();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  OutputStream out(fds[1], 8);
  ASSERT_NE(out.room(8), nullptr);
  EXPECT_FALSE(out.write("a line of more than eight bytes").ok());
  EXPECT_TRUE(out.readerGone());
  EXPECT_EQ(out.room(1), nullptr);
  ::close(fds[1]);
}

}  // namespace
}  // namespace pw
