/*
 * Tests files that have one holder at a time. hold() takes a given path and answers kHeld, kBusy
 * or kFailed, while holdTemporary() makes a new name next to a target. The HeldFile they give is
 * appended to, truncated and read back through a FileReader, and its name goes with remove() or
 * with the destructor. The tests also check what becomes of files that were there before, and that
 * sweeps for leftovers running in other threads leave a held temporary alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "platform/file_reader.h"
#include "platform/leftover_temporaries.h"
#include "platform/posix_file_system.h"
#include "platform/temporary_name.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ReadFile;
using test::WriteFile;

// Reads at most 64 bytes, enough for the texts used here; longer content would come back cut.
std::string ReadHeld(const HeldFile& held) {
  FileReader reader;
  EXPECT_TRUE(reader.open(held).ok());
  std::string bytes(64, '\0');
  std::size_t got = 0;
  EXPECT_TRUE(reader.read(bytes.data(), bytes.size(), got).ok());
  bytes.resize(got);
  return bytes;
}

// lstat() does not follow links, so the mode is that of the entry under the path itself.
unsigned Mode(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

class HeldFileTest : public testing::Test {
 protected:
  HeldFile::Hold hold(const std::string& path, std::unique_ptr<HeldFile>& file) {
    return files_.hold(path, file, error_);
  }

  PosixFileSystem files_;
  test::ScopedTempDir dir_;
  const std::string path_ = dir_.file("usaic.tmp");
  Status error_;
};

TEST_F(HeldFileTest, OneHolderAtATimeAndTheFileGoesWithTheHold) {
  std::unique_ptr<HeldFile> first, second;
  ASSERT_EQ(hold(path_, first), HeldFile::Hold::kHeld) << error_.message();
  // A path that is taken is answered at once and without a file, even to the same process; nothing
  // waits here.
  EXPECT_EQ(hold(path_, second), HeldFile::Hold::kBusy);
  EXPECT_EQ(second, nullptr);

  ASSERT_TRUE(first->append("plain").ok());
  ASSERT_TRUE(first->append(" text").ok());
  EXPECT_EQ(ReadHeld(*first), "plain text");
  // The next append has to start at the beginning again, or "new" would land after the 10 bytes of
  // "plain text".
  ASSERT_TRUE(first->truncate().ok());
  ASSERT_TRUE(first->append("new").ok());
  EXPECT_EQ(ReadFile(path_), "new");

  first->remove();
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_FALSE(first->append("after").ok());
  // The path is free as soon as remove() is done, although the first object is still alive.
  ASSERT_EQ(hold(path_, second), HeldFile::Hold::kHeld) << error_.message();
  {
    std::unique_ptr<HeldFile> scoped;
    EXPECT_EQ(hold(dir_.file("other.tmp"), scoped), HeldFile::Hold::kHeld);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.file("other.tmp")));  // the destructor removes it
}

// By its name a leftover looks like a file in use; only whether somebody holds it tells them
// apart. Neither the old text nor the old mode 0644 may survive.
TEST_F(HeldFileTest, ALeftoverNobodyHoldsIsReplacedByAnEmptyOwnerOnlyFile) {
  WriteFile(path_, "plaintext left by a crash");
  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  const mode_t oldMask = ::umask(0277);  // would leave the owner unable to write
  std::unique_ptr<HeldFile> held;
  HeldFile::Hold result = hold(path_, held);
  ::umask(oldMask);
  ASSERT_EQ(result, HeldFile::Hold::kHeld) << error_.message();
  EXPECT_EQ(ReadFile(path_), "");
  EXPECT_EQ(Mode(path_), 0600u);
}

// A held temporary is locked before its name can be seen: another copy
// sweeping for leftovers the whole time never takes it, nor makes it fail.
TEST_F(HeldFileTest, AHeldTemporaryIsNeverTakenByASweep) {
  const std::string target = dir_.file("index.sqlite");
  // Stopped and joined however the test ends.
  std::vector<std::jthread> sweepers;
  // These sweeps accept every target, so only the hold keeps them from taking a temporary.
  for (int k = 0; k < 4; ++k)
    sweepers.emplace_back([&](std::stop_token stop) {
      while (!stop.stop_requested())
        RemoveLeftoverTemporaries(files_, dir_.path(), [](std::string_view) { return true; });
    });
  for (int i = 0; i < 3000; ++i) {
    std::unique_ptr<HeldFile> held;
    ASSERT_TRUE(files_.holdTemporary(target, held).ok()) << i;
    // The name has to be of the form a sweep looks for. Otherwise the sweepers would pass it over
    // and the test would prove nothing about the lock.
    ASSERT_EQ(TemporaryTarget(std::filesystem::path(held->path()).filename().string()),
              "index.sqlite");
    ASSERT_TRUE(held->append("part").ok());
    // Appending alone would not show a loss, since writes to an open file still succeed after its
    // name is removed.
    ASSERT_TRUE(held->isReachedBy(held->path())) << i;
    EXPECT_EQ(ReadHeld(*held), "part");
    EXPECT_EQ(Mode(held->path()), 0600u);
    held->remove();
  }
}

TEST_F(HeldFileTest, LinksFoldersAndMissingFoldersAreRefused) {
  const std::string target = dir_.file("target");
  WriteFile(target, "not to be touched");
  ASSERT_EQ(::symlink(target.c_str(), path_.c_str()), 0);
  const std::string folder = dir_.file("folder");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const std::string dangling = dir_.file("dangling");
  ASSERT_EQ(::symlink(dir_.file("nowhere").c_str(), dangling.c_str()), 0);
  const std::string fifo = dir_.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  // For the dangling link, the folder and the missing folder, the text looked for is part of the
  // path, so those cases check that the message names it.
  struct Case {
    std::string path;
    const char* says;
  } cases[] = {
      {path_, "is a link"},
      {dangling, "dangling"},  // never created through the link
      {folder, "folder"},
      {fifo, "not a plain file"},  // and the open does not hang
      {dir_.file("missing/usaic.tmp"), "missing/usaic.tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::unique_ptr<HeldFile> held;
    EXPECT_EQ(hold(c.path, held), HeldFile::Hold::kFailed);
    EXPECT_NE(error_.message().find(c.says), std::string::npos) << error_.message();
    EXPECT_EQ(held, nullptr);
  }
  // A refusal changes nothing: the link is still a link, its target keeps its text, and nothing
  // was made where the dangling link points.
  EXPECT_EQ(ReadFile(target), "not to be touched");
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_FALSE(std::filesystem::exists(dir_.file("nowhere")));
}

}  // namespace
}  // namespace pw
