/*
 * Computes prices and volumes from a hash of ticker and day instead of storing them, so any day
 * can be asked for in any order. QuoteFor prices a day and the day before it, and turns the
 * difference into display text.
 */
#include "demo/market.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pw::demo {

namespace {

std::uint64_t Mix(const char* ticker, std::int64_t dayNumber) {
  // FNV-1a over the ticker and the day, so that each pair gets its own dice.
  std::uint64_t h = 1469598103934665603ULL;
  auto feed = [&h](unsigned char byte) {
    h ^= byte;
    h *= 1099511628211ULL;
  };
  for (const char* p = ticker; *p != '\0'; ++p) feed(static_cast<unsigned char>(*p));
  for (int i = 0; i < 8; ++i)
    feed(static_cast<unsigned char>(static_cast<std::uint64_t>(dayNumber) >> (8 * i)));
  return h ^ (h >> 29);
}

}  // namespace

// The phase hashes day 0, so it is fixed per ticker; the sine moves the price by up to 12% and the
// noise adds -4 to +4. A basePrice of 100 stays within 84..116. The floor of 1 also keeps QuoteFor
// from dividing by zero.
int CloseEighths(const Company& company, std::int64_t dayNumber) {
  const double phase = static_cast<double>(Mix(company.ticker, 0) % 628) / 100.0;
  const double swing = 0.12 * std::sin(static_cast<double>(dayNumber) / 11.0 + phase);
  const int noise = static_cast<int>(Mix(company.ticker, dayNumber) % 9) - 4;
  const int price = static_cast<int>(std::lround(company.basePrice * (1.0 + swing))) + noise;
  return std::max(price, 1);
}

// ~dayNumber draws other dice than the price noise. The share is 60% to 140%, cut down to whole
// hundreds: 12345 at 77% gives 9505, then 9500.
std::int64_t DayVolume(const Company& company, std::int64_t dayNumber) {
  const std::int64_t percent = 60 + static_cast<std::int64_t>(Mix(company.ticker, ~dayNumber) % 81);
  return company.baseVolume * percent / 100 / 100 * 100;
}

QuoteCells QuoteFor(const Company& company, Date date) {
  const std::int64_t day = DayNumber(date);
  const int close = CloseEighths(company, day);
  const int previous = CloseEighths(company, day - 1);
  const int change = close - previous;
  if (change == 0) return {Eighths(close), "0", "0.00%", Grouped(DayVolume(company, day))};
  char rel[32];
  std::snprintf(rel, sizeof rel, "%+.2f%%", 100.0 * change / previous);
  return {Eighths(close), std::string(change > 0 ? "+" : "-").append(Eighths(std::abs(change))),
          rel, Grouped(DayVolume(company, day))};
}

// Halves the fraction until it is in lowest terms: 100 is 12 and 4/8, then 2/4, then 1/2.
std::string Eighths(int eighths) {
  const int whole = eighths / 8;
  int num = eighths % 8;
  int den = 8;
  while (num != 0 && num % 2 == 0) {
    num /= 2;
    den /= 2;
  }
  if (num == 0) return std::to_string(whole);
  std::string fraction = std::to_string(num) + "/" + std::to_string(den);
  return whole == 0 ? fraction : std::to_string(whole) + " " + fraction;
}

// A comma goes in where the digits still to come are a multiple of three: in 1234500 before the 2
// and the 5.
std::string Grouped(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace pw::demo
