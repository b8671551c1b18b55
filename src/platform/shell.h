// The desktop shell's "open" and "print" verbs. Results follow the shell's
// convention: a code above 32 is success; 32 or less is an error code that
// ShowShellError explains (2 file not found, 3 path not found, 31 no
// associated program, 0 out of resources, ...).
#pragma once

#include <string>

namespace pw {

inline constexpr int kShellSuccess = 42;
inline constexpr int kShellOutOfResources = 0;
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellPathNotFound = 3;
inline constexpr int kShellNoAssociation = 31;

class Shell {
 public:
  virtual ~Shell() = default;
  // target is a file path or a web address ("scheme://...").
  virtual int open(const std::string& target) = 0;
  virtual int print(const std::string& target) = 0;
};

// "open" runs xdg-open, "print" runs lp, each with the target as one
// argument (never through a shell). Neither is waited for beyond learning
// whether it started.
class DesktopShell : public Shell {
 public:
  int open(const std::string& target) override;
  int print(const std::string& target) override;
};

}  // namespace pw
