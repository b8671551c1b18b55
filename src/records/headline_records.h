// The records of the Headlines list's lines: the ticker, the day in ISO
// 8601, the title, the article's address and where the line came from.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "extract/headline_scan.h"
#include "platform/clock.h"
#include "records/record_writer.h"

namespace pw {

// ticker, date, title, url, source.
std::span<const RecordKey> HeadlineRecordKeys();

// "980608" as "1998-06-08": the year is the last one up to next year that
// ends in those digits (the classic pages' dates are of this year or the
// next, a feed's are exact). Empty for anything but such a day.
std::string IsoDay(std::string_view yymmdd, const LocalDateTime& today);

// The values of entry's record, in HeadlineRecordKeys' order; entry is a
// line "yymmdd: T - title" of ticker (its date "??????" when unknown).
std::array<RecordValue, 5> HeadlineRecordValues(const HeadlineEntry& entry, std::string_view ticker,
                                                std::string_view source,
                                                const LocalDateTime& today);

}  // namespace pw
