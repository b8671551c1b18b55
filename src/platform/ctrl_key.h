// The Ctrl-key cancel test of the download loops.
#pragma once

namespace pw {

class CtrlKey {
 public:
  virtual ~CtrlKey() = default;
  // True when the Ctrl key went down since the previous call. The first
  // call of a command only drops an earlier press.
  virtual bool pressedSinceLastQuery() = 0;
};

}  // namespace pw
