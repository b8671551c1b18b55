#include "extract/byte_search.h"

#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The C library's header is C (it returns _Bool), which clang refuses in
// C++; the build with clang (fuzzing, clang-tidy) asks the processor.
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__)
#define PW_CPU_FEATURES_FROM_LIBC 1
#include <sys/platform/x86.h>
#endif

namespace pw {

namespace {

// Rough frequency class of a byte in HTML pages of English text; lower is
// rarer.
int Commonness(unsigned char c) {
  if (c == ' ' || c == 'e' || c == 't' || c == 'a' || c == 'o' || c == 'i' || c == 'n' ||
      c == 's' || c == 'r')
    return 5;
  if ((c >= 'a' && c <= 'z') || c == '<' || c == '>' || c == '/' || c == '"' || c == '=') return 4;
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return 3;
  if (c == '.' || c == ',' || c == '-' || c == '&' || c == ';' || c == '\n') return 2;
  return 1;
}

// The index of the rarest byte of needle, other than skip; the first of
// equals.
std::size_t RarestByte(std::string_view needle, std::size_t skip) {
  std::size_t best = skip == 0 && needle.size() > 1 ? 1 : 0;
  for (std::size_t i = best + 1; i < needle.size(); ++i) {
    if (i != skip && Commonness(static_cast<unsigned char>(needle[i])) <
                         Commonness(static_cast<unsigned char>(needle[best])))
      best = i;
  }
  return best;
}

// From this length on memchr's long strides win over the cost of a call
// per hit, also for a common anchor.
constexpr std::size_t kLongHaystack = 512;
// An anchor this common or more is met too often in a line for a memchr
// call per hit.
constexpr int kCommonAnchor = 4;

#if defined(__SSE2__)
// The start positions first + 0 to 15 at which both bytes match, as bits.
unsigned PairMask(const char* first, std::size_t anchorAt, __m128i anchor, std::size_t checkAt,
                  __m128i check) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + anchorAt));
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + checkAt));
  const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(a, anchor), _mm_cmpeq_epi8(c, check));
  return static_cast<unsigned>(_mm_movemask_epi8(both));
}
#endif

}  // namespace

ByteSearch::ByteSearch(std::string_view needle)
    : needle_(needle),
      anchor_(RarestByte(needle, needle.size())),
      check_(needle.size() > 1 ? RarestByte(needle, anchor_) : 0),
      commonAnchor_(Commonness(static_cast<unsigned char>(needle_[anchor_])) >= kCommonAnchor) {
  char head[8] = {};
  char mask[8] = {};
  for (std::size_t i = 0; i < needle_.size() && i < 8; ++i) {
    head[i] = needle_[i];
    mask[i] = '\xFF';
  }
  std::memcpy(&head_, head, 8);
  std::memcpy(&headMask_, mask, 8);
}

bool ByteSearch::matchesAt(const char* base, std::size_t size, std::size_t start) const {
  const std::size_t n = needle_.size();
  if (n <= 8 && size - start >= 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, base + start, 8);
    return ((bytes ^ head_) & headMask_) == 0;
  }
  return std::memcmp(base + start, needle_.data(), n) == 0;
}

std::size_t ByteSearch::find(std::string_view haystack) const {
  const std::size_t n = needle_.size();
  if (n == 0) return 0;
  if (haystack.size() < n) return npos;
#if defined(__SSE2__)
  // In a line, a common anchor is better met sixteen start positions at a
  // time, tested at the two rarest bytes of the needle; the last sixteen
  // may overlap the ones before.
  const std::size_t starts = haystack.size() - n + 1;
  if (commonAnchor_ && starts >= 16 && haystack.size() < kLongHaystack) {
    const char* base = haystack.data();
    const __m128i anchor = _mm_set1_epi8(needle_[anchor_]);
    const __m128i check = _mm_set1_epi8(needle_[check_]);
    for (std::size_t s = 0;; s += 16) {
      std::size_t first = s;
      unsigned mask = 0;
      if (s + 16 <= starts) {
        mask = PairMask(base + s, anchor_, anchor, check_, check);
      } else {
        if (s >= starts) return npos;
        first = starts - 16;
        mask = PairMask(base + first, anchor_, anchor, check_, check) >> (s - first) << (s - first);
      }
      for (; mask != 0; mask &= mask - 1) {
        const std::size_t start = first + static_cast<std::size_t>(__builtin_ctz(mask));
        if (matchesAt(base, haystack.size(), start)) return start;
      }
    }
  }
#endif
  const char* base = haystack.data();
  const char anchor = needle_[anchor_];
  const char check = needle_[check_];
  // Anchor positions grow with the start positions, so the first match
  // found is the first occurrence.
  std::size_t pos = anchor_;
  const std::size_t last = haystack.size() - n + anchor_;
  while (pos <= last) {
    const void* hit = std::memchr(base + pos, anchor, last - pos + 1);
    if (hit == nullptr) return npos;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    const std::size_t start = at - anchor_;
    if (base[start + check_] == check && matchesAt(base, haystack.size(), start)) return start;
    pos = at + 1;
  }
  return npos;
}

namespace {

bool ProcessorHasAvx2() {
#if defined(PW_CPU_FEATURES_FROM_LIBC)
  // What the dynamic loader found when it chose the C library's own
  // functions: asking the processor again costs a trap into the
  // hypervisor for each question on a virtual machine, tens of
  // microseconds at every start.
  return CPU_FEATURE_ACTIVE(AVX2);
#elif defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

std::atomic<bool> gUsesAvx2{ProcessorHasAvx2()};

}  // namespace

bool UsesAvx2() {
  return gUsesAvx2.load(std::memory_order_relaxed);
}

void SetUsesAvx2(bool on) {
  gUsesAvx2.store(on && ProcessorHasAvx2(), std::memory_order_relaxed);
}

std::size_t FindDigit(std::string_view text) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  for (; i + 16 <= text.size(); i += 16) {
    // A digit less '0' is 0 to 9 as an unsigned byte; others wrap past it.
    const __m128i v =
        _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i)), zero);
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(v, nine), v);
    if (const int mask = _mm_movemask_epi8(digit))
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < text.size(); ++i)
    if (text[i] >= '0' && text[i] <= '9') return i;
  return ByteSearch::npos;
}

}  // namespace pw
