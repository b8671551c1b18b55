// Digests of the index's own use: they tell texts apart, they protect
// against no one.
#pragma once

#include <cstdint>
#include <string_view>

namespace pw {

// FNV-1a, fed in pieces.
class Fnv1a {
 public:
  void add(std::string_view bytes) {
    for (char c : bytes) {
      h_ ^= static_cast<unsigned char>(c);
      h_ *= 0x100000001b3u;
    }
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325u;
};

// Of a whole article's text, eight bytes at a step (every article's text
// is digested at a build), so that its removal can tell the text it was
// indexed with.
std::int64_t TextDigest(std::string_view text);

}  // namespace pw
