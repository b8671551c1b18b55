// The Portfolio command (button 1028): the selection dialog, then the
// portfolio manager on what it chose. The password lives only for that
// one run and is wiped after it. User-interface thread only.
#pragma once

#include <string>

namespace pw {

class CommandHost;

class PortfolioCommand {
 public:
  // REQUIRES: window outlives this object.
  explicit PortfolioCommand(CommandHost& window) : window_(window) {}

  void OnPortfolio();

 private:
  CommandHost& window_;
  // The portfolio named at the last opening, the name field's initial
  // text at the next.
  std::string lastPortfolio_;
};

}  // namespace pw
