#include "extract/scan_kernels.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pw {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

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

#endif

// FindEndTag without AVX2.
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

}  // namespace

std::size_t FindEndTag(std::string_view line, bool avx2) {
#if defined(__x86_64__)
  if (avx2 && line.size() >= 33) return EndTagAvx2(line);
#else
  (void)avx2;
#endif
  return EndTag(line);
}

void FindQuoteAndGt(std::string_view line, std::size_t start, std::size_t stop, bool avx2,
                    std::size_t& quoteAt, std::size_t& gtAt) {
#if defined(__x86_64__)
  if (avx2 && line.size() >= 33) {
    QuoteAndGtAvx2(line, start, stop, quoteAt, gtAt);
    return;
  }
#else
  (void)avx2;
#endif
  const std::string_view part = line.substr(start, stop - start);
  const std::size_t quote = part.find('"');
  const std::size_t gt = part.find('>');
  quoteAt = quote == kNone ? kNone : start + quote;
  gtAt = gt == kNone ? kNone : start + gt;
}

}  // namespace pw
