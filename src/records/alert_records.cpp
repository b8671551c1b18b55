/*
 * Turns a fired alert into twelve values that match kAlertKeys by position alone, so a change to
 * one order needs the same change in the other. The rule and the value it fired on come first; the
 * rest is taken from QuoteRecordValues, so times and numbers read as they do in a quote record.
 */
#include "records/alert_records.h"

#include <string>

#include "records/quote_records.h"

namespace pw {

namespace {

constexpr std::array<RecordKey, 12> kAlertKeys = {{{"ticker"},
                                                   {"field"},
                                                   {"value"},
                                                   {"op"},
                                                   {"number"},
                                                   {"time"},
                                                   {"quote"},
                                                   {"change"},
                                                   {"change_percent"},
                                                   {"volume"},
                                                   {"source"},
                                                   {"date", true}}};

}  // namespace

std::span<const RecordKey> AlertRecordKeys() {
  return kAlertKeys;
}

std::string_view AlertFieldKey(AlertField field) {
  switch (field) {
    case AlertField::kQuote: return "quote";
    case AlertField::kChange: return "change";
    case AlertField::kChangePercent: return "change_percent";
    case AlertField::kVolume: return "volume";
  }
  // Reached only for a value without a case above. With no default label, compilers can warn when
  // a new enumerator is left out.
  return "";
}

std::array<RecordValue, 12> AlertRecordValues(const FiredRule& fired, std::string_view ticker,
                                              const StoredTickerCheck& checked) {
  // row[0] is the ticker, which the alert record already starts with, so only row[1] to row[7] are
  // used below.
  const std::array<RecordValue, 8> row =
      QuoteRecordValues(checked.row, ticker, checked.source, checked.date);
  // Not checked for null: fired must point to a rule that still exists.
  const AlertRule& rule = *fired.rule;
  return {RecordValue::Text(std::string(ticker)),
          RecordValue::Text(std::string(AlertFieldKey(rule.field))),
          RecordValue::NumberOf(fired.value),
          RecordValue::Text(AlertOpText(rule.op)),
          RecordValue::NumberOf(rule.numberText),
          row[1],
          row[2],
          row[3],
          row[4],
          row[5],
          row[6],
          row[7]};
}

}  // namespace pw
