#include "extract/headline_scan.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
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

// Whether one of the six bytes at p is '/' or ','. They are looked at
// together, as one word: word ^ pattern has a zero byte where the word
// holds the pattern's byte.
bool HoldsSlashOrComma(const char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  // The two bytes past the six are filled with neither.
  char bytes[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  std::memcpy(bytes, p, 6);
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, 8);
  auto anyZero = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  return anyZero(word ^ (kOnes * '/')) || anyZero(word ^ (kOnes * ','));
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

// Copies part to at and moves at past it. Most parts are short, and a call
// of memcpy for each would cost more than the copy.
[[gnu::always_inline]] inline void Put(char*& at, std::string_view part) {
  const std::size_t n = part.size();
  const char* from = part.data();
  // Two copies of a fixed size that may overlap.
  auto twice = [&](auto width) {
    std::memcpy(at, from, width);
    std::memcpy(at + n - width, from + n - width, width);
  };
  if (n > 16) {
    std::memcpy(at, from, n);
  } else if (n >= 8) {
    twice(std::integral_constant<std::size_t, 8>());
  } else if (n >= 4) {
    twice(std::integral_constant<std::size_t, 4>());
  } else if (n >= 2) {
    twice(std::integral_constant<std::size_t, 2>());
  } else if (n == 1) {
    *at = *from;
  }
  at += n;
}

void FillDisplayText(const LineRules& rules, std::string_view url, std::string_view linkText,
                     std::string& text) {
  std::string_view date = rules.filter;
  char room[6];
  if (rules.allHeadlines) {
    // A URL without a digit gives an empty date text, which fails the
    // year test and so shows the question marks too.
    date = DateText(url, room);
    if (!StartsWithYear(date, rules)) date = "??????";
  }
  Resize(text, date.size() + rules.ticker.size() + linkText.size() + 5);
  char* at = text.data();
  Put(at, date);
  at[0] = ':';
  at[1] = ' ';
  at += 2;
  Put(at, rules.ticker);
  at[0] = ' ';
  at[1] = '-';
  at[2] = ' ';
  at += 3;
  Put(at, linkText);
}

// The end tags at the start positions from + k for the bits k set in
// bits, taken in order: the first one goes to lower (already holding
// the first "a>" met before, or kNone), and an "A>" settles it; true then.
bool TakeTags(const char* bytes, std::uint64_t bits, std::size_t from, std::size_t& lower) {
  for (; bits != 0; bits &= bits - 1) {
    const std::size_t p = from + static_cast<std::size_t>(__builtin_ctzll(bits));
    if (bytes[p] == 'A') {
      lower = p;
      return true;
    }
    if (lower == kNone) lower = p;
  }
  return false;
}

#if defined(__x86_64__)
// The start positions p to p + 31 of "A>" or "a>", as bits. 'A' and 'a'
// are the only bytes that give 'a' with the 0x20 bit set.
__attribute__((target("avx2"))) inline unsigned TagBits(const char* p) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
  const __m256i anyA =
      _mm256_cmpeq_epi8(_mm256_or_si256(a, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
  return static_cast<unsigned>(
      _mm256_movemask_epi8(_mm256_and_si256(anyA, _mm256_cmpeq_epi8(next, _mm256_set1_epi8('>')))));
}

// EndTag, sixty-four start positions at a time. REQUIRES: line.size() >= 33.
__attribute__((target("avx2"))) std::size_t EndTagAvx2(std::string_view line) {
  const char* bytes = line.data();
  const std::size_t starts = line.size() - 1;
  std::size_t lower = kNone;
  auto settles = [&](std::uint64_t bits, std::size_t from) {
    return TakeTags(bytes, bits, from, lower);
  };
  std::size_t i = 0;
  for (; i + 64 <= starts; i += 64) {
    const std::uint64_t bits =
        TagBits(bytes + i) | static_cast<std::uint64_t>(TagBits(bytes + i + 32)) << 32;
    if (bits != 0 && settles(bits, i)) return lower;
  }
  if (i + 32 <= starts) {
    if (settles(TagBits(bytes + i), i)) return lower;
    i += 32;
  }
  if (i < starts) {
    // The last thirty-two overlap the ones before, whose bits are dropped.
    const std::size_t from = starts - 32;
    const unsigned drop = static_cast<unsigned>(i - from);
    settles(TagBits(bytes + from) >> drop << drop, from);
  }
  return lower;
}

// The first '"' and the first '>' in line from start up to stop (kNone
// where none), thirty-two bytes at a time. REQUIRES: line.size() >= 32.
__attribute__((target("avx2"))) void QuoteAndGtAvx2(std::string_view line, std::size_t start,
                                                    std::size_t stop, std::size_t& quoteAt,
                                                    std::size_t& gtAt) {
  const char* bytes = line.data();
  quoteAt = gtAt = kNone;
  for (std::size_t i = start; i < stop; i += 32) {
    // Past the end of the line the last thirty-two are read again.
    const std::size_t from = i + 32 <= line.size() ? i : line.size() - 32;
    const unsigned drop = static_cast<unsigned>(i - from);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + from));
    unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(
        _mm256_cmpeq_epi8(a, _mm256_set1_epi8('"')), _mm256_cmpeq_epi8(a, _mm256_set1_epi8('>')))));
    for (bits = bits >> drop << drop; bits != 0; bits &= bits - 1) {
      const std::size_t p = from + static_cast<std::size_t>(__builtin_ctz(bits));
      if (p >= stop) return;
      std::size_t& first = bytes[p] == '"' ? quoteAt : gtAt;
      if (first == kNone) first = p;
      if (quoteAt != kNone && gtAt != kNone) return;
    }
  }
}

// What SplitHeadlineLink(LinkExcerpt(line, start)) gives. REQUIRES:
// line.size() >= 33.
__attribute__((target("avx2"))) HeadlineLink LinkAvx2(std::string_view line, std::size_t start) {
  HeadlineLink link;
  const std::size_t end = EndTagAvx2(line);
  if (end == kNone || end < 2 || end - 2 <= start) return link;
  const std::size_t stop = end - 2;
  std::size_t quoteAt = kNone;
  std::size_t gtAt = kNone;
  QuoteAndGtAvx2(line, start, stop, quoteAt, gtAt);
  link.url = line.substr(start, (quoteAt < stop ? quoteAt : stop) - start);
  if (gtAt < stop) link.text = line.substr(gtAt + 1, stop - gtAt - 1);
  return link;
}

#endif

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
    auto take = [&](std::size_t from, unsigned mask) { return TakeTags(bytes, mask, from, lower); };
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

HeadlineLink Link(std::string_view line, std::size_t start, const LineRules& rules) {
#if defined(__x86_64__)
  if (rules.avx2 && line.size() >= 33) return LinkAvx2(line, start);
#endif
  return SplitHeadlineLink(LinkExcerpt(line, start));
}

// An entry from a line whose first "http:" is at start (kNone: none).
bool EntryFromLine(std::string_view line, std::size_t start, const LineRules& rules,
                   HeadlineEntry& entry) {
  if (start == kNone) return false;
  if (!rules.allHeadlines && !rules.filterSearch.in(line)) return false;
  const HeadlineLink link = Link(line, start, rules);
  // A link named after the ticker itself leads to its quote, not to news.
  if (link.text == rules.ticker) return false;
  FillDisplayText(rules, link.url, link.text, entry.text);
  Assign(entry.url, link.url);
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
  // Filled anew for every entry, in the room that the sink leaves in it.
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
    sink(entry);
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
