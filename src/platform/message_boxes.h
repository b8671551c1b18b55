// The three kinds of message box the program shows. Texts are
// Windows-1252 bytes; the implementation converts them for display.
#pragma once

#include <string_view>

namespace pw {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Stop icon, OK: nothing chosen, nothing to work on, input or file errors.
  virtual void stop(std::string_view text) = 0;
  // Information icon, OK: limits, results, notices.
  virtual void information(std::string_view text) = 0;
  // Question icon, OK and Cancel; true when the user chose OK. Only for
  // asking before something is destroyed: Cancel is the default button.
  virtual bool question(std::string_view text) = 0;
};

}  // namespace pw
