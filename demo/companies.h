// The invented companies of the demo service, with their tickers, their
// price levels and their headlines. All names and texts are made up.
// Texts are Windows-1252 bytes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace pw::demo {

struct Headline {
  static constexpr int kLastYear = -1;
  int daysAgo;       // 0 = today, 1, 2, or kLastYear
  const char* name;  // article file name without ".html"; unique over all companies
  const char* text;
  bool upperEndTag = false;  // link closed by "</A>" instead of "</a>"
};

struct Company {
  const char* ticker;
  const char* name;
  const char* city;
  int basePrice;                    // in eighths of a currency unit
  int baseVolume;                   // shares a day
  std::vector<Headline> headlines;  // newest first
};

const std::vector<Company>& Companies();
// Exact, case-sensitive match; nullptr when unknown.
const Company* FindCompany(std::string_view ticker);

struct HeadlineRef {
  const Company* company;
  const Headline* headline;
};
std::optional<HeadlineRef> FindHeadline(std::string_view name);

}  // namespace pw::demo
