// Windows-1252 letter rules for the text a user reads and types (ticker
// symbols, headlines): the character of each byte, case folding, and the
// base letter of an accented one. Protocol text folds ASCII only
// (platform/ascii.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pw {

// The characters of the bytes 0x80-0x9F; the five bytes the code page
// leaves undefined map to the C1 control of the same value, so that every
// byte has a character and back.
inline constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Unicode character of a Windows-1252 byte.
inline char16_t Cp1252Char(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t{byte};
}

// Windows-1252 bytes as UTF-8, for the text files that must be UTF-8 (an
// SVG image's text).
inline std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const char16_t u = Cp1252Char(static_cast<unsigned char>(c));
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// Lower case of a Windows-1252 letter; every other byte as it is.
inline unsigned char Cp1252Lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
  }
}

// The unaccented letter of a lower-case Windows-1252 letter (é gives e,
// ß gives s, æ gives a); every other byte as it is.
inline unsigned char Cp1252BaseLetter(unsigned char lower) {
  if (lower >= 0xE0 && lower <= 0xE6) return 'a';
  if (lower >= 0xE8 && lower <= 0xEB) return 'e';
  if (lower >= 0xEC && lower <= 0xEF) return 'i';
  if ((lower >= 0xF2 && lower <= 0xF6) || lower == 0xF8) return 'o';
  if (lower >= 0xF9 && lower <= 0xFC) return 'u';
  switch (lower) {
    case 0x83: return 'f';  // f hook
    case 0x9A: return 's';  // s caron
    case 0x9C: return 'o';  // oe
    case 0x9E: return 'z';  // z caron
    case 0xDF: return 's';  // sharp s
    case 0xE7: return 'c';
    case 0xF0: return 'd';  // eth
    case 0xF1: return 'n';
    case 0xFD:
    case 0xFF: return 'y';
    default: return lower;
  }
}

}  // namespace pw
