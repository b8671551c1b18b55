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
// The index of the first bit at or after position at of bits (kNone:
// none), bits standing for the positions from on.
inline std::size_t FirstFrom(unsigned bits, std::size_t from, std::size_t at) {
  if (at > from) bits = at - from >= 32 ? 0 : bits >> (at - from) << (at - from);
  return bits == 0 ? kNone : from + static_cast<std::size_t>(__builtin_ctz(bits));
}

// FindLinkParts in one pass: each thirty-two bytes are compared for the
// end tags, '"' and '>' at once. REQUIRES: line.size() >= 33.
__attribute__((target("avx2"))) LinkParts LinkPartsAvx2(std::string_view line, std::size_t start) {
  const char* bytes = line.data();
  const std::size_t starts = line.size() - 1;
  std::size_t lower = kNone;
  std::size_t quoteAt = kNone;
  std::size_t gtAt = kNone;
  for (std::size_t i = 0; i < starts; i += 32) {
    // The last thirty-two start positions overlap the ones before, whose
    // bits are dropped; the bytes they leave out lie past any stop.
    const std::size_t from = i + 32 <= starts ? i : starts - 32;
    const unsigned drop = static_cast<unsigned>(i - from);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + from));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + from + 1));
    const __m256i gt = _mm256_set1_epi8('>');
    // 'A' and 'a' are the only bytes that give 'a' with the 0x20 bit set.
    const __m256i anyA =
        _mm256_cmpeq_epi8(_mm256_or_si256(a, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
    const unsigned tags = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_and_si256(anyA, _mm256_cmpeq_epi8(next, gt))));
    // Before the tags are taken: an "A>" here ends the pass, and the
    // parts before it in these bytes count.
    if (quoteAt == kNone)
      quoteAt = FirstFrom(static_cast<unsigned>(
                              _mm256_movemask_epi8(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('"')))) >>
                              drop << drop,
                          from, start);
    if (gtAt == kNone)
      gtAt = FirstFrom(
          static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, gt))) >> drop << drop,
          from, start);
    if (TakeTags(bytes, tags >> drop << drop, from, lower)) break;
  }
  LinkParts parts;
  if (lower == kNone || lower < 2 || lower - 2 <= start) return parts;
  parts.stop = lower - 2;
  if (quoteAt < parts.stop) parts.quoteAt = quoteAt;
  if (gtAt < parts.stop) parts.gtAt = gtAt;
  return parts;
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

std::size_t FindEndTag(std::string_view line) {
  return EndTag(line);
}

LinkParts FindLinkParts(std::string_view line, std::size_t start, bool avx2) {
#if defined(__x86_64__)
  if (avx2 && line.size() >= 33) return LinkPartsAvx2(line, start);
#else
  (void)avx2;
#endif
  LinkParts parts;
  const std::size_t end = EndTag(line);
  if (end == kNone || end < 2 || end - 2 <= start) return parts;
  parts.stop = end - 2;
  const std::string_view part = line.substr(start, parts.stop - start);
  const std::size_t quote = part.find('"');
  const std::size_t gt = part.find('>');
  if (quote != kNone) parts.quoteAt = start + quote;
  if (gt != kNone) parts.gtAt = start + gt;
  return parts;
}

}  // namespace pw
