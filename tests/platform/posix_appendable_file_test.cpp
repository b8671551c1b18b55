/*
 * Tests appending through PosixFileSystem::openForAppending: where the bytes land, which paths are
 * refused, who has to wait and what a failed write leaves. The fixture gives each test a fresh
 * folder; its open() keeps the outcome in status_, and readAll() reads back through the open
 * handle, while ReadFile looks at the path on its own. A live handle keeps a second open of the
 * same path waiting, so a test ends the first one before it opens again on its own thread.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/posix_file_system.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ReadFile;
using test::WriteFile;

class AppendableFileTest : public testing::Test {
 protected:
  // Gives null on failure; the reason stays in status_ only until the next open(), so look at it
  // before opening again.
  std::unique_ptr<AppendableFile> open(const std::string& path) {
    std::unique_ptr<AppendableFile> file;
    status_ = files_.openForAppending(path, file);
    return file;
  }
  // The string is cut to what readAt() really gave, so a short read shows as missing bytes and not
  // as zeros at the end.
  std::string readAll(AppendableFile& file) {
    std::uint64_t size = 0;
    EXPECT_TRUE(file.size(size).ok());
    std::string bytes(size, '\0');
    std::size_t got = 0;
    EXPECT_TRUE(file.readAt(0, bytes.data(), bytes.size(), got).ok());
    bytes.resize(got);
    return bytes;
  }

  PosixFileSystem files_;
  test::ScopedTempDir dir_;
  // Has to stay below dir_: members are initialized in the order they are declared, and this one
  // calls dir_.file().
  const std::string path_ = dir_.file("IBM.csv");
  Status status_;
};

TEST_F(AppendableFileTest, MakesTheFileAndAddsEachWriteAtItsEnd) {
  std::unique_ptr<AppendableFile> file = open(path_);
  ASSERT_TRUE(file) << status_.message();
  EXPECT_EQ(readAll(*file), "");
  ASSERT_TRUE(file->append("head\n", AppendableFile::Sync::kToDisk).ok());
  ASSERT_TRUE(file->append("one\n", AppendableFile::Sync::kNone).ok());
  EXPECT_EQ(readAll(*file), "head\none\n");
  // Without this the open below would wait for a handle that its own thread still holds.
  file.reset();
  file = open(path_);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->append("two\n", AppendableFile::Sync::kNone).ok());
  EXPECT_EQ(ReadFile(path_), "head\none\ntwo\n");
}

TEST_F(AppendableFileTest, ALinkAFolderOrAFifoIsRefusedAndNothingIsMade) {
  const std::string target = dir_.file("elsewhere.csv");
  WriteFile(target, "kept");
  ASSERT_EQ(::symlink(target.c_str(), path_.c_str()), 0);
  EXPECT_FALSE(open(path_));
  EXPECT_NE(status_.message().find("is a link"), std::string::npos) << status_.message();
  EXPECT_NE(status_.message().find(path_), std::string::npos);
  EXPECT_EQ(ReadFile(target), "kept");

  const std::string dangling = dir_.file("dangling.csv");
  // An open that created its file through the link would make "nowhere", which is checked below.
  ASSERT_EQ(::symlink(dir_.file("nowhere").c_str(), dangling.c_str()), 0);
  EXPECT_FALSE(open(dangling));
  EXPECT_FALSE(test::PathExists(dir_.file("nowhere")));

  std::filesystem::create_directory(dir_.file("folder.csv"));
  EXPECT_FALSE(open(dir_.file("folder.csv")));
  ASSERT_EQ(::mkfifo(dir_.file("fifo.csv").c_str(), 0600), 0);
  EXPECT_FALSE(open(dir_.file("fifo.csv")));  // and does not wait for a writer
  EXPECT_NE(status_.message().find("not a plain file"), std::string::npos) << status_.message();
}

TEST_F(AppendableFileTest, ASecondOpenWaitsForTheFirstToEnd) {
  std::unique_ptr<AppendableFile> first = open(path_);
  ASSERT_TRUE(first);
  std::atomic<bool> opened{false};
  std::thread second([&] {
    std::unique_ptr<AppendableFile> file;
    ASSERT_TRUE(files_.openForAppending(path_, file).ok());
    opened = true;
    ASSERT_TRUE(file->append("second\n", AppendableFile::Sync::kNone).ok());
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(opened);
  ASSERT_TRUE(first->append("first\n", AppendableFile::Sync::kNone).ok());
  // This lets the open in the other thread return; joining before it would hang.
  first.reset();
  second.join();
  EXPECT_EQ(ReadFile(path_), "first\nsecond\n");
}

TEST_F(AppendableFileTest, AWaiterOpensTheFileARewriteRenamedOverThePath) {
  WriteFile(path_, "old\n");
  std::unique_ptr<AppendableFile> rewriter = open(path_);
  ASSERT_TRUE(rewriter);
  std::thread appender([&] {
    std::unique_ptr<AppendableFile> file;
    ASSERT_TRUE(files_.openForAppending(path_, file).ok());
    ASSERT_TRUE(file->append("appended\n", AppendableFile::Sync::kNone).ok());
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The waiter may already have the old file open when the rename puts a new one under the path.
  // If it kept the old one, "appended" would go to a file without a name and the path would read
  // only "rewritten".
  WriteFile(path_ + ".new", "rewritten\n");
  ASSERT_EQ(::rename((path_ + ".new").c_str(), path_.c_str()), 0);
  rewriter.reset();
  appender.join();
  EXPECT_EQ(ReadFile(path_), "rewritten\nappended\n");
}

TEST_F(AppendableFileTest, AWriteThatFailsPartWayLeavesNothingOfItself) {
  std::unique_ptr<AppendableFile> file = open(path_);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->append("header\n", AppendableFile::Sync::kNone).ok());
  {
    // "header\n" takes 7 bytes, so under a limit of 10 only 3 bytes of the record can go in before
    // the write fails. The append has to take those back.
    test::FileSizeLimit limit(10);
    const Status s = file->append("a record that does not fit\n", AppendableFile::Sync::kNone);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find(path_), std::string::npos) << s.message();
  }
  EXPECT_EQ(ReadFile(path_), "header\n");
  // This brings the file to 12 bytes, past the limit, so it also needs the limit to have ended
  // with its block.
  ASSERT_TRUE(file->append("fits\n", AppendableFile::Sync::kNone).ok());
  EXPECT_EQ(ReadFile(path_), "header\nfits\n");
}

}  // namespace
}  // namespace pw
