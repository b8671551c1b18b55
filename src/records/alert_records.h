// The records of the price alerts that fired, for scripts: the rule, the
// value it fired on, and the rest of the ticker's quote row.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "alerts/alert_check.h"
#include "records/record_writer.h"

namespace pw {

// ticker, field, value, op, number, then the row's time, quote, change,
// change_percent, volume, source and date (as QuoteRecordKeys).
std::span<const RecordKey> AlertRecordKeys();

// "quote", "change", "change_percent", "volume": the key of the row's
// value that field compares.
std::string_view AlertFieldKey(AlertField field);

// The values of fired's record, a rule that fired on checked's row of
// ticker, in AlertRecordKeys' order; the rule's number null when it has
// no exact decimal (12 1/3).
std::array<RecordValue, 12> AlertRecordValues(const FiredRule& fired, std::string_view ticker,
                                              const StoredTickerCheck& checked);

}  // namespace pw
