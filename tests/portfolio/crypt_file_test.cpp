/*
 * Runs CryptFile on real files and compares the result with Blowfish applied directly to the same
 * bytes in memory. The fixture names three paths in one temporary folder, for the clear file, its
 * encrypted form and the decrypted copy. After both successes and failures the tests list the
 * folder, so a temporary file left behind is noticed as well as a damaged destination.
 */
#include "portfolio/crypt_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "portfolio/blowfish.h"
#include "support/file_size_limit.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ReadFile;
using test::WriteFile;

// The same seed and length give the same bytes again.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

class CryptFileTest : public testing::Test {
 protected:
  std::vector<std::string> filesInDir() const { return test::FilesIn(dir_.path()); }
  test::ScopedTempDir dir_;
  // The paths are built from dir_, which therefore has to be declared above them.
  const std::string clear_ = dir_.file("clear");
  const std::string secret_ = dir_.file("secret");
  const std::string back_ = dir_.file("back");
};

TEST_F(CryptFileTest, RoundTripsKeepTheLengthAndLeaveTheLastPartialBlockInTheClear) {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 17; ++n) lengths.push_back(n);
  // The short lengths cover each remainder from 0 to 7 at least twice; these lie around 512 and
  // 1024 bytes and past several 64 KiB pieces. The last is 196613 bytes, that is 24576 whole
  // blocks and 5 bytes over.
  for (std::size_t n : {511u, 512u, 513u, 1025u, 3u * 65536u + 5u}) lengths.push_back(n);
  BlowfishContext context;
  BlowfishSetKey(context, "s3cret");
  for (std::size_t n : lengths) {
    SCOPED_TRACE(n);
    const std::string bytes = RandomBytes(n, static_cast<unsigned>(n));
    WriteFile(clear_, bytes);
    ASSERT_TRUE(CryptFile(test::RealFiles(), clear_, secret_, "s3cret", false).ok());
    const std::string secret = ReadFile(secret_);
    ASSERT_EQ(secret.size(), n);
    std::string expected = bytes;
    BlowfishEncrypt(context, expected.data(), n / 8);
    EXPECT_EQ(secret, expected);  // every whole block, however the file is read
    // For n = 13 the last five bytes, from offset 8, must be unchanged. For a multiple of 8 both
    // strings are empty.
    EXPECT_EQ(secret.substr(n - n % 8), bytes.substr(n - n % 8));
    // A shorter file has no whole block and is copied as it is, so the two would be equal.
    if (n >= 8) {
      EXPECT_NE(secret.substr(0, 8), bytes.substr(0, 8));
    }

    ASSERT_TRUE(CryptFile(test::RealFiles(), secret_, back_, "s3cret", true).ok());
    EXPECT_EQ(ReadFile(back_), bytes);
  }
  EXPECT_EQ(filesInDir(), (std::vector<std::string>{"back", "clear", "secret"}));
}

TEST_F(CryptFileTest, FailuresNameTheFileAndLeaveTheDestinationAsItWas) {
  WriteFile(clear_, RandomBytes(5000, 1));
  WriteFile(secret_, "the old destination");
  const std::string folder = dir_.file("folder");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  struct Case {
    const char* name;
    std::string source, destination, password, named;
  } cases[] = {
      {"missing source", dir_.file("missing"), secret_, "pw", "missing"},
      // Opening a folder works; reading it fails, and must not loop.
      {"source cannot be read", folder, secret_, "pw", "folder"},
      {"no folder for the destination", clear_, dir_.file("none/secret"), "pw", "none/secret"},
      {"destination is a folder", clear_, folder, "pw", "folder"},
      {"empty password", clear_, secret_, "", "clear"},
  };
  // The cases share one folder, so anything left by one of them would also show in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Status s = CryptFile(test::RealFiles(), c.source, c.destination, c.password, false);
    ASSERT_FALSE(s.ok());
    // With an empty password there is no failing path, and the message names the source.
    EXPECT_NE(s.message().find(c.named), std::string::npos) << s.message();
    EXPECT_EQ(ReadFile(secret_), "the old destination");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"clear", "folder", "secret"}));
  }
}

TEST_F(CryptFileTest, FullDiskLeavesTheDestinationAsItWas) {
  WriteFile(clear_, RandomBytes(200000, 2));
  WriteFile(secret_, "the old destination");
  Status s;
  {
    // The output needs 200000 bytes, so writing fails about halfway. The block ends the limit
    // before the checks run, and the status lives outside it.
    test::FileSizeLimit limit(100000);
    s = CryptFile(test::RealFiles(), clear_, secret_, "pw", false);
  }
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find(secret_), std::string::npos) << s.message();
  EXPECT_EQ(ReadFile(secret_), "the old destination");
  EXPECT_EQ(filesInDir(), (std::vector<std::string>{"clear", "secret"}));
}

}  // namespace
}  // namespace pw
