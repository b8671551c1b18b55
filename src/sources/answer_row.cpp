#include "sources/answer_row.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "extract/quote_row.h"
#include "platform/cp1252_text.h"
#include "platform/local_time.h"
#include "sources/number_text.h"

namespace pw {

namespace {

const AnswerValue& ValueOf(const AnswerValues& values, QuoteField field) {
  return values[static_cast<std::size_t>(field)];
}

// A value that stands in a cell: present, not empty.
std::optional<std::string> Present(const AnswerValue& value) {
  if (value.kind != AnswerValue::Kind::kText && value.kind != AnswerValue::Kind::kNumber)
    return std::nullopt;
  if (value.text.empty()) return std::nullopt;
  return value.text;
}

std::optional<std::string> Numeric(const AnswerValue& value) {
  std::optional<std::string> text = Present(value);
  if (text && !IsNumberText(*text)) return std::nullopt;
  return text;
}

// The local time of a JSON number, Unix seconds; nothing for text.
std::optional<LocalDateTime> MomentOf(const AnswerValue& value) {
  if (value.kind != AnswerValue::Kind::kNumber || value.text.empty()) return std::nullopt;
  const double seconds = std::strtod(value.text.c_str(), nullptr);
  // 1e18 seconds is past any calendar the system keeps.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e18) return std::nullopt;
  return LocalTimeOf(static_cast<std::int64_t>(std::floor(seconds)));
}

std::string TimeCell(const AnswerValue& value) {
  const std::optional<std::string> text = Present(value);
  if (!text) return {};
  const std::optional<LocalDateTime> local = MomentOf(value);
  if (!local) return *text;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", local->hour, local->minute);
  return buffer;
}

std::string IsoDate(const AnswerValue& value) {
  const std::optional<LocalDateTime> local = MomentOf(value);
  if (!local) return {};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", local->year, local->month, local->day);
  return buffer;
}

// The change the answer gives; else quote minus previous close, exact.
std::optional<std::string> Change(const AnswerValues& values, const std::string& quote) {
  if (std::optional<std::string> change = Present(ValueOf(values, QuoteField::kChange)))
    return change;
  const std::optional<std::string> previous = Numeric(ValueOf(values, QuoteField::kPreviousClose));
  if (!previous) return std::nullopt;
  return SignedDifference(quote, *previous, std::max(DecimalsOf(quote), DecimalsOf(*previous)));
}

// The change as written, "+" before a positive one without a sign; a
// worked out one with the quote's decimals, at least two.
std::optional<std::string> ChangeCell(const AnswerValues& values, const std::string& quote) {
  if (std::optional<std::string> change = Present(ValueOf(values, QuoteField::kChange))) {
    const char first = change->front();
    if (IsNumberText(*change) && first != '+' && first != '-' && IsPositive(*change))
      change->insert(change->begin(), '+');
    return change;
  }
  const std::optional<std::string> previous = Numeric(ValueOf(values, QuoteField::kPreviousClose));
  if (!previous) return std::nullopt;
  return SignedDifference(quote, *previous, std::max(2, DecimalsOf(quote)));
}

std::optional<std::string> PercentCell(const AnswerValues& values, const std::string& quote) {
  if (std::optional<std::string> percent = Present(ValueOf(values, QuoteField::kChangePercent))) {
    std::string number = *percent;
    if (number.back() == '%') number.pop_back();
    return IsNumberText(number) ? SignedPercent(number) : *percent;
  }
  const std::optional<std::string> previous = Numeric(ValueOf(values, QuoteField::kPreviousClose));
  const std::optional<std::string> change = Change(values, quote);
  if (!change || !previous || !IsNumberText(*change)) return std::nullopt;
  return SignedRatioPercent(*change, *previous);
}

// A cell's bytes: Windows-1252, and on one line whatever the answer holds.
std::string CellText(std::string_view utf8) {
  std::string cell;
  AppendUtf8AsCp1252(cell, utf8);
  for (char& c : cell) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return cell;
}

}  // namespace

AnswerRow BuildAnswerRow(std::string_view ticker, const AnswerValues& values) {
  AnswerRow result;
  const AnswerValue& quoteValue = ValueOf(values, QuoteField::kQuote);
  const std::optional<std::string> quote = Present(quoteValue);
  if (!quote) {
    result.failure = "no quote";
    return result;
  }
  if (!IsNumberText(*quote)) {
    result.failure = "the quote \"" + CellText(*quote) + "\" is not a number";
    return result;
  }
  const std::optional<std::string> change = ChangeCell(values, *quote);
  const std::optional<std::string> percent = PercentCell(values, *quote);
  const std::optional<std::string> volume = Present(ValueOf(values, QuoteField::kVolume));
  const std::string cells[] = {std::string(ticker),
                               CellText(TimeCell(ValueOf(values, QuoteField::kTime))),
                               CellText(*quote),
                               CellText(change.value_or("")),
                               CellText(percent.value_or("")),
                               CellText(volume.value_or(""))};
  result.date = IsoDate(ValueOf(values, QuoteField::kTime));
  for (std::size_t k = 0; k < std::size(cells); ++k) {
    result.row += cells[k];
    if (cells[k].size() < kQuoteColumnWidths[k])
      result.row.append(kQuoteColumnWidths[k] - cells[k].size(), ' ');
    result.row += ' ';
  }
  return result;
}

}  // namespace pw
