/*
 * Tests how PosixFileSystem opens, reads, tells apart, creates, lists and removes the entries of a
 * real folder. SetUp() fills a fresh folder with a file, a folder, a fifo, a link to the file and
 * a link to nothing, and the tests refer to these by name; the listing test counts on nothing else
 * being there. Failures come back as a Status, where isNotFound() sets a missing path apart from
 * other errors. One test changes the umask and another the current folder, which the whole process
 * shares, so both put them back.
 */
#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace pw {
namespace {

using test::WriteFile;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_.file("page.html"), "a page");
    ASSERT_EQ(::mkdir(dir_.file("folder").c_str(), 0777), 0);
    ASSERT_EQ(::mkfifo(dir_.file("fifo").c_str(), 0666), 0);
    // Both link targets are relative, so they are looked up from the folder that holds the link,
    // not from the current one.
    ASSERT_EQ(::symlink("page.html", dir_.file("link").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", dir_.file("dangling").c_str()), 0);
  }

  PosixFileSystem files_;
  test::ScopedTempDir dir_;
};

// Each case either opens, whatever its kind, or is reported as not found. A folder and a fifo open
// too, and what they are is asked of the open file; a separate look at the path could meet a
// different entry by then.
TEST_F(PosixFileSystemTest, OpeningTellsWhatIsMissingInOneStep) {
  struct Case {
    const char* name;
    bool notFound;
    FileKind kind;  // of what opened
  } cases[] = {
      {"page.html", false, FileKind::kFile},
      {"link", false, FileKind::kFile},
      {"folder", false, FileKind::kDirectory},
      {"fifo", false, FileKind::kOther},  // opened without waiting for a writer
      {"missing.html", true, FileKind::kMissing},
      {"dangling", true, FileKind::kMissing},
      {"missing/page.html", true, FileKind::kMissing},
      {"page.html/page.html", true, FileKind::kMissing},  // a file on the way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ReadableFile> file;
    Status s = files_.openForReading(dir_.file(c.name), file);
    EXPECT_EQ(s.isNotFound(), c.notFound);
    EXPECT_EQ(s.ok(), !c.notFound);
    if (c.notFound) {
      EXPECT_EQ(file, nullptr);
      EXPECT_NE(s.message().find(dir_.file(c.name)), std::string::npos) << s.message();
    } else {
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(file->kind(), c.kind);
    }
  }
}

// The kind is told the same whether it is asked before the first read or
// after it, and a read from the start that stops short is the whole file,
// however it was learnt: a file's end is never guessed from a short read of
// something else.
TEST_F(PosixFileSystemTest, AFirstReadAndTheKindAgreeInEitherOrder) {
  // Exactly as long as the buffer, so its first read comes back full and gives no sign of the end,
  // while the 6 bytes of page.html stop short of 4096.
  const std::string block(4096, 'b');
  WriteFile(dir_.file("block.html"), block);
  WriteFile(dir_.file("empty.html"), "");
  struct Case {
    const char* name;
    FileKind kind;
    bool readOk;
    std::size_t got;  // of a first read of a block
  } cases[] = {
      {"page.html", FileKind::kFile, true, 6},     {"link", FileKind::kFile, true, 6},
      {"block.html", FileKind::kFile, true, 4096}, {"empty.html", FileKind::kFile, true, 0},
      {"folder", FileKind::kDirectory, false, 0},  {"fifo", FileKind::kOther, false, 0},
  };
  for (const Case& c : cases) {
    for (bool kindFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (kindFirst ? ", kind first" : ", read first"));
      std::unique_ptr<ReadableFile> file;
      ASSERT_TRUE(files_.openForReading(dir_.file(c.name), file).ok());
      if (kindFirst) {
        EXPECT_EQ(file->kind(), c.kind);
      }
      std::string bytes(block.size(), '\0');
      // A value that no case expects: a failed read that left it alone would not pass the check
      // for 0.
      std::size_t got = 99;
      const Status read = file->readAt(0, bytes.data(), bytes.size(), got);
      EXPECT_EQ(read.ok(), c.readOk) << read.message();
      if (!read.ok()) {
        EXPECT_NE(read.message().find(dir_.file(c.name)), std::string::npos);
      }
      EXPECT_EQ(got, c.got);
      EXPECT_EQ(file->kind(), c.kind);
      // The folder and the fifo stop here: they open and tell their kind, but have no bytes to
      // compare.
      if (!read.ok()) continue;
      EXPECT_EQ(bytes.substr(0, got), test::ReadFile(dir_.file(c.name)));
      // What follows the end, and a read in the middle.
      EXPECT_TRUE(file->readAt(got, bytes.data(), bytes.size(), got).ok());
      // Reading at the end is a success with no bytes, not an error.
      EXPECT_EQ(got, 0u);
      // A read from offset 2 gives the rest: 4 of the 6 bytes of page.html, 4094 of the 4096 of
      // block.html. The empty file has no middle to read.
      if (c.got > 2) {
        EXPECT_TRUE(file->readAt(2, bytes.data(), bytes.size(), got).ok());
        EXPECT_EQ(got, c.got - 2);
      }
      std::uint64_t size = 99;
      EXPECT_TRUE(file->size(size).ok());
      EXPECT_EQ(size, c.kind == FileKind::kFile ? c.got : 0u);
    }
  }
}

TEST_F(PosixFileSystemTest, KindsCreationRemovalAndListing) {
  // kindOf() follows a link and entryKindOf() looks at the entry itself. So the link to nothing is
  // missing to the first, yet still there, as kOther, to the second.
  EXPECT_EQ(files_.kindOf(dir_.file("link")), FileKind::kFile);
  EXPECT_EQ(files_.entryKindOf(dir_.file("link")), FileKind::kOther);
  EXPECT_EQ(files_.kindOf(dir_.file("dangling")), FileKind::kMissing);
  EXPECT_EQ(files_.entryKindOf(dir_.file("dangling")), FileKind::kOther);
  EXPECT_EQ(files_.kindOf(dir_.file("folder")), FileKind::kDirectory);
  EXPECT_EQ(files_.kindOf(dir_.file("fifo")), FileKind::kOther);

  EXPECT_TRUE(files_.createDirectory(dir_.file("folder")).ok());  // an existing one is fine
  EXPECT_FALSE(files_.createDirectory(dir_.file("page.html")).ok());
  EXPECT_TRUE(files_.createNewFile(dir_.file("new.txt")).ok());
  EXPECT_EQ(test::ReadFile(dir_.file("new.txt")), "");
  // A link to nothing counts as taken as well, though kindOf() calls it missing.
  for (const char* taken : {"new.txt", "dangling", "folder"})
    EXPECT_FALSE(files_.createNewFile(dir_.file(taken)).ok()) << taken;
  EXPECT_EQ(files_.kindOf(dir_.file("nowhere")), FileKind::kMissing);  // not made through a link

  EXPECT_TRUE(files_.removeFile(dir_.file("link")).ok());
  EXPECT_EQ(files_.kindOf(dir_.file("page.html")), FileKind::kFile);  // the link went, not its file
  EXPECT_TRUE(files_.removeFile(dir_.file("new.txt")).ok());
  // A file already gone is told as not found, so a caller can treat it differently from a removal
  // that was refused, as for the folder below.
  EXPECT_TRUE(files_.removeFile(dir_.file("new.txt")).isNotFound());
  EXPECT_FALSE(files_.removeFile(dir_.file("folder")).ok());

  std::vector<std::string> names;
  ASSERT_TRUE(files_.listFolder(dir_.path(), names).ok());
  std::sort(names.begin(), names.end());
  // The link and new.txt were removed above, and the entries "." and ".." are not listed.
  EXPECT_EQ(names, (std::vector<std::string>{"dangling", "fifo", "folder", "page.html"}));
  auto startsWithF = [](std::string_view name) { return name.starts_with('f'); };
  // names still holds the four from the call before; that only two are expected shows that a
  // listing replaces what the vector held. The filter keeps the names for which it returns true.
  ASSERT_TRUE(files_.listFolder(dir_.path(), names, startsWithF).ok());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fifo", "folder"}));
  EXPECT_TRUE(files_.listFolder(dir_.file("missing"), names).isNotFound());
}

TEST_F(PosixFileSystemTest, AnOwnerOnlyFileIsExactly0600WhateverTheUmask) {
  // The last mask is the hard one: a file created with mode 0600 under 0277 would come out as
  // 0400, which its owner cannot write.
  for (mode_t umask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
    SCOPED_TRACE(umask);
    // Put back before the first assertion, since a failed ASSERT leaves the test at once and later
    // tests would run under the odd mask.
    const mode_t before = ::umask(umask);
    // Each mask gets a file name of its own, because an existing file would make the creation
    // fail.
    const std::string path = dir_.file("secret" + std::to_string(umask));
    const Status made = files_.createOwnerOnlyFile(path);
    ::umask(before);
    ASSERT_TRUE(made.ok()) << made.message();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // 07777 drops the file type and keeps the permission, set-id and sticky bits, so a stray one
    // of those fails too.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 0);
  }
  for (const char* taken : {"page.html", "dangling", "folder"})
    EXPECT_FALSE(files_.createOwnerOnlyFile(dir_.file(taken)).ok()) << taken;
  EXPECT_EQ(files_.kindOf(dir_.file("nowhere")), FileKind::kMissing);  // not made through a link
}

TEST_F(PosixFileSystemTest, EnteringAFolderMakesItsNamesBare) {
  // Remembered so that the test can go back before the fixture removes the temporary folder.
  std::string before;
  ASSERT_TRUE(files_.currentDirectory(before).ok());
  ASSERT_TRUE(files_.setCurrentDirectory(dir_.file("folder")).ok());
  WriteFile("bare.txt", "here");
  EXPECT_EQ(test::ReadFile(dir_.file("folder/bare.txt")), "here");
  for (const char* bad : {"missing", "page.html"}) {
    Status s = files_.setCurrentDirectory(dir_.file(bad));
    EXPECT_FALSE(s.ok()) << bad;
    EXPECT_NE(s.message().find(dir_.file(bad)), std::string::npos) << s.message();
  }
  std::string now;
  ASSERT_TRUE(files_.currentDirectory(now).ok());
  EXPECT_EQ(now, dir_.file("folder"));  // a failure stays where it was
  ASSERT_TRUE(files_.setCurrentDirectory(before).ok());
}

}  // namespace
}  // namespace pw
