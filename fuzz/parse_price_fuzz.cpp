// The prices of the quotes table file the portfolio values against.
// Input: a text given to ParsePrice in both modes, and the same bytes as a
// quotes table file. The modes must give what the C library's strtol and
// strtod (in the C locale, without hexadecimal, infinity or NaN text) give
// by the rules of a price; a price is finite or none.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "portfolio/quote_table.h"

namespace {

using pw::fuzz::Require;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// text up to its first NUL, without the number forms atof reads and a
// price never holds: "0x..." stops after the 0, "inf" and "nan" read 0.
std::string PlainNumberText(std::string_view text) {
  std::string copy(text.substr(0, text.find('\0')));
  std::size_t i = 0;
  while (i < copy.size() && IsSpace(copy[i])) ++i;
  if (i < copy.size() && (copy[i] == '+' || copy[i] == '-')) ++i;
  if (i + 1 < copy.size() && copy[i] == '0' && (copy[i + 1] == 'x' || copy[i + 1] == 'X'))
    copy.resize(i + 1);
  else if (i < copy.size() && std::string_view("iInN").find(copy[i]) != std::string_view::npos)
    copy.resize(i);
  return copy;
}

double Decimal(std::string_view text) {
  const std::string plain = PlainNumberText(text);
  return std::strtod(plain.c_str(), nullptr);
}

int Int(std::string_view text) {
  const std::string plain = PlainNumberText(text);
  errno = 0;
  const long value = std::strtol(plain.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::optional<double> Finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Mode 1, step by step: whole, numerator and denominator by the blank and
// the slash, then the leading integers; no denominator is no price.
std::optional<double> ReferenceFraction(std::string_view text) {
  std::string whole, numerator, denominator;
  int state = 0;
  for (char c : text) {
    if (state == 1 && c != '/') numerator += c;
    if (state == 2) denominator += c;
    if (c == ' ' || c == '\t') state = 1;
    if (c == '/') state = 2;
    if (state == 0) whole += c;
  }
  while (!numerator.empty() && IsSpace(numerator.back())) numerator.pop_back();
  if (numerator.empty() && denominator.empty()) return Finite(Decimal(whole));
  const int below = Int(denominator);
  if (below == 0) return std::nullopt;
  const double w = Int(whole);
  if (numerator.empty()) return w / below;
  const double fraction = Int(numerator) / static_cast<double>(below);
  return w < 0 ? w - fraction : w + fraction;
}

void RequireSame(std::optional<double> got, std::optional<double> expected, const char* what) {
  Require(got.has_value() == expected.has_value(), what);
  if (got) Require(*got == *expected || (std::isnan(*got) && std::isnan(*expected)), what);
  if (got) Require(std::isfinite(*got), "a price that is not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = pw::fuzz::Bytes(data, size);
  RequireSame(pw::ParsePrice(text, 1), ReferenceFraction(text), "another price with a fraction");
  RequireSame(pw::ParsePrice(text, 2), Finite(Decimal(text)), "another plain decimal price");
  RequireSame(pw::ParsePrice(text, 3), 0.0, "another mode gives no 0");

  const std::string path = pw::fuzz::ScratchFile("K01011998.txt");
  pw::fuzz::WriteWhole(path, text);
  const pw::QuoteTableLoad load = pw::LoadQuoteTable(pw::fuzz::Files(), path);
  Require(load.status.ok(), "the quotes table could not be read");
  Require(load.records.size() <= pw::kQuoteTableSlots, "more records than slots");
  for (const pw::QuoteRecord& r : load.records) {
    Require(r.ticker.find(' ') == std::string::npos && r.ticker.size() <= 7,
            "a ticker with blanks or from beyond its column");
    for (const std::optional<double>& price : {r.quote, r.change, r.relativeChange})
      Require(!price || std::isfinite(*price), "a record with a price that is not finite");
  }
  return 0;
}
