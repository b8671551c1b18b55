/*
 * Checks that the page reader splits a file into lines and finds marks in them as a plain
 * in-memory split does, while holding a long line only once. A reader is built with pointers to
 * four search marks, opens a path through a file system, and then hands out lines by next() or by
 * nextHolding(), which skips to a line with one of the marks asked for. Both return false at the
 * end and on failure alike, so status() must be asked afterwards to tell a read error from the
 * end.
 */
#include "extract/page_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/faulty_file_system.h"
#include "support/peak_memory.h"
#include "support/random_page.h"
#include "support/real_files.h"
#include "support/reference_lines.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ScopedTempDir;
using test::WriteFile;

const ByteSearch kMarks[] = {ByteSearch("Yahoo TimeStamp"), ByteSearch("Copyright"),
                             ByteSearch("http:"), ByteSearch("More Info")};
// Must stay in the order of kMarks: bit m of a nextHolding() request and index m of find() both
// mean the mark at place m.
const std::string_view kMarkTexts[] = {"Yahoo TimeStamp", "Copyright", "http:", "More Info"};

PageReader MarkReader() {
  return PageReader({&kMarks[0], &kMarks[1], &kMarks[2], &kMarks[3]});
}

std::vector<std::string> AllLines(const std::string& path) {
  PageReader reader = MarkReader();
  EXPECT_TRUE(reader.open(test::RealFiles(), path).ok());
  // Each line is copied into a string, so the result does not depend on how long a view from
  // next() stays valid.
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  EXPECT_TRUE(reader.status().ok()) << reader.status().message();
  EXPECT_FALSE(reader.next(line));  // the end stays the end
  return lines;
}

TEST(PageReader, LinesEndAsALineReadersDo) {
  ScopedTempDir dir;
  for (const test::LineEndCase& c : test::LineEndCases()) {
    SCOPED_TRACE(testing::PrintToString(c.contents));
    WriteFile(dir.file("p.html"), c.contents);
    EXPECT_EQ(AllLines(dir.file("p.html")), c.lines);
  }
}

// Calls of next() and nextHolding() with changing marks, mixed at random,
// against the plain line split: nextHolding() gives the next line that
// holds one of the marks asked for, and find() tells where each mark is in
// it.
TEST(PageReader, AgreesWithThePlainLineSplit) {
  ScopedTempDir dir;
  const std::string path = dir.file("p.html");
  test::RandomPage pages(1998, kPageBlockSize);
  for (int n = 0; n < 600; ++n) {
    // Every twentieth page is asked for at four blocks, so that lines and marks can fall across
    // block boundaries; the others are asked for at 1 to 3000 bytes.
    const std::string page = pages.make(n % 20 == 0 ? 4 * kPageBlockSize : 1 + pages.below(3000));
    WriteFile(path, page);
    const std::vector<std::string_view> expected = test::ReferenceLines(page);
    PageReader reader = MarkReader();
    ASSERT_TRUE(reader.open(test::RealFiles(), path).ok());
    SCOPED_TRACE("page " + std::to_string(n) + " of " + std::to_string(page.size()) + " bytes");
    std::size_t k = 0;  // the next line of expected not handed out
    for (int call = 0;; ++call) {
      // One of the 16 sets of four marks. The value 5, for instance, has bits 0 and 2 and asks for
      // "Yahoo TimeStamp" or "http:".
      const unsigned marks = static_cast<unsigned>(pages.below(16));
      std::string_view line;
      bool got = false;
      if (marks == 0) {
        got = reader.next(line);
      } else {
        got = reader.nextHolding(marks, line);
        auto holdsAsked = [&](std::string_view l) {
          for (std::size_t m = 0; m < 4; ++m)
            if ((marks >> m & 1u) && l.find(kMarkTexts[m]) != std::string_view::npos) return true;
          return false;
        };
        while (k < expected.size() && !holdsAsked(expected[k])) ++k;
      }
      // Here k stands at the line the reader should have given, or past the last one, so both must
      // run out on the same call.
      ASSERT_EQ(got, k < expected.size()) << "call " << call;
      if (!got) break;
      ASSERT_EQ(line, expected[k]) << "call " << call << ", line " << k;
      // All four marks are compared, also those not asked for; one that the line lacks must give
      // npos.
      for (std::size_t m = 0; m < 4; ++m) ASSERT_EQ(reader.find(m), line.find(kMarkTexts[m])) << m;
      ++k;
    }
    ASSERT_TRUE(reader.status().ok()) << reader.status().message();
  }
}

TEST(PageReader, HoldsALongLineOnce) {
  ScopedTempDir dir;
  // Just past a size at which a buffer growing by doubling copies itself.
  const std::size_t kLine = (33u << 20) + 1;
  // The first line holds no mark and is passed over. The long one is "http:" plus kLine bytes with
  // its CR LF taken off, hence the size kLine + 5.
  test::WriteLongFile(dir.file("T.html"), "first\nhttp:", 'x', kLine, "\r\nlast http:\n");
  test::PeakMemory peak;
  PageReader reader = MarkReader();
  ASSERT_TRUE(reader.open(test::RealFiles(), dir.file("T.html")).ok());
  std::string_view line;
  ASSERT_TRUE(reader.nextHolding(1u << 2, line));
  EXPECT_EQ(line.size(), kLine + 5);
  EXPECT_EQ(line.substr(0, 6), "http:x");
  // The line once, and room for small things (an eighth more, and freed
  // memory held back, in a sanitizer build).
  EXPECT_LE(peak.grown(), kLine + kLine / 8 + (8u << 20));
  ASSERT_TRUE(reader.nextHolding(1u << 2, line));
  EXPECT_EQ(line, "last http:");
  EXPECT_FALSE(reader.next(line));
}

TEST(PageReader, OnlyPlainFilesOpen) {
  ScopedTempDir dir;
  // An ordinary blocking open of a FIFO for reading waits for a writer. There is none here, so a
  // reader that waited would hang the test.
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0666), 0);
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0777), 0);
  for (const char* name : {"fifo", "folder", "missing"}) {
    PageReader reader = MarkReader();
    Status s = reader.open(test::RealFiles(), dir.file(name));
    EXPECT_FALSE(s.ok()) << name;
    EXPECT_NE(s.message().find(dir.file(name)), std::string::npos) << s.message();
    std::string_view line;
    EXPECT_FALSE(reader.next(line)) << name;
    EXPECT_FALSE(reader.nextHolding(1u, line)) << name;
  }
}

TEST(PageReader, ReadErrorEndsTheLinesAndNamesTheFile) {
  ScopedTempDir dir;
  const std::string path = dir.file("P.html");
  WriteFile(path, "Yahoo TimeStamp\nhttp:\n");
  test::FaultyFileSystem files;
  // The fault is set on reading, so open() still succeeds and the error shows in status() only
  // after nextHolding() has returned false.
  files.fail(test::FaultyFileSystem::Op::kRead, path, EIO);
  PageReader reader = MarkReader();
  Status opened = reader.open(files, path);
  ASSERT_TRUE(opened.ok()) << opened.message();
  std::string_view line;
  EXPECT_FALSE(reader.nextHolding(1u, line));
  EXPECT_FALSE(reader.status().ok());
  EXPECT_NE(reader.status().message().find(path), std::string::npos) << reader.status().message();
  EXPECT_FALSE(reader.next(line));
}

}  // namespace
}  // namespace pw
