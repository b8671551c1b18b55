// The file dialogs as Qt dialogs.
#pragma once

#include "platform/file_dialogs.h"

namespace pw {

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> saveAs(const std::string& proposedName) override;
  std::optional<std::string> open(const std::string& proposedName) override;
};

}  // namespace pw
