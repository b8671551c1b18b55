// Message boxes as Qt dialogs over the active window, titled "Pellwick".
#pragma once

#include "platform/message_boxes.h"

namespace pw {

class QtMessageBoxes : public MessageBoxes {
 public:
  void stop(std::string_view text) override;
  void information(std::string_view text) override;
  bool question(std::string_view text) override;
};

}  // namespace pw
