// The clock seam: local calendar time and a millisecond counter, so that
// tests can fix "today" and the pace of a download's reports. Both may be
// called from any thread.
#pragma once

#include <cstdint>

namespace pw {

struct LocalDateTime {
  int year = 1970;  // full year, e.g. 1998
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime now() const = 0;
  // A monotonic millisecond counter; only differences are meaningful.
  virtual std::int64_t milliseconds() const = 0;
};

class SystemClock : public Clock {
 public:
  LocalDateTime now() const override;
  std::int64_t milliseconds() const override;
};

}  // namespace pw
