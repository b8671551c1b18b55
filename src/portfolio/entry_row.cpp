#include "portfolio/entry_row.h"

#include <array>
#include <cmath>
#include <optional>

#include "platform/ascii.h"
#include "portfolio/decimal_text.h"
#include "portfolio/portfolio_texts.h"

namespace pw {

namespace {

constexpr int kTickerWidth = 11;
constexpr int kBuyDateWidth = 13;
constexpr int kPiecesWidth = 9;
constexpr int kQuoteWidth = 11;
constexpr int kActualWidth = 9;
constexpr int kChangeWidth = 10;
constexpr int kValueWidth = 9;

// The buy quote by the rule the quotes table's prices are read with, so
// that 21 1/4 is 21.25 and not 21; its first comma is a decimal point, and
// blanks around it are not a fraction's. 0 when it is no price.
double BuyQuote(std::string_view typed) {
  std::size_t start = 0;
  while (start < typed.size() && IsAsciiSpace(typed[start])) ++start;
  std::string text(TrimTrailingSpace(typed.substr(start)));
  if (std::size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  return ParsePrice(text, 1).value_or(0);
}

std::string Padded(std::string_view text, int width) {
  return std::string(text) + PadField(text, width);
}

// The last three columns, after the buy quote.
std::string Tail(std::string_view actual, std::string_view change, std::string_view value) {
  return Padded(actual, kActualWidth) + Padded(change, kChangeWidth) +
         PadField(value, kValueWidth) + std::string(value);
}

// The first four blank-separated tokens; a run of blanks separates once.
std::array<std::string, 4> LeadingTokens(std::string_view row) {
  std::array<std::string, 4> tokens;
  std::size_t index = 0;
  // The index advances on the last blank of a run, and trailing blanks start no token. A leading
  // blank would leave token 0, the ticker, empty; MakeEntryRow refuses such tickers.
  for (std::size_t j = 0; j < row.size() && index < tokens.size(); ++j) {
    if (row[j] != ' ')
      tokens[index] += row[j];
    else if (j + 1 < row.size() && row[j + 1] != ' ')
      ++index;
  }
  return tokens;
}

}  // namespace

std::string PadField(std::string_view text, int width) {
  // Text and blanks together fill width - 1: "ABC" in a column of 11 gets 7 blanks, and 10 or more
  // characters get none. Signed arithmetic keeps a longer text from wrapping round to a huge
  // count.
  const long blanks = static_cast<long>(width) - static_cast<long>(text.size()) - 1;
  return blanks > 0 ? std::string(static_cast<std::size_t>(blanks), ' ') : std::string();
}

EntryRow MakeEntryRow(const EntryFields& fields) {
  EntryRow result;
  if (fields.ticker.empty() || fields.ticker.front() == ' ') {
    result.status = Status::Error(kInvalidTicker);
    return result;
  }
  // Wherever the count is read back it is an int; a larger one would be
  // stored as typed and valued as a smaller one.
  const std::optional<int> count = LeadingIntInRange(fields.pieces);
  if (!count && LeadingInt(fields.pieces) > 0) {
    result.status = Status::Error(kTooManyPieces);
    return result;
  }
  const int pieces = count.value_or(0);
  const double quote = BuyQuote(fields.quote);
  const double value = pieces * quote;
  if (pieces <= 0 || !(quote > 0) || !std::isfinite(value)) {
    result.status = Status::Error(kNumberInputInvalid);
    return result;
  }
  result.row = Padded(fields.ticker, kTickerWidth) + Padded(fields.buyDate, kBuyDateWidth) +
               Padded(fields.pieces, kPiecesWidth) +
               Padded(DecimalCommaText(quote, 3), kQuoteWidth) +
               Tail("?", "??", DecimalCommaText(value, 2));
  return result;
}

EntryHolding HoldingOfRow(std::string_view row) {
  std::array<std::string, 4> tokens = LeadingTokens(row);
  EntryHolding holding;
  holding.ticker = std::move(tokens[0]);
  holding.buyDate = std::move(tokens[1]);
  holding.pieces = LeadingInt(tokens[2]);
  holding.buyQuote = CommaDecimal(tokens[3]);
  return holding;
}

std::string ValueEntry(std::string_view row, const std::vector<QuoteRecord>& table) {
  const std::array<std::string, 4> tokens = LeadingTokens(row);
  const QuoteRecord* match = nullptr;
  for (const QuoteRecord& record : table)
    if (record.ticker == tokens[0]) match = &record;
  if (!match || !match->quote) return std::string(row);
  const double q = *match->quote;
  const std::optional<int> pieces = LeadingIntInRange(tokens[2]);
  if (!pieces) return std::string(row);
  const double value = *pieces * q;
  if (!std::isfinite(value)) return std::string(row);

  const double buy = CommaDecimal(tokens[3]);
  std::string changeText = "??";
  if (buy != 0 && std::isfinite(buy)) {
    const double change = (q - buy) * 100 / buy;
    if (std::isfinite(change)) {
      changeText = change > 0 ? "+" : "";
      changeText += DecimalCommaText(change, 2);
    }
  }
  return Padded(tokens[0], kTickerWidth) + Padded(tokens[1], kBuyDateWidth) +
         Padded(tokens[2], kPiecesWidth) + Padded(tokens[3], kQuoteWidth) +
         Tail(DecimalCommaText(q, 3), changeText, DecimalCommaText(value, 2));
}

}  // namespace pw
