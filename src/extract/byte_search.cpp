#include "extract/byte_search.h"

#include <cstring>

namespace pw {

namespace {

// Rough frequency class of a byte in HTML pages; lower is rarer.
int Commonness(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || c == ' ' || c == '<' || c == '>' || c == '/' || c == '"' ||
      c == '=')
    return 3;
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return 2;
  return 1;
}

}  // namespace

ByteSearch::ByteSearch(std::string_view needle) : needle_(needle) {
  for (std::size_t i = 1; i < needle_.size(); ++i) {
    if (Commonness(static_cast<unsigned char>(needle_[i])) <
        Commonness(static_cast<unsigned char>(needle_[anchor_])))
      anchor_ = i;
  }
}

std::size_t ByteSearch::find(std::string_view haystack) const {
  const std::size_t n = needle_.size();
  if (n == 0) return 0;
  if (haystack.size() < n) return npos;
  const char* base = haystack.data();
  const char anchor = needle_[anchor_];
  // Anchor positions grow with the start positions, so the first match
  // found is the first occurrence.
  std::size_t pos = anchor_;
  const std::size_t last = haystack.size() - n + anchor_;
  while (pos <= last) {
    const void* hit = std::memchr(base + pos, anchor, last - pos + 1);
    if (hit == nullptr) return npos;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    const std::size_t start = at - anchor_;
    if (std::memcmp(base + start, needle_.data(), n) == 0) return start;
    pos = at + 1;
  }
  return npos;
}

}  // namespace pw
