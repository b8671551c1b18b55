// The records of the price history for scripts: a ticker's records, and
// the listing of every ticker of history/ with its first and last day.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "history/history_listing.h"
#include "history/history_record.h"
#include "records/record_writer.h"

namespace pw {

// ticker, date, time, quote, change, change_percent, volume, source.
std::span<const RecordKey> HistoryRecordKeys();

// The values of record, in HistoryRecordKeys' order: the time as IsoTime
// gives it, the numbers in their shortest form.
std::array<RecordValue, 8> HistoryRecordValues(const HistoryRecord& record,
                                               std::string_view ticker);

// ticker, first, last, records.
std::span<const RecordKey> HistoryListingKeys();

// The days are null for a history without records.
std::array<RecordValue, 4> HistoryListingValues(const HistorySummary& summary,
                                                std::string_view ticker);

}  // namespace pw
