// The Ctrl-key test: a press seen by any window of the program, or the key
// found down now when it was up at the previous query.
#pragma once

#include <QObject>

#include "platform/ctrl_key.h"

namespace pw {

class QtCtrlKey : public QObject, public CtrlKey {
  Q_OBJECT
 public:
  // Watches the key events of the whole application.
  QtCtrlKey();
  ~QtCtrlKey() override;
  bool pressedSinceLastQuery() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool pressed_ = false;
  bool wasDown_ = false;
};

}  // namespace pw
