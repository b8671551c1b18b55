/*
 * Takes calendar time from the system clock but the counter from the steady clock, which changes
 * to the wall clock don't move.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace pw {

LocalDateTime SystemClock::now() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_year 98 with tm_mon 0 becomes 1998, month 1.
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

std::int64_t SystemClock::milliseconds() const {
  using namespace std::chrono;
  return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace pw
