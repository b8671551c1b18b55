/*
 * Reads a ten-byte file through FileReader in chunks of four, then reuses the same reader on a
 * folder and on a missing name to see how failures come back.
 */
#include "platform/file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::WriteFile;

TEST(FileReaderTest, ReadsFullChunksUntilTheEndAndReportsAFailingRead) {
  test::ScopedTempDir dir;
  WriteFile(dir.file("ten"), "0123456789");
  PosixFileSystem files;
  FileReader reader;
  ASSERT_TRUE(reader.open(files, dir.file("ten")).ok());
  char buffer[4];
  std::string seen;
  std::vector<std::size_t> sizes;
  for (;;) {
    std::size_t got = 0;
    ASSERT_TRUE(reader.read(buffer, sizeof buffer, got).ok());
    sizes.push_back(got);
    seen.append(buffer, got);
    if (got == 0) break;
  }
  // Ten bytes fill the buffer twice and leave two; a good read of 0 bytes marks the end.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{4, 4, 2, 0}));
  EXPECT_EQ(seen, "0123456789");

  ASSERT_TRUE(reader.open(files, dir.path()).ok());  // a folder opens, and cannot be read
  // Starts at 1 so that the check for 0 shows the failing read has reset it.
  std::size_t got = 1;
  Status s = reader.read(buffer, sizeof buffer, got);
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(got, 0u);
  EXPECT_NE(s.message().find(dir.path()), std::string::npos) << s.message();
  EXPECT_FALSE(reader.open(files, dir.file("missing")).ok());
}

}  // namespace
}  // namespace pw
