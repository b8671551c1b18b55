// The three kinds of message box the program shows. Texts are
// Windows-1252 bytes, the program's text, or UTF-8 where they name what
// Windows-1252 cannot show (a file name, which the system keeps in UTF-8;
// the characters a field refuses). A text that is valid UTF-8 is shown as
// UTF-8: ASCII reads the same either way, and Windows-1252 text with
// letters outside ASCII practically never is.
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
