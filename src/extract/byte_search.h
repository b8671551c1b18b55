// Plain, case-sensitive search for the first occurrence of a fixed byte
// string, for the page marks looked for in the blocks and lines of a
// stored page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pw {

// Runs memchr (vectorised by the C library) over the needle's least common
// byte in HTML text rather than its first one: a page is full of 'h', 'a'
// and '<' but rarely holds ':'. A hit is checked at the needle's second
// rarest byte before the whole needle is compared. Where even the least
// common byte is common (as in "a>") and the haystack is a line, both
// bytes are compared sixteen positions at a time (SSE2) instead.
class ByteSearch {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  explicit ByteSearch(std::string_view needle);

  // The index of the first occurrence; 0 for an empty needle.
  std::size_t find(std::string_view haystack) const;
  bool in(std::string_view haystack) const { return find(haystack) != npos; }
  std::size_t size() const { return needle_.size(); }

 private:
  // Whether the needle starts at start, whose check byte matched.
  bool matchesAt(const char* base, std::size_t size, std::size_t start) const;

  std::string needle_;
  // The first eight bytes of the needle, and a mask for those of them it
  // has, as they lie in memory: a short needle is compared at once.
  std::uint64_t head_ = 0;
  std::uint64_t headMask_ = 0;
  std::size_t anchor_ = 0;  // index in needle_ of the byte memchr looks for
  std::size_t check_ = 0;   // index of the byte a hit is checked at first
  bool commonAnchor_ = false;
};

// The index of the first ASCII digit in text, or npos.
std::size_t FindDigit(std::string_view text);

// Whether the scans use AVX2 where they can, as they do on a processor
// that has it (checked when the program starts); SSE2 or plain loops
// otherwise.
bool UsesAvx2();
// Tests turn AVX2 off to check the other paths on the same machine; on
// takes only where the processor has it. REQUIRES: no scan runs meanwhile.
void SetUsesAvx2(bool on);

}  // namespace pw
