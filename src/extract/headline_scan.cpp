#include "extract/headline_scan.h"

#include <cstdio>

#include "extract/byte_search.h"
#include "extract/date_filter.h"
#include "platform/line_reader.h"

namespace pw {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

const ByteSearch kTimeStampMark("Yahoo TimeStamp");
const ByteSearch kCopyrightMark("Copyright");
const ByteSearch kLinkStart("http:");
const ByteSearch kUpperEndTag("A>");
const ByteSearch kLowerEndTag("a>");

// The third and fourth characters of "%04i" of year.
std::string TwoDigitYear(long long year) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04lld", year);
  return std::string(buffer + 2, 2);
}

// What stays the same for every line of one scan.
struct LineRules {
  LineRules(std::string_view tickerIn, std::string_view filterIn, const LocalDateTime& today)
      : ticker(tickerIn),
        filter(filterIn),
        allHeadlines(filterIn == kAllHeadlinesFilter),
        filterSearch(filterIn),
        thisYear(TwoDigitYear(today.year)),
        nextYear(TwoDigitYear(today.year + 1LL)) {}

  std::string_view ticker;
  std::string_view filter;
  bool allHeadlines;
  ByteSearch filterSearch;
  std::string thisYear;
  std::string nextYear;
};

bool StartsWithYear(std::string_view dateText, const LineRules& rules) {
  if (dateText.size() < 2) return false;
  std::string_view lead = dateText.substr(0, 2);
  return lead == rules.thisYear || lead == rules.nextYear;
}

std::string DisplayText(const LineRules& rules, std::string_view url, std::string_view linkText) {
  std::string_view date;
  std::string dateText;
  if (!rules.allHeadlines) {
    date = rules.filter;
  } else {
    // A URL without a digit gives an empty date text, which fails the
    // year test and so shows the question marks too.
    dateText = HeadlineDateText(url);
    date = StartsWithYear(dateText, rules) ? std::string_view(dateText) : "??????";
  }
  std::string text;
  text.reserve(date.size() + rules.ticker.size() + linkText.size() + 5);
  text.append(date).append(": ").append(rules.ticker).append(" - ").append(linkText);
  return text;
}

bool EntryFromLine(std::string_view line, const LineRules& rules, HeadlineEntry& entry) {
  if (!kLinkStart.in(line)) return false;
  std::string_view excerpt = HeadlineLinkExcerpt(line);
  if (!rules.allHeadlines && !rules.filterSearch.in(line)) return false;
  const HeadlineLink link = SplitHeadlineLink(excerpt);
  // A link named after the ticker itself leads to its quote, not to news.
  if (link.text == rules.ticker) return false;
  entry.text = DisplayText(rules, link.url, link.text);
  entry.url.assign(link.url);
  return true;
}

}  // namespace

HeadlineLink SplitHeadlineLink(std::string_view excerpt) {
  HeadlineLink link;
  link.url = excerpt.substr(0, excerpt.find('"'));
  std::size_t gt = excerpt.find('>');
  if (gt != kNone) link.text = excerpt.substr(gt + 1);
  return link;
}

std::string_view HeadlineLinkExcerpt(std::string_view line) {
  std::size_t start = kLinkStart.find(line);
  if (start == kNone) return {};
  // An upper-case end tag wins even when a lower-case one comes first.
  std::size_t end = kUpperEndTag.find(line);
  if (end == kNone) end = kLowerEndTag.find(line);
  if (end == kNone || end < 2 || end - 2 <= start) return {};
  return line.substr(start, end - 2 - start);
}

std::string HeadlineDateText(std::string_view url) {
  std::size_t first = 0;
  while (first < url.size() && (url[first] < '0' || url[first] > '9')) ++first;
  if (first == url.size()) return {};
  std::string date;
  for (char c : url.substr(first, 8)) {
    if (c != '/' && c != ',' && date.size() < 6) date += c;
  }
  return date;
}

bool IsThisOrNextYear(std::string_view dateText, const LocalDateTime& today) {
  return StartsWithYear(dateText, LineRules("", "", today));
}

std::string HeadlineDisplayText(std::string_view filter, std::string_view ticker,
                                std::string_view url, std::string_view linkText,
                                const LocalDateTime& today) {
  return DisplayText(LineRules(ticker, filter, today), url, linkText);
}

bool HeadlineFromLine(std::string_view line, std::string_view ticker, std::string_view filter,
                      const LocalDateTime& today, HeadlineEntry& entry) {
  return EntryFromLine(line, LineRules(ticker, filter, today), entry);
}

HeadlineScanResult ScanHeadlinePage(FileSystem& files, const std::string& pagePath,
                                    std::string_view ticker, std::string_view filter,
                                    const LocalDateTime& today, int freeSlots,
                                    const HeadlineSink& sink) {
  HeadlineScanResult result;
  LineReader reader;
  if (Status opened = reader.open(files, pagePath); !opened.ok()) {
    // A missing page is no fault: the ticker has simply not been fetched.
    if (opened.isNotFound()) {
      result.end = HeadlineScanEnd::kNoPage;
    } else {
      result.end = HeadlineScanEnd::kUnreadable;
      result.status = std::move(opened);
    }
    return result;
  }

  const LineRules rules(ticker, filter, today);
  bool inSection = false;
  std::string line;
  HeadlineEntry entry;
  while (reader.next(line)) {
    // Outside the stretch only a time-stamp line matters; inside it a
    // further one changes nothing. Either way a copyright line closes it.
    if (!inSection) {
      if (!kTimeStampMark.in(line)) continue;
      inSection = true;
    }
    if (kCopyrightMark.in(line)) {
      inSection = false;
      continue;
    }
    if (!EntryFromLine(line, rules, entry)) continue;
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
    result.status = reader.status();
  }
  return result;
}

}  // namespace pw
