// seen.txt: the keys of the headlines printed as new, kept byte for byte,
// the last 100,000 of them, the file replaced whole.
#include "alerts/seen_headlines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "support/faulty_file_system.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ReadFile;
using test::ScopedTempDir;
using test::WriteFile;

// The address wins because a headline's text may change while its link stays. Without an address
// the text is the key as it stands, down to its last blank.
TEST(SeenHeadlinesTest, AHeadlineIsKnownByItsAddressElseByItsText) {
  EXPECT_EQ(HeadlineKey({"http://n.example/a.html", "980608: ABC - A"}), "http://n.example/a.html");
  EXPECT_EQ(HeadlineKey({"", "??????: ABC - "}), "??????: ABC - ");
}

// markNew both asks and records: it is true the first time a key comes and false after that. The
// keys reach the disk only with save.
TEST(SeenHeadlinesTest, KeysMarkedOnceAreSavedAfterTheLoadedOnesAndKnownNextTime) {
  ScopedTempDir dir;
  FileSystem& files = test::RealFiles();
  const std::string path = dir.file("seen.txt");
  SeenHeadlines seen;
  ASSERT_TRUE(seen.load(files, path).ok());  // none yet
  EXPECT_TRUE(seen.markNew("http://a"));
  EXPECT_FALSE(seen.markNew("http://a"));
  // Every byte but the line feed is part of a key, a carriage return too.
  EXPECT_TRUE(seen.markNew("text\r"));
  EXPECT_TRUE(seen.markNew("text"));
  // Four calls, three keys: the repeated address is not counted.
  EXPECT_EQ(seen.marked(), 3u);
  ASSERT_TRUE(seen.save(files, path).ok());
  EXPECT_EQ(ReadFile(path), "http://a\ntext\r\ntext\n");

  // A second object stands for the next run of the program, which knows only what the file tells
  // it.
  SeenHeadlines again;
  ASSERT_TRUE(again.load(files, path).ok());
  // Loaded keys are known but not marked. marked() counts the additions since the load.
  EXPECT_EQ(again.marked(), 0u);
  for (const char* key : {"http://a", "text\r", "text"}) EXPECT_FALSE(again.markNew(key)) << key;
  EXPECT_TRUE(again.markNew("http://b"));
  ASSERT_TRUE(again.save(files, path).ok());
  EXPECT_EQ(ReadFile(path), "http://a\ntext\r\ntext\nhttp://b\n");
}

// The limit is applied at the load and again at the save, and each time the oldest keys go first.
TEST(SeenHeadlinesTest, OnlyTheLastHundredThousandAreKept) {
  ScopedTempDir dir;
  FileSystem& files = test::RealFiles();
  const std::string path = dir.file("seen.txt");
  // A file of more than the limit, its last line cut short (no line feed).
  std::string text;
  // Writes k0 to k100009, which with the cut line makes 100,011 keys. The load drops the first 11,
  // k0 to k10, so k11 is the oldest one still known.
  for (std::size_t i = 0; i < kSeenHeadlinesKept + 10; ++i) text += "k" + std::to_string(i) + "\n";
  text += "cut";
  WriteFile(path, text);
  SeenHeadlines seen;
  ASSERT_TRUE(seen.load(files, path).ok());
  EXPECT_TRUE(seen.markNew("k10"));  // among the oldest, which went
  EXPECT_FALSE(seen.markNew("k11"));
  EXPECT_FALSE(seen.markNew("cut"));
  // With k10 marked again these make 6 keys beyond the full 100,000. The save drops k11 to k16,
  // and the file begins with k17.
  for (int i = 0; i < 5; ++i) seen.markNew("new" + std::to_string(i));
  ASSERT_TRUE(seen.save(files, path).ok());
  const std::string saved = ReadFile(path);
  // Every key kept ends in a line feed, the cut line included, so counting line feeds counts keys.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), static_cast<long>(kSeenHeadlinesKept));
  EXPECT_TRUE(saved.ends_with("k100009\ncut\nk10\nnew0\nnew1\nnew2\nnew3\nnew4\n"));
  EXPECT_EQ(saved.substr(0, 4), "k17\n");
}

TEST(SeenHeadlinesTest, AFileThatCannotBeReadOrWrittenIsAFailureAndStaysAsItIs) {
  ScopedTempDir dir;
  const std::string path = dir.file("seen.txt");
  std::filesystem::create_directory(path);
  SeenHeadlines seen;
  const Status folder = seen.load(test::RealFiles(), path);
  EXPECT_FALSE(folder.ok());
  EXPECT_NE(folder.message().find(path), std::string::npos);

  // The folder has to go first, since a file cannot be written under its name.
  std::filesystem::remove(path);
  WriteFile(path, "old\n");
  test::FaultyFileSystem faulty;
  // The name exists and can be found, but reading it fails. That must not be taken for a first run
  // without a file, or the next save would replace the old keys with the new ones alone.
  faulty.fail(test::FaultyFileSystem::Op::kRead, path, EIO);
  EXPECT_FALSE(seen.load(faulty, path).ok());
  // A fresh file system without the read fault. The write fault is set only after the load, so
  // that the save is the step that fails.
  test::FaultyFileSystem full;
  ASSERT_TRUE(seen.load(full, path).ok());
  seen.markNew("new");
  full.fail(test::FaultyFileSystem::Op::kWrite, path, ENOSPC);
  EXPECT_FALSE(seen.save(full, path).ok());
  // The disk ran full during the save and the old keys are still there, which is why the file is
  // replaced whole and not written over in place.
  EXPECT_EQ(ReadFile(path), "old\n");
}

// Loading follows the link and saving does not: the keys behind it are taken over, then the link
// gives way to a regular file. Writing through it would change a file that belongs to something
// else.
TEST(SeenHeadlinesTest, ALinkInItsPlaceIsReplacedAndWhatItNamesIsLeftAlone) {
  ScopedTempDir dir;
  const std::string path = dir.file("seen.txt");
  WriteFile(dir.file("elsewhere"), "theirs\n");
  ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), path.c_str()), 0);
  SeenHeadlines seen;
  ASSERT_TRUE(seen.load(test::RealFiles(), path).ok());
  EXPECT_FALSE(seen.markNew("theirs"));
  seen.markNew("mine");
  ASSERT_TRUE(seen.save(test::RealFiles(), path).ok());
  EXPECT_EQ(ReadFile(dir.file("elsewhere")), "theirs\n");
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ReadFile(path), "theirs\nmine\n");
}

}  // namespace
}  // namespace pw
