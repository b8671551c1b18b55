// One record of a ticker's price history, history/<ticker>.csv: a line of
//   date,time,quote,change,change_percent,volume,source
// by RFC 4180, ended by LF, under that header line. The date is the local
// date of the download (ISO 8601), the numbers are exact decimals
// (history/quote_number.h), the time is the quote row's own text.
#pragma once

#include <string>
#include <string_view>

#include "history/calendar_date.h"
#include "platform/status.h"

namespace pw {

inline constexpr char kHistoryHeader[] = "date,time,quote,change,change_percent,volume,source";
// The source of a record taken from a stored quote page of the quote host.
inline constexpr char kClassicSource[] = "classic";

struct HistoryRecord {
  CalendarDate date;
  std::string time;  // as the row gives it, blanks around it left out
  // Decimals: an optional '-', digits, optionally a point and digits.
  std::string quote;
  std::string change;
  std::string changePercent;
  std::string volume;
  std::string source;
  bool operator==(const HistoryRecord&) const = default;
};

// The record of a quotes table row, as the Quotes table shows it and a
// plain table file holds it: time, quote, change, change in percent and
// volume at columns 8, 17, 28, 38 and 47, each column followed by a blank.
// Not ok, with the reason (no file named), when a column is not a number
// or a cell too long for its column moved the later ones.
Status RecordOfQuoteRow(std::string_view row, const CalendarDate& date, std::string_view source,
                        HistoryRecord& record);

// The ticker column of a row (columns 0 to 6), blanks left out.
std::string QuoteRowTicker(std::string_view row);

// The record's line, LF included. A field holding a comma or a quote is
// quoted; a line break in the time or the source becomes a blank, so that
// every record is one line.
std::string RecordLine(const HistoryRecord& record);

// A CSV field by RFC 4180: quoted when it holds a comma, a quote or a
// line break.
std::string CsvField(std::string_view text);

// line (without its LF) as a record: seven fields, a valid date, four
// decimals, no carriage return. Not ok, with the reason, for anything else.
Status ParseRecordLine(std::string_view line, HistoryRecord& record);

// The date field of a record line, without reading the rest; nothing when
// the line does not begin with a valid date and a comma.
std::optional<CalendarDate> RecordLineDate(std::string_view line);

// The page did not change between the two: the same quote, change and
// time (the numbers compared by value).
bool SameQuote(const HistoryRecord& a, const HistoryRecord& b);

// The same record for an import: the date too.
bool SameRecord(const HistoryRecord& a, const HistoryRecord& b);

}  // namespace pw
