/*
 * Turns Unix seconds into local calendar fields, giving nothing when time_t or localtime_r cannot
 * take the moment.
 */
#include "platform/local_time.h"

#include <ctime>
#include <limits>

namespace pw {

std::optional<LocalDateTime> LocalTimeOf(std::int64_t unixSeconds) {
  if (unixSeconds < std::numeric_limits<std::time_t>::min() ||
      unixSeconds > std::numeric_limits<std::time_t>::max())
    return std::nullopt;
  const auto t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return std::nullopt;
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

}  // namespace pw
