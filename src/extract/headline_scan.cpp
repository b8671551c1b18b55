#include "extract/headline_scan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "extract/byte_search.h"
#include "extract/date_filter.h"
#include "extract/page_reader.h"

namespace pw {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

const ByteSearch kTimeStampMark("Yahoo TimeStamp");
const ByteSearch kCopyrightMark("Copyright");
const ByteSearch kLinkStart("http:");

// The marks as the page reader knows them.
constexpr std::size_t kCopyrightIndex = 1;
constexpr std::size_t kLinkIndex = 2;
constexpr unsigned kTimeStampOnly = 1u << 0;
constexpr unsigned kLinkOrCopyright = 1u << kCopyrightIndex | 1u << kLinkIndex;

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

// Up to six bytes of the eight from the URL's first digit, '/' and ','
// skipped; none when the URL holds no digit.
struct DateChars {
  DateChars() = default;
  explicit DateChars(std::string_view url) {
    std::size_t i = FindDigit(url);
    if (i == kNone) return;
    // Mostly six date digits in a row, which fill it at once.
    if (url.size() - i >= sizeof bytes) {
      bool plain = true;
      for (std::size_t k = i; k < i + sizeof bytes; ++k) plain &= url[k] != '/' && url[k] != ',';
      if (plain) {
        std::memcpy(bytes, url.data() + i, sizeof bytes);
        size = sizeof bytes;
        return;
      }
    }
    const std::size_t stop = url.size() - i < 8 ? url.size() : i + 8;
    for (; i < stop && size < sizeof bytes; ++i) {
      if (url[i] != '/' && url[i] != ',') bytes[size++] = url[i];
    }
  }
  std::string_view view() const { return {bytes, size}; }

  char bytes[6] = {};
  std::size_t size = 0;
};

std::string DisplayText(const LineRules& rules, std::string_view url, std::string_view linkText) {
  std::string_view date = rules.filter;
  DateChars dateChars;
  if (rules.allHeadlines) {
    // A URL without a digit gives an empty date text, which fails the
    // year test and so shows the question marks too.
    dateChars = DateChars(url);
    date = StartsWithYear(dateChars.view(), rules) ? dateChars.view() : "??????";
  }
  // Sized once and filled in place: one of these is made for every entry.
  std::string text(date.size() + rules.ticker.size() + linkText.size() + 5, ' ');
  char* at = text.data();
  auto put = [&at](std::string_view part) {
    if (part.empty()) return;  // an empty view may have no bytes at all
    std::memcpy(at, part.data(), part.size());
    at += part.size();
  };
  put(date);
  put(": ");
  put(rules.ticker);
  put(" - ");
  put(linkText);
  return text;
}

// The index of the end tag that closes a line's link: the first "A>",
// even where an "a>" comes before it, else the first "a>"; kNone when the
// line has neither.
std::size_t EndTag(std::string_view line) {
  const char* bytes = line.data();
  std::size_t lower = kNone;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen start positions at a time; the last sixteen overlap the ones
  // before, whose bits are dropped.
  if (line.size() >= 17) {
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i upperA = _mm_set1_epi8('A');
    const __m128i lowerA = _mm_set1_epi8('a');
    auto tagsAt = [&](std::size_t from) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
      const __m128i closed =
          _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from + 1)), gt);
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
          closed, _mm_or_si128(_mm_cmpeq_epi8(a, upperA), _mm_cmpeq_epi8(a, lowerA)))));
    };
    // The tags among those bits, in order: true once "A>" is met.
    auto take = [&](std::size_t from, unsigned mask) {
      for (; mask != 0; mask &= mask - 1) {
        const std::size_t p = from + static_cast<std::size_t>(__builtin_ctz(mask));
        if (bytes[p] == 'A') {
          lower = p;
          return true;
        }
        if (lower == kNone) lower = p;
      }
      return false;
    };
    const std::size_t starts = line.size() - 1;
    for (; i + 16 <= starts; i += 16)
      if (const unsigned mask = tagsAt(i); mask != 0 && take(i, mask)) return lower;
    if (i < starts) {
      const std::size_t from = starts - 16;
      take(from, tagsAt(from) >> (i - from) << (i - from));
    }
    return lower;
  }
#endif
  for (; i + 1 < line.size(); ++i) {
    if (bytes[i + 1] != '>') continue;
    if (bytes[i] == 'A') return i;
    if (bytes[i] == 'a' && lower == kNone) lower = i;
  }
  return lower;
}

// The excerpt of a line whose first "http:" is at start.
std::string_view LinkExcerpt(std::string_view line, std::size_t start) {
  const std::size_t end = EndTag(line);
  if (end == kNone || end < 2 || end - 2 <= start) return {};
  return line.substr(start, end - 2 - start);
}

// An entry from a line whose first "http:" is at start (kNone: none).
bool EntryFromLine(std::string_view line, std::size_t start, const LineRules& rules,
                   HeadlineEntry& entry) {
  if (start == kNone) return false;
  if (!rules.allHeadlines && !rules.filterSearch.in(line)) return false;
  const HeadlineLink link = SplitHeadlineLink(LinkExcerpt(line, start));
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
  const std::size_t start = kLinkStart.find(line);
  return start == kNone ? std::string_view() : LinkExcerpt(line, start);
}

std::string HeadlineDateText(std::string_view url) {
  return std::string(DateChars(url).view());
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
  return EntryFromLine(line, kLinkStart.find(line), LineRules(ticker, filter, today), entry);
}

HeadlineScanResult ScanHeadlinePage(FileSystem& files, const std::string& pagePath,
                                    std::string_view ticker, std::string_view filter,
                                    const LocalDateTime& today, int freeSlots,
                                    const HeadlineSink& sink) {
  HeadlineScanResult result;
  PageReader reader({&kTimeStampMark, &kCopyrightMark, &kLinkStart});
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
  std::string_view line;
  HeadlineEntry entry;
  // Outside the stretch only a time-stamp line matters; inside it only a
  // line with a link or the copyright line that closes it. A further
  // time-stamp line inside changes nothing.
  while (reader.nextHolding(inSection ? kLinkOrCopyright : kTimeStampOnly, line)) {
    inSection = true;
    if (reader.holds(kCopyrightIndex)) {
      inSection = false;
      continue;
    }
    if (!EntryFromLine(line, reader.find(kLinkIndex), rules, entry)) continue;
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
