// The dates of feed items: RSS's RFC 822 form ("Mon, 08 Jun 1998 16:01:00
// -0500", any zone) and Atom's RFC 3339 ("1998-06-08T16:01:00+01:00"), as
// moments, and the Headlines list's date key of a moment in the local
// time zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

// Unix seconds; nothing for a text that is not such a date (or names a
// day that does not exist).
std::optional<std::int64_t> ParseRfc822Date(std::string_view text);
std::optional<std::int64_t> ParseRfc3339Date(std::string_view text);

// "yymmdd" of the moment in the local time zone; "??????" for none.
std::string LocalDateKey(std::optional<std::int64_t> moment);

}  // namespace pw
