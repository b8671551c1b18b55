// Plain, case-sensitive search for the first occurrence of a fixed byte
// string, for the page marks looked for in every line of a stored page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pw {

// Runs memchr over the needle's least common byte (in HTML text) rather
// than its first one: a line is full of 'h' and '<' but rarely holds ':'.
class ByteSearch {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  explicit ByteSearch(std::string_view needle);

  // The index of the first occurrence; 0 for an empty needle.
  std::size_t find(std::string_view haystack) const;
  bool in(std::string_view haystack) const { return find(haystack) != npos; }
  std::size_t size() const { return needle_.size(); }

 private:
  std::string needle_;
  std::size_t anchor_ = 0;  // index in needle_ of the byte memchr looks for
};

}  // namespace pw
