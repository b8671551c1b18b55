// The two chart images of a company: its closing prices and its volume
// over the last trading days, drawn as bars.
#pragma once

#include "demo/calendar.h"
#include "demo/companies.h"
#include "demo/gif.h"

namespace pw::demo {

inline constexpr int kChartDays = 40;
inline constexpr int kChartWidth = 216;
inline constexpr int kPriceChartHeight = 120;
inline constexpr int kVolumeChartHeight = 64;

// Both end with the bar of lastDay.
IndexedImage PriceChart(const Company& company, Date lastDay);
IndexedImage VolumeChart(const Company& company, Date lastDay);

}  // namespace pw::demo
