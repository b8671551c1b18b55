#include "platform/leftover_temporaries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file_writer.h"
#include "platform/constant_sweep.h"
#include "platform/posix_file_system.h"
#include "platform/temporary_name.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::FilesIn;
using test::WriteFile;

TEST(LeftoverTemporaries, OnlyExactTemporaryNamesOfOurFilesGo) {
  test::ScopedTempDir dir;
  PosixFileSystem files;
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
  const int count = RemoveLeftoverTemporaries(files, dir.path(), [&](std::string_view target) {
    asked.emplace_back(target);
    return target.size() > 5 && target.substr(target.size() - 5) == ".html";
  });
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
  EXPECT_EQ(
      RemoveLeftoverTemporaries(files, dir.file("missing"), [](std::string_view) { return true; }),
      0);
}

// A temporary that a writer is still writing (another copy of the program,
// say) is not a leftover: it stays, and the writer's page arrives.
TEST(LeftoverTemporaries, ATemporaryBeingWrittenStays) {
  test::ScopedTempDir dir;
  PosixFileSystem files;
  auto abc = [](std::string_view target) { return target == "ABC.html"; };
  AtomicFileWriter writer;
  ASSERT_TRUE(writer.open(files, dir.file("ABC.html"), AtomicFileWriter::Links::kReplace).ok());
  ASSERT_TRUE(writer.write("new page").ok());
  const std::vector<std::string> names = FilesIn(dir.path());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(TemporaryTarget(names[0]), "ABC.html");  // the writer's name is of that form
  EXPECT_EQ(RemoveLeftoverTemporaries(files, dir.path(), abc), 0);
  ASSERT_TRUE(writer.commit().ok());
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"ABC.html"}));

  // The same name left behind by a writer that is gone goes.
  WriteFile(dir.file(names[0]), "half a page");
  EXPECT_EQ(RemoveLeftoverTemporaries(files, dir.path(), abc), 1);
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"ABC.html"}));
}

// Another copy sweeping the folder at every moment (windows starting while
// a pellwick get writes) never takes a temporary from its writer: not
// just after it is made, nor just before it becomes the page.
TEST(LeftoverTemporaries, ASweepAtAnyMomentLeavesEveryWriterItsTemporary) {
  test::ScopedTempDir dir;
  PosixFileSystem files;
  test::ConstantSweep sweep(files, dir.path());
  int failed = 0;
  std::string firstFailure;
  for (int i = 0; i < 2000 && failed < 10; ++i) {
    const std::string page = "page " + std::to_string(i);
    Status s =
        WriteFileAtomically(files, dir.file("ABC.html"), AtomicFileWriter::Links::kReplace, page);
    if (s.ok() && test::ReadFile(dir.file("ABC.html")) != page)
      s = Status::Error("the page read back is not the one written");
    if (!s.ok() && failed++ == 0) firstFailure = s.message();
  }
  const int swept = sweep.stop();
  EXPECT_EQ(failed, 0) << firstFailure;
  EXPECT_EQ(swept, 0);
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"ABC.html"}));
}

}  // namespace
}  // namespace pw
