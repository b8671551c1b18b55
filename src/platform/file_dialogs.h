// The save-as and open file dialogs. Paths are Windows-1252 bytes.
#pragma once

#include <optional>
#include <string>

namespace pw {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Opens in the process's current directory with proposedName preset,
  // asks before overwriting. Returns the chosen full path, or nothing when
  // the user cancels. Like the desktop's common dialog, a successful pick
  // makes the chosen file's folder the process's current directory.
  virtual std::optional<std::string> saveAs(const std::string& proposedName) = 0;
  // Picks an existing file; same current-directory behaviour.
  virtual std::optional<std::string> open(const std::string& proposedName) = 0;
};

}  // namespace pw
