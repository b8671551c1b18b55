#include "sources/cp1252_text.h"

#include <array>
#include <cstdint>

namespace pw {

namespace {

// The characters of bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr std::array<char32_t, 32> kHighTable = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ByteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighTable.size(); ++i)
    if (kHighTable[i] == c && c != 0) return static_cast<char>(0x80 + i);
  return '?';
}

// The character at the front of text and its length in bytes; length 1
// and nothing for a byte that begins no well-formed character.
std::size_t Decode(std::string_view text, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  std::size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 0;
  if (length == 0 || b0 > 0xF4 || text.size() < length) return 0;
  char32_t value = b0 & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return 0;
    value = value << 6 | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past the last character.
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (value < least || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
  c = value;
  return length;
}

}  // namespace

void AppendAsCp1252(std::string& out, std::string_view utf8) {
  while (!utf8.empty()) {
    // Runs of ASCII, by far the most, go over as they are.
    std::size_t ascii = 0;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
    out.append(utf8.substr(0, ascii));
    utf8.remove_prefix(ascii);
    if (utf8.empty()) break;
    char32_t c = 0;
    const std::size_t length = Decode(utf8, c);
    out += length == 0 ? '?' : ByteOf(c);
    utf8.remove_prefix(length == 0 ? 1 : length);
  }
}

std::string CleanCp1252Text(std::string_view utf8) {
  // One pass: white space and controls become at most one blank between
  // words, the rest goes over as AppendAsCp1252 takes it.
  std::string out;
  out.reserve(utf8.size());
  bool blank = false;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto u = static_cast<unsigned char>(utf8[i]);
    if (u <= 0x20 || u == 0x7F) {
      blank = !out.empty();
      ++i;
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    if (u < 0x80) {
      // A word of plain ASCII goes over at once.
      std::size_t end = i + 1;
      while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) > 0x20 &&
             static_cast<unsigned char>(utf8[end]) < 0x7F)
        ++end;
      out.append(utf8.substr(i, end - i));
      i = end;
      continue;
    }
    char32_t c = 0;
    const std::size_t length = Decode(utf8.substr(i), c);
    out += length == 0 ? '?' : ByteOf(c);
    i += length == 0 ? 1 : length;
  }
  return out;
}

void AppendCp1252AsUtf8(std::string& out, std::string_view cp1252) {
  for (char byte : cp1252) {
    const auto u = static_cast<unsigned char>(byte);
    char32_t c = u;
    if (u >= 0x80 && u < 0xA0 && kHighTable[u - 0x80] != 0) c = kHighTable[u - 0x80];
    if (c < 0x80) {
      out += byte;
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

}  // namespace pw
