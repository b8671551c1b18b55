// The desktop shell's "open" and "print" verbs. An outcome follows the
// shell's convention: a code above 32 is success; 32 or less is an error
// code that ShowShellError explains (2 file not found, 3 path not found,
// 31 no associated program, 0 out of resources, ...). A program that
// started and then failed brings its own words along.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace pw {

inline constexpr int kShellSuccess = 42;
inline constexpr int kShellOutOfResources = 0;
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellPathNotFound = 3;
inline constexpr int kShellNoAssociation = 31;
// The program started, then ended in failure; the message says how.
inline constexpr int kShellProgramFailed = 32;

// True when a result code is an error code (32 or less).
inline constexpr bool ShellFailed(int code) {
  return code <= 32;
}

struct ShellResult {
  ShellResult() = default;
  // A code alone, or kShellProgramFailed with its message.
  ShellResult(int resultCode, std::string text = {}) : code(resultCode), message(std::move(text)) {}

  int code = kShellSuccess;
  // For kShellProgramFailed: what the program wrote to its standard error
  // (its last lines, trimmed, in the encoding it wrote them in), or, when it
  // wrote nothing, how it ended. Empty for every other outcome.
  std::string message;

  bool failed() const { return ShellFailed(code); }
  bool operator==(const ShellResult&) const = default;
};

// Told the outcome of one request, once.
using ShellDone = std::function<void(const ShellResult&)>;

class Shell {
 public:
  virtual ~Shell() = default;
  // done is told within the call when a request cannot start, else once
  // the program has ended, on the thread the shell delivers to. The caller
  // never waits for the program.
  //
  // target is a file path or a web address ("scheme://...").
  virtual void open(const std::string& target, ShellDone done) = 0;
  // Prints a PDF document; title names the job in the printer's queue.
  virtual void print(std::string pdf, const std::string& title, ShellDone done) = 0;
};

// Runs a completion on the thread that asks the shell (the window's, by
// its event loop). Called on a thread of the shell's own.
using ShellDelivery = std::function<void(std::function<void()>)>;

// "open" runs xdg-open with the target as its one argument, standard input
// from /dev/null. "print" runs lp -t TITLE with the document on its
// standard input, from a file without a name (platform/anonymous_file.h):
// lp has taken the document once it has read it, and nothing is left
// behind however either program ends. Arguments never pass through a
// shell; standard error is kept for the outcome. A thread of the shell's
// own waits for each program; the window never does.
//
// A target holding "://" after a scheme name is an address and is passed
// on unchecked; any other target is a path that must exist (2 when its
// folder exists, 3 when not). A program that cannot be run gives 31, one
// that ends with another status than 0 kShellProgramFailed, a temporary
// file that cannot be had 0.
class DesktopShell : public Shell {
 public:
  // The programs are looked up in PATH unless they hold a '/'. Paths are
  // looked at through files, which must outlive the shell.
  DesktopShell(FileSystem& files, ShellDelivery deliver, std::string openProgram = "xdg-open",
               std::string printProgram = "lp");
  // Outcomes still to come are dropped; the programs run on.
  ~DesktopShell() override;
  DesktopShell(const DesktopShell&) = delete;
  DesktopShell& operator=(const DesktopShell&) = delete;

  void open(const std::string& target, ShellDone done) override;
  void print(std::string pdf, const std::string& title, ShellDone done) override;

  struct Deliveries;

 private:
  // Runs program with args (args[0] included) and input as its standard
  // input (-1: /dev/null); input stays the caller's.
  void launch(const std::string& program, std::vector<std::string> args, int input, ShellDone done);

  FileSystem& files_;
  std::shared_ptr<Deliveries> deliveries_;
  std::string openProgram_;
  std::string printProgram_;
};

}  // namespace pw
