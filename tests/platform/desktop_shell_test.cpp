#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/posix_file_system.h"
#include "platform/shell.h"
#include "support/desktop_programs.h"
#include "support/temp_dir.h"

namespace pw {

// Failures show the code and the words, not the object's bytes.
void PrintTo(const ShellResult& result, std::ostream* os) {
  *os << "{" << result.code << ", \"" << result.message << "\"}";
}

namespace {

using test::ReadFile;
using test::WriteFile;

bool WaitFor(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Writes text into a FIFO once a program has it open for reading; gives up
// after 10 s, so that a program that never came cannot hang the test.
bool WriteFifo(const std::string& fifo, const std::string& text) {
  int fd = -1;
  if (!WaitFor([&] { return (fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }))
    return false;
  const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return whole;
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

// The outcomes the shell tells, from whichever thread it tells them on.
class Outcomes {
 public:
  ShellDone done() {
    return [this](const ShellResult& result) {
      std::lock_guard<std::mutex> lock(mutex_);
      got_.push_back(result);
      changed_.notify_all();
    };
  }
  // The n-th outcome (from 0), once it has come; nullopt after 10 s.
  std::optional<ShellResult> wait(std::size_t n = 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::seconds(10), [&] { return got_.size() > n; }))
      return std::nullopt;
    return got_[n];
  }
  std::size_t count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return got_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ShellResult> got_;
};

// Completions run on the shell's own thread, where Outcomes takes them.
void RunAtOnce(std::function<void()> completion) {
  completion();
}

class DesktopShellTest : public ::testing::Test {
 protected:
  // A program of the given name, first on PATH, running body.
  std::string program(const std::string& name, const std::string& body) {
    return programs_.add(name, body);
  }

  // A stand-in program that writes its arguments, one per line, to out.
  std::string recorder(const std::string& name) {
    return program(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + out_ + ".tmp\nmv " +
                             out_ + ".tmp " + out_);
  }

  // The arguments the recorder got, once it has run.
  std::string recorded() {
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(out_); }));
    std::string args = ReadFile(out_);
    // Without this the next wait would end at once on the old arguments.
    std::filesystem::remove(out_);
    return args;
  }

  std::string page() {
    const std::string path = dir_.file("page.html");
    WriteFile(path, "<html></html>");
    return path;
  }

  PosixFileSystem files_;
  test::ScopedTempDir dir_;
  std::string out_ = dir_.file("argv.txt");
  test::DesktopPrograms programs_;
  Outcomes outcomes_;
};

TEST_F(DesktopShellTest, MissingTargetsGiveFileOrPathNotFoundAtOnce) {
  DesktopShell shell(files_, RunAtOnce, recorder("open"), recorder("print"));
  WriteFile(dir_.file("plain-file"), "not a folder");
  const struct {
    std::string target;
    int code;
  } cases[] = {
      {dir_.file("missing.html"), kShellFileNotFound},
      {dir_.file("no-folder/page.html"), kShellPathNotFound},
      {dir_.file("no-folder/deeper/page.txt"), kShellPathNotFound},
      {dir_.file("plain-file/page.html"), kShellPathNotFound},
      {"", kShellFileNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const std::size_t before = outcomes_.count();
    shell.open(c.target, outcomes_.done());
    ASSERT_EQ(outcomes_.count(), before + 1);  // told within the call
    EXPECT_EQ(outcomes_.wait(before), ShellResult{c.code});
  }
  EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(DesktopShellTest, MissingProgramGivesNoAssociation) {
  DesktopShell shell(files_, RunAtOnce, "pellwick-no-such-program",
                     dir_.file("no-such-print-program"));
  shell.open(page(), outcomes_.done());
  shell.print("%PDF-", "page", outcomes_.done());
  shell.open("http://quotes.test/", outcomes_.done());
  ASSERT_EQ(outcomes_.count(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(outcomes_.wait(i), ShellResult{kShellNoAssociation});
}

TEST_F(DesktopShellTest, TargetReachesTheProgramAsOneArgument) {
  const std::string odd = dir_.file("odd name; $(touch x) 'q'.html");
  WriteFile(odd, "page");
  DesktopShell shell(files_, RunAtOnce, recorder("open"), recorder("print"));

  shell.open(odd, outcomes_.done());
  EXPECT_EQ(recorded(), odd + "\n");
  // The title is the value of -t, whatever it begins with.
  shell.print("%PDF-", "-d printer; $(touch x)", outcomes_.done());
  EXPECT_EQ(recorded(), "-t\n-d printer; $(touch x)\n");
  // Addresses are not looked for on disk.
  shell.open("http://quotes.test/q?s=A&d=v1 x", outcomes_.done());
  EXPECT_EQ(recorded(), "http://quotes.test/q?s=A&d=v1 x\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.file("x")));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(outcomes_.wait(i), ShellResult{});
}

TEST_F(DesktopShellTest, FileNamedLikeAnOptionIsPassedAsAPath) {
  WriteFile(dir_.file("-print.html"), "page");
  ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  DesktopShell shell(files_, RunAtOnce, recorder("open"), recorder("print"));
  shell.open("-print.html", outcomes_.done());
  std::string args = recorded();
  ASSERT_EQ(::chdir("/"), 0);
  EXPECT_EQ(outcomes_.wait(), ShellResult{});
  EXPECT_EQ(args, "./-print.html\n");
}

TEST_F(DesktopShellTest, StartedProgramsAreReaped) {
  DesktopShell shell(files_, RunAtOnce, recorder("open"), recorder("print"));
  for (std::size_t i = 0; i < 3; ++i) {
    shell.open(page(), outcomes_.done());
    recorded();
    EXPECT_EQ(outcomes_.wait(i), ShellResult{});
  }
  EXPECT_TRUE(WaitFor([] { return ZombieChildren() == 0; }));
}

// xdg-open and lp as the desktop has them, found through PATH.
TEST_F(DesktopShellTest, FailingProgramIsToldWithItsOwnWords) {
  std::string longLog;
  for (int i = 0; i < 500; ++i)
    longLog += "echo 'gio: a warning of no interest " + std::to_string(i) + "' >&2\n";
  const struct {
    const char* name;
    std::string body;
    ShellResult expected;
  } cases[] = {
      {"no printer",
       "echo 'lp: Error - No default destination.' >&2\nexit 1",
       {kShellProgramFailed, "lp: Error - No default destination."}},
      {"blank lines around",
       "printf '\\n  xdg-open: no method available\\n\\n' >&2\nexit 3",
       {kShellProgramFailed, "xdg-open: no method available"}},
      {"nothing said", "exit 4", {kShellProgramFailed, "xdg-open ended with exit status 4."}},
      {"killed", "kill -TERM $$", {kShellProgramFailed, "xdg-open was ended by signal 15."}},
      {"success that logs", "echo 'a warning' >&2\nexit 0", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    program("xdg-open", c.body);
    program("lp", c.body);
    DesktopShell shell(files_, RunAtOnce);
    // Both run at once and either may end first: each request has its own.
    Outcomes opened, printed;
    shell.open(page(), opened.done());
    shell.print("%PDF-", "page", printed.done());
    ShellResult expectedPrint = c.expected;
    if (expectedPrint.message.rfind("xdg-open ", 0) == 0) expectedPrint.message.replace(0, 8, "lp");
    EXPECT_EQ(opened.wait(), c.expected);
    EXPECT_EQ(printed.wait(), expectedPrint);
  }

  // A long log ends in the reason: the message is its last lines, whole.
  program("xdg-open", longLog + "echo 'xdg-open: the real reason' >&2\nexit 4");
  DesktopShell shell(files_, RunAtOnce);
  shell.open(page(), outcomes_.done());
  const std::optional<ShellResult> got = outcomes_.wait();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->code, kShellProgramFailed);
  EXPECT_LE(got->message.size(), 2048u);
  EXPECT_EQ(got->message.rfind("gio: a warning", 0), 0u);
  EXPECT_TRUE(got->message.ends_with("499\nxdg-open: the real reason"));
}

TEST_F(DesktopShellTest, OutcomeComesWhenTheProgramEndsWithoutAnyWait) {
  const std::string fifo = dir_.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Runs until the test writes to the FIFO.
  program("lp", "read line < " + fifo + "\necho \"lp: $line\" >&2\nexit 1");
  DesktopShell shell(files_, RunAtOnce);
  shell.print("%PDF-", "page", outcomes_.done());
  EXPECT_EQ(outcomes_.count(), 0u);  // print returned while lp runs
  ASSERT_TRUE(WriteFifo(fifo, "stopped\n"));
  EXPECT_EQ(outcomes_.wait(), (ShellResult{kShellProgramFailed, "lp: stopped"}));
}

TEST_F(DesktopShellTest, ProgramThatLeavesAChildBehindIsToldWhenItEnds) {
  // The browser that xdg-open starts keeps its standard error open for
  // long after xdg-open itself has ended.
  const std::string fifo = dir_.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  program("xdg-open", "cat " + fifo + " > /dev/null &\necho 'xdg-open: gone' >&2\nexit 4");
  DesktopShell shell(files_, RunAtOnce);
  shell.open(page(), outcomes_.done());
  const std::optional<ShellResult> got = outcomes_.wait();
  EXPECT_TRUE(WriteFifo(fifo, "end\n"));  // lets the child go
  EXPECT_EQ(got, (ShellResult{kShellProgramFailed, "xdg-open: gone"}));
}

TEST_F(DesktopShellTest, OutcomeAfterTheShellHasGoneIsDropped) {
  const std::string fifo = dir_.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string ended = dir_.file("ended");
  program("xdg-open", "read line < " + fifo + "\ntouch " + ended + "\nexit 1");
  {
    DesktopShell shell(files_, RunAtOnce);
    shell.open(page(), outcomes_.done());
  }
  ASSERT_TRUE(WriteFifo(fifo, "go\n"));
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(ended); }));
  EXPECT_TRUE(WaitFor([] { return ZombieChildren() == 0; }));
  // Time for an outcome that was not dropped to come.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(outcomes_.count(), 0u);
}

TEST_F(DesktopShellTest, PrintHandsTheDocumentOverAndLeavesNothingBehind) {
  // Every byte value, and line ends that must not be turned into others.
  std::string pdf = "%PDF-1.4\r\n";
  for (int b = 0; b < 256; ++b) pdf += static_cast<char>(b);
  pdf += std::string(300000, 'x') + "\n%%EOF\n";
  const std::string temporary = dir_.file("tmp");
  ASSERT_EQ(::mkdir(temporary.c_str(), 0700), 0);
  test::ScopedEnv tmpdir("TMPDIR", temporary);
  // lp as it is: the job's title, the document from standard input.
  const std::string args = dir_.file("args"), document = dir_.file("document");
  const std::string listing = dir_.file("listing");
  program("lp", "printf '%s\\n' \"$@\" > " + args + "\nls -A " + temporary + " > " + listing +
                    "\ncat > " + document);
  DesktopShell shell(files_, RunAtOnce);
  shell.print(pdf, "news0.html", outcomes_.done());
  EXPECT_EQ(outcomes_.wait(), ShellResult{});
  EXPECT_EQ(ReadFile(args), "-t\nnews0.html\n");
  EXPECT_EQ(ReadFile(document), pdf);
  // The document had no name, not even while lp read it.
  EXPECT_EQ(ReadFile(listing), "");
  EXPECT_TRUE(test::FilesIn(temporary).empty());
}

TEST_F(DesktopShellTest, ProgramReadsNothingFromOurStandardInput) {
  program("xdg-open", "cat > " + out_ + ".tmp\nmv " + out_ + ".tmp " + out_);
  DesktopShell shell(files_, RunAtOnce);
  shell.open(page(), outcomes_.done());
  EXPECT_EQ(outcomes_.wait(), ShellResult{});
  EXPECT_EQ(recorded(), "");
}

}  // namespace
}  // namespace pw
