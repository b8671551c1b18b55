/*
 * Writes small and large files into a temporary folder and reads them back line by line through a
 * LineReader on the real file system. A shared helper opens a path, drains it and checks the final
 * status, so the tests on contents only compare lists of lines. The tests on refused files call
 * open themselves and expect no line afterwards.
 */
#include "platform/line_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "support/reference_lines.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::WriteFile;

std::vector<std::string> ReadLines(const std::string& path) {
  PosixFileSystem files;
  LineReader reader;
  EXPECT_TRUE(reader.open(files, path).ok());
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  // A false from next ends the loop but does not say why, so the status has to show that the file
  // was read to its end.
  EXPECT_TRUE(reader.status().ok()) << reader.status().message();
  EXPECT_FALSE(reader.next(line));  // the end stays the end
  return lines;
}

TEST(LineReaderTest, LinesEndAtLineFeedTakingACarriageReturnWithIt) {
  test::ScopedTempDir dir;
  for (const test::LineEndCase& c : test::LineEndCases()) {
    SCOPED_TRACE(testing::PrintToString(c.contents));
    WriteFile(dir.file("lines.txt"), c.contents);
    EXPECT_EQ(ReadLines(dir.file("lines.txt")), c.lines);
  }
}

TEST(LineReaderTest, LineLongerThanTheReadChunkComesWhole) {
  test::ScopedTempDir dir;
  std::string longLine;
  // The letters repeat every 26 bytes and 65536 is not a multiple of 26, so a lost or doubled 64
  // KiB piece would break the pattern.
  for (int i = 0; i < 300000; ++i) longLine += static_cast<char>('a' + i % 26);
  // The last line has no line end, so the end of the file must deliver it.
  WriteFile(dir.file("long.txt"), "first\r\n" + longLine + "\r\n" + longLine);
  EXPECT_EQ(ReadLines(dir.file("long.txt")),
            (std::vector<std::string>{"first", longLine, longLine}));
  // A CR LF split between two reads still ends the line as one.
  for (std::size_t n = 65534; n <= 65537; ++n) {
    // With n = 65535 the CR is the last byte of the first 64 KiB and the LF the first byte after
    // it; the other lengths put both on one side.
    WriteFile(dir.file("split.txt"), std::string(n, 'x') + "\r\ny\r\n");
    EXPECT_EQ(ReadLines(dir.file("split.txt")),
              (std::vector<std::string>{std::string(n, 'x'), "y"}))
        << n;
  }
}

TEST(LineReaderTest, MissingFileFailsToOpenWithItsName) {
  test::ScopedTempDir dir;
  PosixFileSystem files;
  LineReader reader;
  Status s = reader.open(files, dir.file("t_list.txt"));
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("t_list.txt"), std::string::npos) << s.message();
  std::string line;
  // A reader whose open failed must answer like one at its end.
  EXPECT_FALSE(reader.next(line));
}

TEST(LineReaderTest, OnlyPlainFilesOpenAndNothingWaits) {
  // A FIFO without a writer would hold a plain open for ever.
  test::ScopedTempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0666), 0);
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0777), 0);
  for (const char* name : {"fifo", "folder"}) {
    PosixFileSystem files;
    LineReader reader;
    Status s = reader.open(files, dir.file(name));
    EXPECT_FALSE(s.ok()) << name;
    EXPECT_NE(s.message().find(dir.file(name)), std::string::npos) << s.message();
    std::string line;
    EXPECT_FALSE(reader.next(line)) << name;
  }
}

}  // namespace
}  // namespace pw
