/*
 * Loads the quotes table line by line, cuts each line at fixed columns and turns the pieces into
 * numbers. A price without a finite value leaves just its own field empty, while a read failure
 * discards the records already loaded.
 */
#include "portfolio/quote_table.h"

#include <cmath>

#include "platform/ascii.h"
#include "platform/line_reader.h"
#include "portfolio/decimal_text.h"
#include "portfolio/portfolio_texts.h"

namespace pw {

namespace {

std::optional<double> Finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// For 12 1/2 the blank ends whole at "12", the slash ends numerator at "1", and "2" is the
// denominator: 12 + 0.5 = 12.5.
std::optional<double> FractionPrice(std::string_view text) {
  std::string whole, numerator, denominator;
  int state = 0;  // 0: whole part, 1: after a blank, 2: after a slash
  for (char c : text) {
    if (state == 1 && c != '/') numerator += c;
    if (state == 2) denominator += c;
    if (c == ' ' || c == '\t') state = 1;
    if (c == '/') state = 2;
    if (state == 0) whole += c;
  }
  // Blanks after the price collect in numerator. Untrimmed, 12.375 followed by padding would pass
  // for a fraction without a denominator and give nothing.
  numerator.resize(TrimTrailingSpace(numerator).size());
  if (numerator.empty() && denominator.empty()) return Finite(LeadingDecimal(whole));
  const int below = LeadingInt(denominator);
  if (below == 0) return std::nullopt;
  const double w = LeadingInt(whole);
  // With no blank before the slash, whole holds the numerator: +1/4 gives 0.25. w is a double, so
  // this is no integer division.
  if (numerator.empty()) return w / below;
  const double fraction = LeadingInt(numerator) / static_cast<double>(below);
  // The fraction moves the value away from zero: -1 1/4 is -1 - 0.25 = -1.25.
  return w < 0 ? w - fraction : w + fraction;
}

// The characters of line from first to last (inclusive) that are not drop.
std::string Column(std::string_view line, std::size_t first, std::size_t last, char drop) {
  std::string text;
  for (std::size_t i = first; i <= last && i < line.size(); ++i)
    if (line[i] != drop) text += line[i];
  return text;
}

std::string ColumnAsIs(std::string_view line, std::size_t first, std::size_t last) {
  // substr throws when first is past the end; a short line gives an empty text instead.
  if (first >= line.size()) return std::string();
  return std::string(line.substr(first, last + 1 - first));
}

QuoteRecord RecordOf(std::string_view line) {
  QuoteRecord r;
  r.ticker = Column(line, 0, 6, ' ');
  r.time = Column(line, 8, 15, ' ');
  // The blanks must stay here: without them 12 1/2 would read as 121/2, which is 60.5.
  r.quote = ParsePrice(ColumnAsIs(line, 17, 26), 1);
  r.change = ParsePrice(ColumnAsIs(line, 28, 36), 1);
  r.relativeChange = ParsePrice(Column(line, 38, 45, '%'), 2);
  std::string volume = Column(line, 47, line.size(), ' ');
  std::erase(volume, ',');
  r.volume = LeadingInt(volume);
  return r;
}

}  // namespace

std::optional<double> ParsePrice(std::string_view text, int mode) {
  if (mode == 1) return FractionPrice(text);
  if (mode == 2) return Finite(LeadingDecimal(text));
  return 0.0;
}

QuoteTableLoad LoadQuoteTable(FileSystem& files, const std::string& path) {
  QuoteTableLoad load;
  if (files.kindOf(path) != FileKind::kFile) {
    load.status = Status::Error(NoQuoteTableText(path));
    return load;
  }
  LineReader reader;
  Status s = reader.open(files, path);
  std::string line;
  bool header = true;
  while (s.ok() && reader.next(line)) {
    if (header || line.empty()) {
      header = false;
      continue;
    }
    // Reading goes on when the slots are full, so an error further down still fails the load.
    if (load.records.size() < kQuoteTableSlots) load.records.push_back(RecordOf(line));
  }
  if (s.ok() && !reader.status().ok()) s = Status::Error(path + ": " + reader.status().message());
  if (!s.ok()) {
    load.records.clear();
    load.status = s;
  }
  return load;
}

}  // namespace pw
