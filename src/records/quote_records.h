// The records of the quotes table: each line's cells, their numbers as
// exact decimals, the time as ISO 8601, the ticker and where the line came
// from. The plain and CSV tables stay as they are; these are for scripts.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "records/record_writer.h"

namespace pw {

// ticker, time, quote, change, change_percent, volume, source, date.
std::span<const RecordKey> QuoteRecordKeys();

// The six cells of a table line (a row less its last blank): each from its
// column's start, as wide as the column, without the blanks around it. A
// cell too wide for its column pushed the later ones right: it runs on to
// the next blank.
std::array<std::string, 6> QuoteRowCells(std::string_view line);

// "4:01PM" as "16:01", "9:30 am" as "09:30", "16:00:05" as it is; any other
// text as it is.
std::string IsoTime(std::string_view cell);

// The values of line's record, in QuoteRecordKeys' order. ticker as asked
// for, source "classic" or the entry's name, date YYYY-MM-DD or empty.
std::array<RecordValue, 8> QuoteRecordValues(std::string_view line, std::string_view ticker,
                                             std::string_view source, std::string_view date);

}  // namespace pw
