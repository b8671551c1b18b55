// The platform services a command may reach, bundled so that the
// application passes the real ones and tests pass doubles.
#pragma once

#include "platform/clock.h"
#include "platform/ctrl_key.h"
#include "platform/file_dialogs.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/notifier.h"
#include "platform/shell.h"

namespace pw {

struct Services {
  Shell& shell;
  MessageBoxes& messages;
  FileDialogs& fileDialogs;
  CtrlKey& ctrlKey;
  Clock& clock;
  FileSystem& files;
  Notifier& notifier;
};

}  // namespace pw
