/*
 * Brackets one download run, with finished_ making sure the teardown happens once. A failed open
 * sets it in the constructor, so the destructor's finish() then returns at once.
 */
#include "transfer/gui/download_run.h"

#include "app/gui/command_host.h"

namespace pw {

DownloadRun::DownloadRun(CommandHost& window, TransferGate& gate,
                         const HttpSessionFactory& sessions, Ctrl ctrl)
    : window_(window), gate_(gate), hold_(gate), ctrl_(ctrl) {
  window_.ResetProgress();
  if (Status s = session_.open(sessions); !s.ok()) {
    window_.services().messages.stop(s.message());
    finished_ = true;
    hold_.release();
    return;
  }
  started_ = true;
  window_.ShowElapsed(ElapsedMode::kStart);
  if (ctrl_ == Ctrl::kCancels) window_.services().ctrlKey.pressedSinceLastQuery();
}

DownloadRun::~DownloadRun() {
  finish();
}

void DownloadRun::endTransfers() {
  session_.close();
  window_.ResetProgress();
}

void DownloadRun::finish() {
  if (finished_) return;
  // Set before the release, which may run a waiting Exit, so that a nested call returns at the
  // check above.
  finished_ = true;
  session_.close();
  window_.ShowElapsed(ElapsedMode::kIdle);
  hold_.release();
}

bool DownloadRun::stopRequested() {
  // With kCancels the key is queried before Exit is looked at, so a press is used up either way.
  const bool ctrl = ctrl_ == Ctrl::kCancels && window_.services().ctrlKey.pressedSinceLastQuery();
  return ctrl || gate_.exitRequested();
}

bool DownloadRun::pump() {
  EventWait::handlePending();
  return stopRequested();
}

void DownloadRun::showStep(int total) {
  window_.StepProgress(total);
  window_.ShowElapsed(ElapsedMode::kElapsed);
  window_.repaintProgress();
}

}  // namespace pw
