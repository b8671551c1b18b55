/*
 * Runs DesktopShell against small shell scripts that stand in for the programs it starts, and
 * checks the result codes and the exact arguments. A script writes its arguments to one file
 * shared by the fixture; a test calls open or print, waits for that file, then reads and deletes
 * it so the next call starts without one. The scripts run as separate processes, so their output
 * is polled for with a time limit. The last test looks for unreaped children in /proc and so needs
 * a Linux system.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/posix_file_system.h"
#include "platform/shell.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ReadFile;
using test::WriteFile;

// The condition is tested before the clock, so one that already holds returns true without
// sleeping. Otherwise it is tried again every 10 ms until 5 seconds have passed.
bool WaitFor(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Children of this process that have ended but were not reaped.
int ZombieChildren() {
  int zombies = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Entries that are not processes have no such file to read, and a process can end between the
    // listing and the open. Both show as a failed read and are skipped.
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...; comm may hold blanks, so read after ')'.
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    // For "12 (my prog) Z 7 1" the rest is " Z 7 1", which gives state Z and parent 7.
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == ::getpid() && state == 'Z') ++zombies;
  }
  return zombies;
}

// The open and print scripts of a test write the same out_, so each successful call has to be
// followed by recorded() before the next one is made.
class DesktopShellTest : public ::testing::Test {
 protected:
  // A stand-in program that writes its arguments, one per line, to out.
  std::string recorder(const std::string& name) {
    std::string path = dir_.file(name);
    // The script fills a .tmp file and then renames it, so once out_ exists it is complete and a
    // waiting test cannot read half of it.
    WriteFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + out_ +
                        ".tmp\nmv " + out_ + ".tmp " + out_ + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
  }

  // The arguments the recorder got, once it has run.
  std::string recorded() {
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(out_); }));
    std::string args = ReadFile(out_);
    // Without this the next wait would end at once on the old arguments.
    std::filesystem::remove(out_);
    return args;
  }

  PosixFileSystem files_;
  test::ScopedTempDir dir_;
  // Built from dir_, so it must stay declared after it.
  std::string out_ = dir_.file("argv.txt");
};

// The folder part decides the code: if only the last name is missing the file is not found, while
// a missing folder, or a plain file in a folder's place, gives path not found. An empty target
// counts as a missing file.
TEST_F(DesktopShellTest, MissingTargetsGiveFileOrPathNotFound) {
  DesktopShell shell(files_, recorder("open"), recorder("print"));
  EXPECT_EQ(shell.open(dir_.file("missing.html")), kShellFileNotFound);
  EXPECT_EQ(shell.print(dir_.file("missing.txt")), kShellFileNotFound);
  EXPECT_EQ(shell.open(dir_.file("no-folder/page.html")), kShellPathNotFound);
  EXPECT_EQ(shell.print(dir_.file("no-folder/deeper/page.txt")), kShellPathNotFound);
  WriteFile(dir_.file("plain-file"), "not a folder");
  EXPECT_EQ(shell.open(dir_.file("plain-file/page.html")), kShellPathNotFound);
  EXPECT_EQ(shell.open(""), kShellFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(DesktopShellTest, MissingProgramGivesNoAssociation) {
  const std::string page = dir_.file("page.html");
  WriteFile(page, "<html></html>");
  // The page exists, so only the programs are missing: one is given as a bare name, the other with
  // its folder.
  DesktopShell shell(files_, "pellwick-no-such-program", dir_.file("no-such-print-program"));
  EXPECT_EQ(shell.open(page), kShellNoAssociation);
  EXPECT_EQ(shell.print(page), kShellNoAssociation);
  EXPECT_EQ(shell.open("http://quotes.test/"), kShellNoAssociation);
}

TEST_F(DesktopShellTest, TargetReachesTheProgramAsOneArgument) {
  // A shell parsing this name would split it at the blanks and the semicolon and expand the
  // $(...). The recorder writes one line per argument, so a single line equal to the page shows
  // that it arrived whole.
  const std::string page = dir_.file("odd name; $(touch x) 'q'.html");
  WriteFile(page, "page");
  DesktopShell shell(files_, recorder("open"), recorder("print"));

  EXPECT_EQ(shell.open(page), kShellSuccess);
  EXPECT_EQ(recorded(), page + "\n");
  EXPECT_EQ(shell.print(page), kShellSuccess);
  EXPECT_EQ(recorded(), page + "\n");
  // Addresses are not looked for on disk.
  EXPECT_EQ(shell.open("http://quotes.test/q?s=A&d=v1 x"), kShellSuccess);
  EXPECT_EQ(recorded(), "http://quotes.test/q?s=A&d=v1 x\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.file("x")));
}

TEST_F(DesktopShellTest, FileNamedLikeAnOptionIsPassedAsAPath) {
  WriteFile(dir_.file("-print.html"), "page");
  // The relative name is found only from inside the folder. The results are kept and compared
  // after the process has moved on to "/".
  ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  DesktopShell shell(files_, recorder("open"), recorder("print"));
  int result = shell.open("-print.html");
  std::string args = recorded();
  ASSERT_EQ(::chdir("/"), 0);
  EXPECT_EQ(result, kShellSuccess);
  // The "./" in front keeps the started program from taking the name for an option.
  EXPECT_EQ(args, "./-print.html\n");
}

TEST_F(DesktopShellTest, StartedProgramsAreReaped) {
  const std::string page = dir_.file("page.html");
  WriteFile(page, "page");
  DesktopShell shell(files_, recorder("open"), recorder("print"));
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(shell.open(page), kShellSuccess);
    recorded();
  }
  // The script renames its output shortly before it ends, so recorded() can return while it still
  // runs; the count is therefore polled.
  EXPECT_TRUE(WaitFor([] { return ZombieChildren() == 0; }));
}

}  // namespace
}  // namespace pw
