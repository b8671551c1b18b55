#include "transfer/gui/transfer_gate.h"

#include <QPushButton>

#include "app/gui/main_window.h"

namespace pw {

namespace {

void EnableDownloadButtons(CBrantorDlg& window, bool enabled) {
  for (int id : {kIdGetTickerPages, kIdGetNews})
    if (QPushButton* b = window.button(id)) b->setEnabled(enabled);
}

}  // namespace

void TransferGate::begin() {
  busy_ = true;
  exitRequested_ = false;
  EnableDownloadButtons(window_, false);
}

void TransferGate::end() {
  busy_ = false;
  EnableDownloadButtons(window_, true);
  if (exitRequested_) {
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
