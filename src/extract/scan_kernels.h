// The kernels that make the headline scan fast: byte work done a word or a
// vector register at a time (SSE2 where the build has it, AVX2 where the
// processor has it), each with the plain loop it must agree with. They
// know nothing of headlines; headline_scan.cpp holds the rules. Pure
// functions, safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace pw {

// Whether one of the six bytes at p is '/' or ','. They are looked at
// together, as one word: word ^ pattern has a zero byte where the word
// holds the pattern's byte. Inline: it is asked once a headline, and a
// call would cost as much as the test.
inline bool HoldsSlashOrComma(const char* p) {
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

// The index of the first "A>" in line, even where an "a>" comes before it,
// else of the first "a>"; npos when the line has neither.
std::size_t FindEndTag(std::string_view line);

// Where the link of a line whose first "http:" is at start ends, and
// where its parts split: stop is two bytes before FindEndTag(line), npos
// when that leaves nothing after start; quoteAt and gtAt are the first
// '"' and '>' from start up to stop, npos where there is none. avx2 takes
// one pass over the line for all of them (REQUIRES: UsesAvx2()) where it
// holds 33 bytes or more.
struct LinkParts {
  std::size_t stop = std::string_view::npos;
  std::size_t quoteAt = std::string_view::npos;
  std::size_t gtAt = std::string_view::npos;
};
LinkParts FindLinkParts(std::string_view line, std::size_t start, bool avx2);

// Copies part to at and moves at past it. Most parts are short, and a call
// of memcpy for each would cost more than the copy.
[[gnu::always_inline]] inline void PutBytes(char*& at, std::string_view part) {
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

}  // namespace pw
