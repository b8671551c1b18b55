// The save-as and open file dialogs. Paths are the bytes the system keeps
// them in (UTF-8), never a conversion that loses a character.
#pragma once

#include <optional>
#include <string>

namespace pw {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Opens in the process's current directory with proposedName preset,
  // asks before overwriting. Returns the chosen full path, or nothing when
  // the user cancels. The current directory stays as it is: the caller
  // moves into the chosen folder once it has taken the pick, as the
  // desktop's common dialog would, so that a pick it refuses changes
  // nothing.
  virtual std::optional<std::string> saveAs(const std::string& proposedName) = 0;
  // Picks an existing file; the same.
  virtual std::optional<std::string> open(const std::string& proposedName) = 0;
};

}  // namespace pw
