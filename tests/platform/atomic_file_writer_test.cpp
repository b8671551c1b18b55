/*
 * Runs the atomic writer against real files in temporary folders and checks what is on disk after
 * success and after failure. A writer is opened on a target, written to in pieces and then
 * committed; until the commit the target keeps its old bytes. WriteFileAtomically does the same in
 * one call. With kFollow a symbolic link stays and the file it names is replaced; with kReplace a
 * regular file takes the place of the link.
 */
#include "platform/atomic_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::FilesIn;
using test::ReadFile;
using test::WriteFile;
using Links = AtomicFileWriter::Links;
constexpr Links kFollow = Links::kFollow;
constexpr Links kReplace = Links::kReplace;

class AtomicFileWriterTest : public ::testing::Test {
 protected:
  // The old text is longer than anything the tests commit over it, so an overwrite in place
  // without truncation would leave a tail of it behind.
  void SetUp() override { WriteFile(target_, "old contents, longer than the new"); }

  // Compares the whole listing and not just the target, so a leftover temporary fails it too. The
  // folder must hold nothing else when this is called.
  void expectOldFileAlone() {
    EXPECT_EQ(ReadFile(target_), "old contents, longer than the new");
    EXPECT_EQ(FilesIn(dir_.path()), std::vector<std::string>{"page.html"});
  }

  PosixFileSystem files_;
  test::ScopedTempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  std::string target_ = dir_.file("page.html");
};

TEST_F(AtomicFileWriterTest, CommitReplacesTheWholeFile) {
  AtomicFileWriter writer;
  ASSERT_TRUE(writer.open(files_, target_, kReplace).ok());
  ASSERT_TRUE(writer.write("new").ok());
  // The length is given because a bare literal would end at its leading NUL and write nothing.
  ASSERT_TRUE(writer.write(std::string_view("\0\r\n", 3)).ok());
  EXPECT_EQ(ReadFile(target_), "old contents, longer than the new");  // not before commit
  ASSERT_TRUE(writer.commit().ok());
  EXPECT_EQ(ReadFile(target_), std::string("new\0\r\n", 6));
  EXPECT_EQ(FilesIn(dir_.path()), std::vector<std::string>{"page.html"});
  EXPECT_FALSE(writer.write("more").ok());
  EXPECT_FALSE(writer.commit().ok());

  for (Links links : {kFollow, kReplace}) {
    ASSERT_TRUE(WriteFileAtomically(files_, target_, links, "").ok());
    EXPECT_EQ(ReadFile(target_), "");
  }
}

TEST_F(AtomicFileWriterTest, ReplacementKeepsThePermissionsOfTheOldFile) {
  for (Links links : {kFollow, kReplace}) {
    ASSERT_EQ(::chmod(target_.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomically(files_, target_, links, "secret").ok());
    struct stat st {};
    ASSERT_EQ(::stat(target_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::chmod(target_.c_str(), 0644), 0);
  }
}

TEST(AtomicFileWriterLinks, ALinkStaysAndWhatItNamesIsReplacedBesideItself) {
  PosixFileSystem files;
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
    // Only the "link to a link" case goes through hop: there t_list.txt leads to hop, and hop to
    // sub/real.html.
    ASSERT_EQ(::symlink("sub/real.html", dir.file("hop").c_str()), 0);
    const std::string target = dir.file(c.target);
    if (c.targetExists) {
      WriteFile(target, "old");
      ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    }
    std::string linkTo = c.linkTo;
    // Five is the length of "{dir}", so "{dir}/sub/abs.html" becomes the folder's path followed by
    // "/sub/abs.html".
    if (linkTo.rfind("{dir}", 0) == 0) linkTo = dir.path() + linkTo.substr(5);
    const std::string link = dir.file("t_list.txt");
    ASSERT_EQ(::symlink(linkTo.c_str(), link.c_str()), 0);

    ASSERT_TRUE(WriteFileAtomically(files, link, kFollow, "new").ok());
    char buffer[4096];
    // readlink fails on a regular file, so a positive count proves that the link is still there.
    // It adds no terminating NUL, hence the string built from n bytes.
    ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    ASSERT_GT(n, 0) << "the link was replaced";
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), linkTo);
    EXPECT_EQ(ReadFile(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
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

// A file the program owns: whatever link stands in its place is replaced
// by the new file, and nothing it names is opened, written or made.
TEST(AtomicFileWriterLinks, ReplacingPutsTheNewFileInThePlaceOfTheLink) {
  PosixFileSystem files;
  struct Case {
    const char* name;
    std::string linkTo;  // "{elsewhere}" stands for a folder outside
  } cases[] = {
      {"to a file elsewhere", "{elsewhere}/victim.html"},
      {"dangling", "{elsewhere}/made.html"},
      {"to a link", "hop"},
      {"to itself", "page.html"},
      {"to a folder", "{elsewhere}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedTempDir dir, elsewhere;
    WriteFile(elsewhere.file("victim.html"), "the victim");
    // Mode 0400 lacks the owner's write bit, so a mode copied through the link would fail the 0200
    // check below.
    ASSERT_EQ(::chmod(elsewhere.file("victim.html").c_str(), 0400), 0);
    ASSERT_EQ(::symlink(elsewhere.file("victim.html").c_str(), dir.file("hop").c_str()), 0);
    std::string linkTo = c.linkTo;
    if (linkTo.rfind("{elsewhere}", 0) == 0) linkTo = elsewhere.path() + linkTo.substr(11);
    const std::string page = dir.file("page.html");
    ASSERT_EQ(::symlink(linkTo.c_str(), page.c_str()), 0);

    ASSERT_TRUE(WriteFileAtomically(files, page, kReplace, "new").ok());
    struct stat st {};
    // lstat looks at the path itself; stat would follow a surviving link and report the file
    // behind it.
    ASSERT_EQ(::lstat(page.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_NE(st.st_mode & 0200, 0u) << "the victim's permissions are not taken";
    EXPECT_EQ(ReadFile(page), "new");
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"hop", "page.html"}));
    EXPECT_EQ(FilesIn(elsewhere.path()), std::vector<std::string>{"victim.html"});
    EXPECT_EQ(ReadFile(elsewhere.file("victim.html")), "the victim");
  }
}

TEST(AtomicFileWriterLinks, LinkLoopFailsAndStays) {
  PosixFileSystem files;
  test::ScopedTempDir dir;
  const std::string link = dir.file("t_list.txt");
  // The link names itself, so following it never reaches a file. With kReplace such a loop is no
  // obstacle, as the "to itself" case above shows.
  ASSERT_EQ(::symlink("t_list.txt", link.c_str()), 0);
  EXPECT_FALSE(WriteFileAtomically(files, link, kFollow, "new").ok());
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"t_list.txt"});
}

TEST_F(AtomicFileWriterTest, AbortOrDestroyKeepsTheOldFile) {
  {
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.open(files_, target_, kReplace).ok());
    ASSERT_TRUE(writer.write("half a page").ok());
    writer.abort();
    // Checked while the writer is still alive, so the cleanup seen here is that of abort() and not
    // of the destructor.
    expectOldFileAlone();
  }
  {
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.open(files_, target_, kReplace).ok());
    ASSERT_TRUE(writer.write("half a page").ok());
  }
  // Neither commit() nor abort() was called this time; leaving the scope alone has to discard the
  // half page.
  expectOldFileAlone();
}

TEST_F(AtomicFileWriterTest, FailedWriteKeepsTheOldFile) {
  Status s;
  {
    // The 10000 bytes written below exceed this limit of 4096. It is declared before the writer
    // and so outlives it, and the status is kept outside the block so that the checks run after
    // both are gone.
    test::FileSizeLimit limit(4096);
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.open(files_, target_, kReplace).ok());
    s = writer.write(std::string(10000, 'x'));
  }
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("page.html"), std::string::npos) << s.message();
  expectOldFileAlone();
}

TEST_F(AtomicFileWriterTest, FailedRenameRemovesTheTemporary) {
  const std::string folder = dir_.file("folder");
  // A file cannot be renamed over a directory, so open and write succeed and the failure comes
  // only at commit.
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  AtomicFileWriter writer;
  ASSERT_TRUE(writer.open(files_, folder, kReplace).ok());
  ASSERT_TRUE(writer.write("x").ok());
  EXPECT_FALSE(writer.commit().ok());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The folder has to go before the listing is compared with page.html alone. The writer still
  // exists at that point, so the temporary must have been removed by the failed commit itself.
  std::filesystem::remove(folder);
  expectOldFileAlone();
}

TEST_F(AtomicFileWriterTest, OpenFailsWhereNoFileCanBeMade) {
  AtomicFileWriter writer;
  Status missing = writer.open(files_, dir_.file("missing/page.html"), kReplace);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("missing/page.html"), std::string::npos) << missing.message();
  EXPECT_FALSE(writer.write("x").ok());
  EXPECT_FALSE(WriteFileAtomically(files_, dir_.file("missing/page.html"), kFollow, "x").ok());

  // Permission bits do not stop root; a plain file where the folder should
  // be stops everyone.
  Status notFolder = writer.open(files_, target_ + "/page.html", kReplace);
  EXPECT_FALSE(notFolder.ok());
  EXPECT_NE(notFolder.message().find("page.html/page.html"), std::string::npos)
      << notFolder.message();
  expectOldFileAlone();
}

}  // namespace
}  // namespace pw
