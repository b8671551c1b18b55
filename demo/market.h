// Made-up market figures: a closing price and a volume per company and
// day, the same on every request of that day, and their display forms.
#pragma once

#include <cstdint>
#include <string>

#include "demo/calendar.h"
#include "demo/companies.h"

namespace pw::demo {

// Prices are whole eighths, as quote pages of the era showed them.
int CloseEighths(const Company& company, std::int64_t dayNumber);
std::int64_t DayVolume(const Company& company, std::int64_t dayNumber);

struct QuoteCells {
  std::string price;      // "12 1/2"
  std::string change;     // "+1/4", "-1 1/8", "0"
  std::string relChange;  // "+2.04%"
  std::string volume;     // "1,234,500"
};
QuoteCells QuoteFor(const Company& company, Date date);

// 100 eighths -> "12 1/2"; 4 -> "1/2"; 96 -> "12".
std::string Eighths(int eighths);
// 1234500 -> "1,234,500".
std::string Grouped(std::int64_t value);

}  // namespace pw::demo
