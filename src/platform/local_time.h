// The local calendar time of a moment given in Unix seconds, in the time
// zone the process runs in (TZ, else the system's). Safe from any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/clock.h"

namespace pw {

// Nothing when the moment lies outside what the system's calendar can
// convert.
std::optional<LocalDateTime> LocalTimeOf(std::int64_t unixSeconds);

}  // namespace pw
