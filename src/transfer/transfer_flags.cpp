/*
 * Keeps the flags and the counter as atomics, so raising and polling take no lock, and puts the
 * ticker, a string, behind a mutex. Each access is atomic on its own; clear() is a sequence of
 * them, not one step.
 */
#include "transfer/transfer_flags.h"

#include <array>
#include <atomic>
#include <mutex>

namespace pw {

struct TransferFlags::State {
  std::array<std::atomic<int>, 4> flags{};
  std::atomic<int> handled{0};
  mutable std::mutex mutex;
  std::string currentTicker;  // guarded by mutex

  // The enum's order is the index, so a fifth flag needs a longer array.
  std::atomic<int>& of(TransferFlag flag) { return flags[static_cast<std::size_t>(flag)]; }
};

TransferFlags::TransferFlags() : state_(std::make_unique<State>()) {}

TransferFlags::~TransferFlags() = default;

void TransferFlags::raise(TransferFlag flag) {
  state_->of(flag) = 1;
}

bool TransferFlags::isRaised(TransferFlag flag) const {
  return state_->of(flag).load() != 0;
}

bool TransferFlags::take(TransferFlag flag) {
  // One exchange reads and clears together, so a raise landing in between cannot be lost.
  return state_->of(flag).exchange(0) != 0;
}

void TransferFlags::clear() {
  for (std::atomic<int>& flag : state_->flags) flag = 0;
  state_->handled = 0;
  setCurrentTicker({});
}

void TransferFlags::setCurrentTicker(std::string ticker) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->currentTicker = std::move(ticker);
}

std::string TransferFlags::currentTicker() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->currentTicker;
}

void TransferFlags::countHandled() {
  ++state_->handled;
}

int TransferFlags::handled() const {
  return state_->handled.load();
}

}  // namespace pw
