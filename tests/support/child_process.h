// A program run as a child process, the way a shell or a script runs it:
// its arguments, exactly the environment given, standard input from
// /dev/null (or a file), standard output and standard error each read through a pipe
// (or standard error on a terminal).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace pw::test {

struct ProgramEnd {
  int exitCode = -1;  // when it exited by itself
  int signal = 0;     // the signal that ended it, else 0
  std::string out;
  std::string err;
};

struct ChildOptions {
  // Standard error on a pseudo terminal instead of a pipe.
  bool errOnTerminal = false;
  // The child starts with SIGPIPE ignored, as under some launchers.
  bool sigpipeIgnored = false;
  // Standard output into this file (such as /dev/full) instead of a pipe.
  std::string outFile;
  // Standard input from this file instead of /dev/null.
  std::string inFile;
};

class ChildProcess {
 public:
  // args[0] is the program's path.
  ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
               ChildOptions options = {});
  ~ChildProcess();  // kills and reaps a child still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void sendSignal(int signal);
  // Reads standard output until it holds at least bytes; false when it ended first.
  bool readOutput(std::size_t bytes);
  // Reads until standard error holds text; false when it ended first.
  bool readErrorUntil(const std::string& text);
  // Closes the reading end of standard output, as head does when it has enough.
  void closeOutput();
  // Reads until the process has ended, and reaps it.
  ProgramEnd finish();
  // finish(), unless the process still holds its output open after limit:
  // then it is killed, and nothing is returned.
  std::optional<ProgramEnd> finishWithin(std::chrono::milliseconds limit);

  const std::string& out() const { return end_.out; }

 private:
  // Reads what is there within timeout; false when both streams ended.
  bool pump(std::chrono::milliseconds timeout);

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  ProgramEnd end_;
};

// Runs args to its end.
ProgramEnd RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                      ChildOptions options = {});

// PATH and a C locale, nothing else: no display, no toolkit variables, no
// proxy; extra adds "NAME=value" entries.
std::vector<std::string> PlainEnvironment(const std::vector<std::string>& extra = {});

}  // namespace pw::test
