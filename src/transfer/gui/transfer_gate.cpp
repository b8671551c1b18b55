/*
 * Closing the gate records each download button's state and disables it; opening it restores those
 * states and then runs an Exit refused in between.
 */
#include "transfer/gui/transfer_gate.h"

#include "app/gui/command_host.h"

namespace pw {

namespace {

constexpr int kDownloadButtons[] = {kIdGetTickerPages, kIdGetNews, kIdChart};

}  // namespace

TransferGate::Hold::Hold(TransferGate& gate) : gate_(&gate) {
  gate.close();
}

void TransferGate::Hold::release() {
  // gate_ is emptied before open() runs, so the destructor after an explicit release does nothing.
  if (TransferGate* gate = std::exchange(gate_, nullptr)) gate->open();
}

void TransferGate::close() {
  busy_ = true;
  exitRequested_ = false;
  wasEnabled_.clear();
  for (int id : kDownloadButtons) {
    wasEnabled_[id] = window_.commandEnabled(id);
    window_.enableCommand(id, false);
  }
}

void TransferGate::open() {
  busy_ = false;
  for (const auto& [id, enabled] : wasEnabled_) window_.enableCommand(id, enabled);
  wasEnabled_.clear();
  if (exitRequested_) {
    // Cleared before OnExit(), with busy_ already false, so that allowExit() lets this exit pass.
    exitRequested_ = false;
    window_.OnExit();
  }
}

bool TransferGate::allowExit() {
  if (!busy_) return true;
  exitRequested_ = true;
  return false;
}

}  // namespace pw
