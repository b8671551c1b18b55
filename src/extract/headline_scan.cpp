#include "extract/headline_scan.h"

#include <cstdio>

#include "extract/date_filter.h"
#include "platform/files.h"

namespace pw {

namespace {

constexpr std::string_view kTimeStampMark = "Yahoo TimeStamp";
constexpr std::string_view kCopyrightMark = "Copyright";
constexpr std::string_view kLinkStart = "http:";
constexpr std::size_t kNone = std::string_view::npos;

bool Contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != kNone;
}

// The third and fourth characters of "%04i" of year.
std::string TwoDigitYear(long long year) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04lld", year);
  return std::string(buffer + 2, 2);
}

std::string Join(std::string_view a, std::string_view b, std::string_view c,
                 std::string_view d, std::string_view e) {
  std::string text;
  text.reserve(a.size() + b.size() + c.size() + d.size() + e.size());
  text.append(a).append(b).append(c).append(d).append(e);
  return text;
}

}  // namespace

HeadlineLink SplitHeadlineLink(std::string_view excerpt) {
  HeadlineLink link;
  link.url = std::string(excerpt.substr(0, excerpt.find('"')));
  std::size_t gt = excerpt.find('>');
  if (gt != kNone) link.text = std::string(excerpt.substr(gt + 1));
  return link;
}

std::string_view HeadlineLinkExcerpt(std::string_view line) {
  std::size_t start = line.find(kLinkStart);
  if (start == kNone) return {};
  // An upper-case end tag wins even when a lower-case one comes first.
  std::size_t end = line.find("A>");
  if (end == kNone) end = line.find("a>");
  if (end == kNone || end < 2 || end - 2 <= start) return {};
  return line.substr(start, end - 2 - start);
}

std::string HeadlineDateText(std::string_view url) {
  std::size_t first = url.find_first_of("0123456789");
  if (first == kNone) return {};
  std::string date;
  for (char c : url.substr(first, 8)) {
    if (c != '/' && c != ',' && date.size() < 6) date += c;
  }
  return date;
}

bool IsThisOrNextYear(std::string_view dateText, const LocalDateTime& today) {
  if (dateText.size() < 2) return false;
  std::string_view lead = dateText.substr(0, 2);
  return lead == TwoDigitYear(today.year) || lead == TwoDigitYear(today.year + 1LL);
}

std::string HeadlineDisplayText(std::string_view filter, std::string_view ticker,
                                std::string_view url, std::string_view linkText,
                                const LocalDateTime& today) {
  if (filter != kAllHeadlinesFilter) return Join(filter, ": ", ticker, " - ", linkText);
  std::string date = HeadlineDateText(url);
  // A URL without a digit gives an empty date text, which fails the year
  // test and so shows the question marks too.
  if (IsThisOrNextYear(date, today)) return Join(date, ": ", ticker, " - ", linkText);
  return Join("??????: ", ticker, " - ", linkText, "");
}

bool HeadlineFromLine(std::string_view line, std::string_view ticker, std::string_view filter,
                      const LocalDateTime& today, HeadlineEntry& entry) {
  if (!Contains(line, kLinkStart)) return false;
  std::string_view excerpt = HeadlineLinkExcerpt(line);
  if (filter != kAllHeadlinesFilter && !Contains(line, filter)) return false;
  HeadlineLink link = SplitHeadlineLink(excerpt);
  // A link named after the ticker itself leads to its quote, not to news.
  if (link.text == ticker) return false;
  entry.text = HeadlineDisplayText(filter, ticker, link.url, link.text, today);
  entry.url = std::move(link.url);
  return true;
}

HeadlineScanResult ScanHeadlinePage(const std::string& pagePath, std::string_view ticker,
                                    std::string_view filter, const LocalDateTime& today,
                                    int freeSlots, const HeadlineSink& sink) {
  HeadlineScanResult result;
  // A missing page is no fault: the ticker has simply not been fetched.
  if (!FileExists(pagePath)) {
    result.end = HeadlineScanEnd::kNoPage;
    return result;
  }
  LineReader reader;
  Status opened = reader.open(pagePath);
  if (!opened.ok()) {
    // Gone since the test above: the same as never there.
    if (!FileExists(pagePath)) {
      result.end = HeadlineScanEnd::kNoPage;
    } else {
      result.end = HeadlineScanEnd::kUnreadable;
      result.status = std::move(opened);
    }
    return result;
  }

  bool inSection = false;
  std::string line;
  HeadlineEntry entry;
  while (reader.next(line)) {
    if (Contains(line, kTimeStampMark)) inSection = true;
    if (Contains(line, kCopyrightMark)) inSection = false;
    if (!inSection) continue;
    if (!HeadlineFromLine(line, ticker, filter, today, entry)) continue;
    if (result.added >= freeSlots) {
      result.end = HeadlineScanEnd::kTableWasFull;
      return result;
    }
    sink(std::move(entry));
    ++result.added;
    if (result.added >= freeSlots) {
      result.end = HeadlineScanEnd::kTableFilled;
      return result;
    }
  }
  if (!reader.status().ok()) {
    result.end = HeadlineScanEnd::kUnreadable;
    result.status =
        Status::Error("Cannot read " + pagePath + " (" + reader.status().message() + ")");
  }
  return result;
}

}  // namespace pw
