// ReportThrottle: the one rule for how often a download's progress is
// shown. Painting a report costs more than fetching a page from a fast
// server, so a report is due at most every interval by the clock seam,
// the first one at once. Safe from any thread, as long as the clock is.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace pw {

inline constexpr std::int64_t kReportIntervalMs = 50;

class ReportThrottle {
 public:
  // REQUIRES: clock outlives the object.
  explicit ReportThrottle(const Clock& clock, std::int64_t intervalMs = kReportIntervalMs)
      : clock_(clock), intervalMs_(intervalMs) {}

  // True when a report may be shown now.
  bool due() const { return !any_.load() || clock_.milliseconds() - lastMs_.load() >= intervalMs_; }
  // A report was shown now.
  void shown() {
    lastMs_ = clock_.milliseconds();
    any_ = true;
  }
  // shown() when due(); true then.
  bool take() {
    if (!due()) return false;
    shown();
    return true;
  }

 private:
  const Clock& clock_;
  const std::int64_t intervalMs_;
  std::atomic<bool> any_{false};
  std::atomic<std::int64_t> lastMs_{0};
};

}  // namespace pw
