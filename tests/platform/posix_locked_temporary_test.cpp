#include "platform/posix_locked_temporary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/constant_sweep.h"
#include "platform/posix_file_lock.h"
#include "platform/posix_file_system.h"
#include "platform/temporary_name.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

// Both ways of making a temporary (the second is what a file system
// without unnamed files gets) hold it against a sweep that runs at every
// moment, and give it the form and the permissions asked for. Made under
// its name, an empty temporary may be swept before it is locked; its
// writer then takes a fresh one.
TEST(LockedTemporary, EitherWayTheTemporaryIsHeldAgainstAConstantSweep) {
  for (TemporaryCreation how :
       {TemporaryCreation::kUnnamedFirst, TemporaryCreation::kNamedThenLocked}) {
    SCOPED_TRACE(how == TemporaryCreation::kUnnamedFirst ? "unnamed first" : "named");
    test::ScopedTempDir dir;
    PosixFileSystem files;
    test::ConstantSweep sweep(files, dir.path());
    const std::string target = dir.file("ABC.html");
    int failed = 0;
    for (int i = 0; i < 1000 && failed < 5; ++i) {
      int fd = -1;
      std::string tempPath;
      const Status s = CreateLockedTemporary(target, 0100640, how, fd, tempPath);
      EXPECT_TRUE(s.ok()) << s.message();
      if (!s.ok()) {
        ++failed;
        continue;
      }
      if (!StillAtPath(fd, tempPath) || files.removeUnlessInUse(tempPath)) ++failed;
      EXPECT_EQ(tempPath.substr(0, target.size()), target);
      EXPECT_EQ(TemporaryTarget(tempPath.substr(dir.path().size() + 1)), "ABC.html");
      struct stat st {};
      EXPECT_EQ(::fstat(fd, &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0640u);
      ::unlink(tempPath.c_str());
      ::close(fd);
    }
    const int swept = sweep.stop();
    EXPECT_EQ(failed, 0);
    if (how == TemporaryCreation::kUnnamedFirst) {
      EXPECT_EQ(swept, 0);
    }
    EXPECT_TRUE(test::FilesIn(dir.path()).empty());
  }
}

TEST(LockedTemporary, AFolderThatTakesNoFileIsNamedWithTheTarget) {
  test::ScopedTempDir dir;
  for (TemporaryCreation how :
       {TemporaryCreation::kUnnamedFirst, TemporaryCreation::kNamedThenLocked}) {
    int fd = -1;
    std::string tempPath;
    const Status s = CreateLockedTemporary(dir.file("missing/ABC.html"), 0, how, fd, tempPath);
    EXPECT_TRUE(s.isNotFound());
    EXPECT_NE(s.message().find("missing/ABC.html"), std::string::npos) << s.message();
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(tempPath, "");
  }
}

}  // namespace
}  // namespace pw
