/*
 * Hashes a text in eight-byte words, then mixes in an FNV-1a hash of the zero to seven bytes left
 * over.
 */
#include "archive/text_digest.h"

#include <cstring>

namespace pw {

std::int64_t TextDigest(std::string_view text) {
  std::uint64_t h = 0x9E3779B97F4A7C15u ^ text.size();
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    // memcpy because the text may not be aligned; the word takes the machine's byte order.
    std::memcpy(&word, text.data() + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDu;
    h ^= h >> 32;
  }
  Fnv1a tail;
  tail.add(text.substr(i));
  h = (h ^ tail.value()) * 0xC4CEB9FE1A85EC53u;
  return static_cast<std::int64_t>(h ^ (h >> 29));
}

}  // namespace pw
