// The desktop shell's "open" and "print" verbs. Results follow the shell's
// convention: a code above 32 is success; 32 or less is an error code that
// ShowShellError explains (2 file not found, 3 path not found, 31 no
// associated program, 0 out of resources, ...).
#pragma once

#include <string>
#include <utility>

#include "platform/file_system.h"

namespace pw {

inline constexpr int kShellSuccess = 42;
inline constexpr int kShellOutOfResources = 0;
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellPathNotFound = 3;
inline constexpr int kShellNoAssociation = 31;

// True when a result code is an error code (32 or less).
inline constexpr bool ShellFailed(int code) {
  return code <= 32;
}

class Shell {
 public:
  virtual ~Shell() = default;
  // target is a file path or a web address ("scheme://...").
  virtual int open(const std::string& target) = 0;
  virtual int print(const std::string& target) = 0;
};

// "open" runs xdg-open, "print" runs lp, each with the target as one
// argument (never through a shell). Neither is waited for beyond learning
// whether it started; the child is reaped in the background.
//
// A target holding "://" after a scheme name is an address and is passed
// on unchecked; any other target is a path that must exist (2 when its
// folder exists, 3 when not). A program that cannot be run gives 31.
class DesktopShell : public Shell {
 public:
  // The programs are looked up in PATH unless they hold a '/'. Paths are
  // looked at through files, which must outlive the shell.
  explicit DesktopShell(FileSystem& files, std::string openProgram = "xdg-open",
                        std::string printProgram = "lp");

  int open(const std::string& target) override;
  int print(const std::string& target) override;

 private:
  int launch(const std::string& program, const std::string& target);

  FileSystem& files_;
  std::string openProgram_;
  std::string printProgram_;
};

}  // namespace pw
