/*
 * Lays out stored price history as record values: one function for a single day's record, one for
 * the summary of a ticker's whole history. Each returns its values in the order of the key table
 * it belongs to, and only that order ties value to key, so table and function must change
 * together.
 */
#include "records/history_records.h"

#include <string>

#include "records/quote_records.h"

namespace pw {

namespace {

constexpr std::array<RecordKey, 8> kHistoryKeys = {{{"ticker"},
                                                    {"date"},
                                                    {"time"},
                                                    {"quote"},
                                                    {"change"},
                                                    {"change_percent"},
                                                    {"volume"},
                                                    {"source"}}};

constexpr std::array<RecordKey, 4> kListingKeys = {{{"ticker"}, {"first"}, {"last"}, {"records"}}};

}  // namespace

std::span<const RecordKey> HistoryRecordKeys() {
  return kHistoryKeys;
}

// A time that IsoTime does not recognise passes through as stored, while "4:05 PM" becomes
// "16:05". The source is taken from the record itself, not from the caller.
std::array<RecordValue, 8> HistoryRecordValues(const HistoryRecord& record,
                                               std::string_view ticker) {
  return {RecordValue::Text(std::string(ticker)),
          RecordValue::Text(IsoDateText(record.date)),
          RecordValue::TextOrNull(record.time.empty() ? std::string() : IsoTime(record.time)),
          RecordValue::NumberOf(record.quote),
          RecordValue::NumberOf(record.change),
          RecordValue::NumberOf(record.changePercent),
          RecordValue::NumberOf(record.volume),
          RecordValue::Text(record.source)};
}

std::span<const RecordKey> HistoryListingKeys() {
  return kListingKeys;
}

std::array<RecordValue, 4> HistoryListingValues(const HistorySummary& summary,
                                                std::string_view ticker) {
  // With no records, first and last are not read and default values stand in for the days; the
  // count is still written, as 0.
  const bool any = summary.records > 0;
  return {RecordValue::Text(std::string(ticker)),
          any ? RecordValue::Text(IsoDateText(summary.first)) : RecordValue{},
          any ? RecordValue::Text(IsoDateText(summary.last)) : RecordValue{},
          RecordValue::NumberOf(std::to_string(summary.records))};
}

}  // namespace pw
