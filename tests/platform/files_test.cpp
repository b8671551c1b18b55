/*
 * Checks line reading, atomic replacement of files and the clearing of leftover temporaries, on
 * real files in temporary folders. A writer is opened on a target, written to, and then committed,
 * aborted or destroyed; until the commit the target keeps its old contents while the new ones
 * gather in a temporary beside it. Folder listings are therefore compared as well as contents,
 * since a temporary left behind shows up there. The last test ties writer and clean-up together:
 * the names the one makes must have the form the other looks for.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ReadFile;
using test::WriteFile;

std::vector<std::string> ReadLines(const std::string& path) {
  LineReader reader;
  EXPECT_TRUE(reader.open(path).ok());
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  // next() returns false both at the end and on a failed read; the status tells the two apart.
  EXPECT_TRUE(reader.status().ok()) << reader.status().message();
  EXPECT_FALSE(reader.next(line));  // the end stays the end
  return lines;
}

// The names come in no set order, so a caller expecting more than one has to sort them.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

// A line feed at the very end starts no further line, so "a\n" would be one line and not two. The
// last case passes its lengths, because a string made from the bare literal would stop at the zero
// byte.
TEST(LineReaderTest, LinesEndAtLineFeedTakingACarriageReturnWithIt) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string contents;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"IBM \r\nMSFT\r\n", {"IBM ", "MSFT"}},
      {"a\nb", {"a", "b"}},            // last line without a line feed
      {"\n\r\n\n", {"", "", ""}},      // empty lines are lines
      {"one\rtwo\r", {"one\rtwo\r"}},  // a lone CR ends nothing
      {"a\r\r\nb\r", {"a\r", "b\r"}},  // only the CR right before LF goes
      {std::string("x\0y\x80\xe4\xff\r\nz", 9), {std::string("x\0y\x80\xe4\xff", 6), "z"}},
  };
  test::ScopedTempDir dir;
  for (const Case& c : cases) {
    // PrintToString escapes control bytes, so a failure message shows which case with CR and LF it
    // was.
    SCOPED_TRACE(testing::PrintToString(c.contents));
    WriteFile(dir.file("lines.txt"), c.contents);
    EXPECT_EQ(ReadLines(dir.file("lines.txt")), c.lines);
  }
}

TEST(LineReaderTest, LineLongerThanTheReadChunkComesWhole) {
  test::ScopedTempDir dir;
  std::string longLine;
  // The alphabet repeats every 26 letters, so a piece lost or read twice shifts the letters after
  // it and shows up, unless its length is a multiple of 26.
  for (int i = 0; i < 300000; ++i) longLine += static_cast<char>('a' + i % 26);
  WriteFile(dir.file("long.txt"), "first\r\n" + longLine + "\r\n" + longLine);
  EXPECT_EQ(ReadLines(dir.file("long.txt")),
            (std::vector<std::string>{"first", longLine, longLine}));
  // A CR LF split between two reads still ends the line as one.
  for (std::size_t n = 65534; n <= 65537; ++n) {
    // The CR stands at offset n and the LF at n + 1. With n = 65535 the CR is the last of the
    // first 65536 bytes and the LF the first of the next; the other lengths put the pair just
    // before or after that border.
    WriteFile(dir.file("split.txt"), std::string(n, 'x') + "\r\ny\r\n");
    EXPECT_EQ(ReadLines(dir.file("split.txt")),
              (std::vector<std::string>{std::string(n, 'x'), "y"}))
        << n;
  }
}

TEST(LineReaderTest, MissingFileFailsToOpenWithItsName) {
  test::ScopedTempDir dir;
  LineReader reader;
  Status s = reader.open(dir.file("t_list.txt"));
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("t_list.txt"), std::string::npos) << s.message();
  std::string line;
  // After a failed open there are no lines, so a loop over next() simply does not run.
  EXPECT_FALSE(reader.next(line));
}

TEST(LineReaderTest, OnlyPlainFilesOpenAndNothingWaits) {
  // A FIFO without a writer would hold a plain open for ever.
  test::ScopedTempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0666), 0);
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0777), 0);
  for (const char* name : {"fifo", "folder"}) {
    LineReader reader;
    // A folder has to be refused here already, not at the first read, and the message must name
    // the path.
    Status s = reader.open(dir.file(name));
    EXPECT_FALSE(s.ok()) << name;
    EXPECT_NE(s.message().find(dir.file(name)), std::string::npos) << s.message();
    std::string line;
    EXPECT_FALSE(reader.next(line)) << name;
  }
}

class AtomicFileWriterTest : public ::testing::Test {
 protected:
  // The old text is longer than the new one, so writing over it in place would leave a visible
  // tail.
  void SetUp() override { WriteFile(target_, "old contents, longer than the new"); }

  // The listing must hold the target and nothing else, which also proves that no temporary is
  // left.
  void expectOldFileAlone() {
    EXPECT_EQ(ReadFile(target_), "old contents, longer than the new");
    EXPECT_EQ(FilesIn(dir_.path()), std::vector<std::string>{"page.html"});
  }

  test::ScopedTempDir dir_;
  std::string target_ = dir_.file("page.html");
};

TEST_F(AtomicFileWriterTest, CommitReplacesTheWholeFile) {
  AtomicFileWriter writer;
  ASSERT_TRUE(writer.open(target_).ok());
  ASSERT_TRUE(writer.write("new").ok());
  // The explicit length carries the zero byte along. The file must end up with exactly 6 bytes,
  // with CR LF untouched.
  ASSERT_TRUE(writer.write(std::string_view("\0\r\n", 3)).ok());
  EXPECT_EQ(ReadFile(target_), "old contents, longer than the new");  // not before commit
  ASSERT_TRUE(writer.commit().ok());
  EXPECT_EQ(ReadFile(target_), std::string("new\0\r\n", 6));
  EXPECT_EQ(FilesIn(dir_.path()), std::vector<std::string>{"page.html"});
  // A commit finishes the writer, so a further write or a second commit is an error.
  EXPECT_FALSE(writer.write("more").ok());
  EXPECT_FALSE(writer.commit().ok());

  // Empty contents still replace the file; they do not mean "nothing to do".
  ASSERT_TRUE(WriteFileAtomically(target_, "").ok());
  EXPECT_EQ(ReadFile(target_), "");
}

TEST_F(AtomicFileWriterTest, ReplacementKeepsThePermissionsOfTheOldFile) {
  // The rename puts a new file in the old one's place, so the mode has to be carried over. 0600
  // differs from the 0644 a new file commonly gets, so a lost mode is noticed.
  ASSERT_EQ(::chmod(target_.c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileAtomically(target_, "secret").ok());
  struct stat st {};
  ASSERT_EQ(::stat(target_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Renaming onto the link itself would turn it into a plain file and leave the real one stale. The
// writer has to follow the link first and replace the file at its end, with the temporary in that
// file's folder.
TEST(AtomicFileWriterLinks, ALinkStaysAndWhatItNamesIsReplacedBesideItself) {
  struct Case {
    const char* name;
    std::string linkTo;  // "{dir}" stands for the folder
    std::string target;  // the file the link names, within the folder
    bool targetExists;
  } cases[] = {
      {"relative", "real.html", "real.html", true},
      {"into a subfolder", "sub/real.html", "sub/real.html", true},
      {"absolute", "{dir}/sub/abs.html", "sub/abs.html", true},
      {"link to a link", "hop", "sub/real.html", true},
      {"dangling", "sub/new.html", "sub/new.html", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedTempDir dir;
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0777), 0);
    // Made for each case but used only by "link to a link", where t_list.txt leads to hop and hop
    // to sub/real.html.
    ASSERT_EQ(::symlink("sub/real.html", dir.file("hop").c_str()), 0);
    const std::string target = dir.file(c.target);
    if (c.targetExists) {
      WriteFile(target, "old");
      ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    }
    std::string linkTo = c.linkTo;
    // substr(5) drops "{dir}" and keeps the slash, so "{dir}/sub/abs.html" becomes the folder's
    // path followed by "/sub/abs.html".
    if (linkTo.rfind("{dir}", 0) == 0) linkTo = dir.path() + linkTo.substr(5);
    const std::string link = dir.file("t_list.txt");
    ASSERT_EQ(::symlink(linkTo.c_str(), link.c_str()), 0);

    ASSERT_TRUE(WriteFileAtomically(link, "new").ok());
    char buffer[4096];
    // readlink adds no closing zero byte, so n gives the length. On a plain file it returns -1,
    // which is how a replaced link shows.
    ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    ASSERT_GT(n, 0) << "the link was replaced";
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), linkTo);
    EXPECT_EQ(ReadFile(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // In the dangling case the file is new and there is no old mode to keep.
    if (c.targetExists) {
      EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    // No temporary is left in either folder.
    for (const std::string& folder : {dir.path(), dir.file("sub")}) {
      for (const std::string& name : FilesIn(folder))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << folder << "/" << name;
    }
  }
}

TEST(AtomicFileWriterLinks, LinkLoopFailsAndStays) {
  test::ScopedTempDir dir;
  const std::string link = dir.file("t_list.txt");
  // The link names itself, so following it never reaches a file. lstat below looks at the link,
  // where stat would fail on the loop.
  ASSERT_EQ(::symlink("t_list.txt", link.c_str()), 0);
  EXPECT_FALSE(WriteFileAtomically(link, "new").ok());
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"t_list.txt"});
}

TEST_F(AtomicFileWriterTest, AbortOrDestroyKeepsTheOldFile) {
  {
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.open(target_).ok());
    ASSERT_TRUE(writer.write("half a page").ok());
    writer.abort();
    // Checked while the writer still exists, so it is abort() that removed the temporary; the
    // second block leaves that to the destructor.
    expectOldFileAlone();
  }
  {
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.open(target_).ok());
    ASSERT_TRUE(writer.write("half a page").ok());
  }
  expectOldFileAlone();
}

TEST_F(AtomicFileWriterTest, FailedWriteKeepsTheOldFile) {
  Status s;
  {
    // 10000 bytes do not fit under a limit of 4096, so the write must fail. The writer is declared
    // after the limit and so is destroyed first, and both are gone before the folder is checked.
    test::FileSizeLimit limit(4096);
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.open(target_).ok());
    s = writer.write(std::string(10000, 'x'));
  }
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("page.html"), std::string::npos) << s.message();
  expectOldFileAlone();
}

TEST_F(AtomicFileWriterTest, FailedRenameRemovesTheTemporary) {
  const std::string folder = dir_.file("folder");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  AtomicFileWriter writer;
  // Opening and writing succeed because they touch only the temporary beside the folder. The
  // commit fails, since a plain file cannot be renamed over a directory.
  ASSERT_TRUE(writer.open(folder).ok());
  ASSERT_TRUE(writer.write("x").ok());
  EXPECT_FALSE(writer.commit().ok());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // Has to go first, as the next check expects page.html to be the only entry.
  std::filesystem::remove(folder);
  expectOldFileAlone();
}

TEST_F(AtomicFileWriterTest, OpenFailsWhereNoFileCanBeMade) {
  AtomicFileWriter writer;
  Status missing = writer.open(dir_.file("missing/page.html"));
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("missing/page.html"), std::string::npos) << missing.message();
  EXPECT_FALSE(writer.write("x").ok());
  EXPECT_FALSE(WriteFileAtomically(dir_.file("missing/page.html"), "x").ok());

  // Permission bits do not stop root; a plain file where the folder should
  // be stops everyone.
  Status notFolder = writer.open(target_ + "/page.html");
  EXPECT_FALSE(notFolder.ok());
  EXPECT_NE(notFolder.message().find("page.html/page.html"), std::string::npos)
      << notFolder.message();
  expectOldFileAlone();
}

// A temporary is named after its target, with ".tmp" and eight lower-case hexadecimal digits
// added. Such a file is removed only if it is a plain file and the caller's function accepts the
// target's name.
TEST(LeftoverTemporaries, OnlyExactTemporaryNamesOfOurFilesGo) {
  test::ScopedTempDir dir;
  const std::vector<std::string> removed = {"ABC.html.tmp0123abcd", "x y.html.tmpffffffff"};
  const std::vector<std::string> kept = {
      "ABC.html",
      "ABC.html.tmp0123abc",    // seven digits
      "ABC.html.tmp0123abcde",  // nine
      "ABC.html.tmp0123ABCD",   // upper case is not what the writer makes
      "ABC.html.tmp0123abcg",
      "ABC.html.tmp",
      ".tmp0123abcd",              // a temporary of nothing
      "notes.txt.tmp0123abcd",     // not a target of ours
      "ABC.html.tmp0123abcd.bak",  // more after the digits
  };
  for (const std::string& name : removed) WriteFile(dir.file(name), "half a page");
  for (const std::string& name : kept) WriteFile(dir.file(name), "keep");
  // Only plain files: a folder or a link of that name stays.
  ASSERT_EQ(::mkdir(dir.file("DIR.html.tmp01234567").c_str(), 0777), 0);
  ASSERT_EQ(::symlink("ABC.html", dir.file("LNK.html.tmp01234567").c_str()), 0);

  std::vector<std::string> asked;
  const int count = RemoveLeftoverTemporaries(dir.path(), [&](std::string_view target) {
    asked.emplace_back(target);
    // The size is tested first because size() - 5 would wrap around for a shorter name.
    return target.size() > 5 && target.substr(target.size() - 5) == ".html";
  });
  // DIR.html and LNK.html are accepted by the function too, yet their entries stay because they
  // are not plain files; that leaves 2 and not 4.
  EXPECT_EQ(count, 2);
  std::vector<std::string> left = FilesIn(dir.path());
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = kept;
  expected.push_back("DIR.html.tmp01234567");
  expected.push_back("LNK.html.tmp01234567");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  std::sort(asked.begin(), asked.end());
  // Asked only about names of exactly the temporaries' form.
  EXPECT_EQ(asked, (std::vector<std::string>{"ABC.html", "DIR.html", "LNK.html", "notes.txt",
                                             "x y.html"}));
  // A folder that does not exist counts as having nothing to remove.
  EXPECT_EQ(RemoveLeftoverTemporaries(dir.file("missing"), [](std::string_view) { return true; }),
            0);

  // The names the writer gives are of that form.
  AtomicFileWriter writer;
  // The first clean-up took the matching ABC.html temporary, so the 1 counted below can only be
  // the file that open() has just made.
  ASSERT_TRUE(writer.open(dir.file("ABC.html")).ok());
  EXPECT_EQ(RemoveLeftoverTemporaries(dir.path(),
                                      [](std::string_view target) { return target == "ABC.html"; }),
            1);
}

}  // namespace
}  // namespace pw
