#include "extract/headline_scan.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "extract/byte_search.h"
#include "extract/date_filter.h"
#include "extract/page_reader.h"
#include "extract/scan_kernels.h"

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

// The third and fourth characters of "%04i" of year. A run over many
// pages asks for the same two years on every page: the last two answers
// are kept (per thread) instead of formatting anew.
std::array<char, 2> TwoDigitYear(long long year) {
  struct Known {
    long long year = 0;
    std::array<char, 2> digits{};
    bool set = false;
  };
  thread_local std::array<Known, 2> known;
  for (const Known& k : known)
    if (k.set && k.year == year) return k.digits;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04lld", year);
  known[1] = known[0];
  known[0] = {year, {buffer[2], buffer[3]}, true};
  return known[0].digits;
}

// What stays the same for every line of one scan.
struct LineRules {
  LineRules(std::string_view tickerIn, std::string_view filterIn, const LocalDateTime& today)
      : ticker(tickerIn),
        filter(filterIn),
        allHeadlines(filterIn == kAllHeadlinesFilter),
        filterSearch(filterIn),
        thisYear(TwoDigitYear(today.year)),
        nextYear(TwoDigitYear(today.year + 1LL)),
        avx2(UsesAvx2()) {}

  std::string_view ticker;
  std::string_view filter;
  bool allHeadlines;
  ByteSearch filterSearch;
  std::array<char, 2> thisYear;
  std::array<char, 2> nextYear;
  bool avx2;
};

bool StartsWithYear(std::string_view dateText, const LineRules& rules) {
  if (dateText.size() < 2) return false;
  const char first = dateText[0];
  const char second = dateText[1];
  return (first == rules.thisYear[0] && second == rules.thisYear[1]) ||
         (first == rules.nextYear[0] && second == rules.nextYear[1]);
}

// Up to six bytes of the eight from the URL's first digit, '/' and ','
// skipped; empty when the URL holds no digit. Mostly six date digits in a
// row, given as they stand in the URL; otherwise the bytes are put in room.
std::string_view DateText(std::string_view url, char (&room)[6]) {
  std::size_t i = FindDigit(url);
  if (i == kNone) return {};
  if (url.size() - i >= sizeof room && !HoldsSlashOrComma(url.data() + i)) return url.substr(i, 6);
  const std::size_t stop = url.size() - i < 8 ? url.size() : i + 8;
  std::size_t size = 0;
  for (; i < stop && size < sizeof room; ++i) {
    if (url[i] != '/' && url[i] != ',') room[size++] = url[i];
  }
  return {room, size};
}

// Room beyond this that a string kept from entry to entry holds after a
// very long line is given back once it is no longer needed.
constexpr std::size_t kKeptRoom = 64 * 1024;

// s, holding size bytes (their values left open), in the room it has where
// that is enough.
[[gnu::always_inline]] inline void Resize(std::string& s, std::size_t size) {
  if (s.capacity() > kKeptRoom && size < s.capacity() / 2) std::string().swap(s);
  s.resize(size);
}

void Assign(std::string& s, std::string_view bytes) {
  Resize(s, bytes.size());
  if (!bytes.empty()) std::memcpy(s.data(), bytes.data(), bytes.size());
}

// The date part of the display text of a link to url.
std::string_view DatePart(const LineRules& rules, std::string_view url, char (&room)[6]) {
  if (!rules.allHeadlines) return rules.filter;
  // A URL without a digit gives an empty date text, which fails the
  // year test and so shows the question marks too.
  const std::string_view date = DateText(url, room);
  return StartsWithYear(date, rules) ? date : "??????";
}

void FillDisplayText(std::string_view ticker, const HeadlineParts& parts, std::string& text) {
  Resize(text, HeadlineTextSize(ticker, parts));
  PutHeadlineText(text.data(), ticker, parts);
}

// The excerpt of a line whose first "http:" is at start: up to the "a>"
// (or "A>") that closes the link, without the "</" before it.
std::string_view LinkExcerpt(std::string_view line, std::size_t start) {
  const std::size_t end = FindEndTag(line);
  if (end == kNone || end < 2 || end - 2 <= start) return {};
  return line.substr(start, end - 2 - start);
}

// What SplitHeadlineLink(LinkExcerpt(line, start)) gives, found without
// the copies in between.
HeadlineLink Link(std::string_view line, std::size_t start, const LineRules& rules) {
  HeadlineLink link;
  const LinkParts parts = FindLinkParts(line, start, rules.avx2);
  if (parts.stop == kNone) return link;
  const std::size_t stop = parts.stop;
  link.url = line.substr(start, (parts.quoteAt < stop ? parts.quoteAt : stop) - start);
  if (parts.gtAt < stop) link.text = line.substr(parts.gtAt + 1, stop - parts.gtAt - 1);
  return link;
}

// The parts of an entry from a line whose first "http:" is at start
// (kNone: none); false when the line yields none. room holds the date
// where it is not a view into the line.
bool PartsFromLine(std::string_view line, std::size_t start, const LineRules& rules,
                   char (&room)[6], HeadlineParts& parts) {
  if (start == kNone) return false;
  if (!rules.allHeadlines && !rules.filterSearch.in(line)) return false;
  const HeadlineLink link = Link(line, start, rules);
  // A link named after the ticker itself leads to its quote, not to news.
  if (link.text == rules.ticker) return false;
  parts = {link.url, DatePart(rules, link.url, room), link.text};
  return true;
}

bool EntryFromLine(std::string_view line, std::size_t start, const LineRules& rules,
                   HeadlineEntry& entry) {
  char room[6];
  HeadlineParts parts;
  if (!PartsFromLine(line, start, rules, room, parts)) return false;
  FillDisplayText(rules.ticker, parts, entry.text);
  Assign(entry.url, parts.url);
  return true;
}

// The scan of the page at pagePath, each entry's parts given to deliver.
template <typename Deliver>
HeadlineScanResult ScanPage(FileSystem& files, const std::string& pagePath, std::string_view ticker,
                            std::string_view filter, const LocalDateTime& today, int freeSlots,
                            Deliver&& deliver) {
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
  char room[6];
  HeadlineParts parts;
  // Outside the stretch only a time-stamp line matters; inside it only a
  // line with a link or the copyright line that closes it. A further
  // time-stamp line inside changes nothing.
  while (reader.nextHolding(inSection ? kLinkOrCopyright : kTimeStampOnly, line)) {
    inSection = true;
    if (reader.holds(kCopyrightIndex)) {
      inSection = false;
      continue;
    }
    if (!PartsFromLine(line, reader.find(kLinkIndex), rules, room, parts)) continue;
    if (result.added >= freeSlots) {
      result.end = HeadlineScanEnd::kTableWasFull;
      return result;
    }
    deliver(parts);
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
  char room[6];
  return std::string(DateText(url, room));
}

bool IsThisOrNextYear(std::string_view dateText, const LocalDateTime& today) {
  return StartsWithYear(dateText, LineRules("", "", today));
}

bool HeadlineFromLine(std::string_view line, std::string_view ticker, std::string_view filter,
                      const LocalDateTime& today, HeadlineEntry& entry) {
  return EntryFromLine(line, kLinkStart.find(line), LineRules(ticker, filter, today), entry);
}

HeadlineScanResult ScanHeadlinePage(FileSystem& files, const std::string& pagePath,
                                    std::string_view ticker, std::string_view filter,
                                    const LocalDateTime& today, int freeSlots,
                                    const HeadlineSink& sink) {
  // Filled anew for every entry, in the room that the sink leaves in it.
  HeadlineEntry entry;
  return ScanPage(files, pagePath, ticker, filter, today, freeSlots,
                  [&](const HeadlineParts& parts) {
                    FillDisplayText(ticker, parts, entry.text);
                    Assign(entry.url, parts.url);
                    sink(entry);
                  });
}

HeadlineScanResult ScanHeadlinePageParts(FileSystem& files, const std::string& pagePath,
                                         std::string_view ticker, std::string_view filter,
                                         const LocalDateTime& today, int freeSlots,
                                         const HeadlinePartsSink& sink) {
  return ScanPage(files, pagePath, ticker, filter, today, freeSlots, sink);
}

}  // namespace pw
