/*
 * Converts between Windows-1252 and UTF-8 one character at a time. Going out, Cp1252Char finds the
 * character and AppendUtf8 encodes it; coming back, NextChar decodes and validates, and Cp1252Byte
 * looks for the byte. The functions that read UTF-8 differ in what they do when NextChar or
 * Cp1252Byte finds nothing: Utf8ToCp1252 gives up, while AppendUtf8AsCp1252 writes a question
 * mark. NextChar does not move on after a failure, so each loop has to leave or step forward
 * itself.
 */
#include "platform/cp1252_text.h"

#include <array>
#include <cstdio>
#include <vector>

namespace pw {

namespace {

// 0x80-0x9F; the undefined bytes map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Expects a valid character, which its callers get from Cp1252Char or NextChar.
void AppendUtf8(std::string& out, char32_t c) {
  auto put = [&out](char32_t bits) { out += static_cast<char>(bits); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

// The character that starts at text[i], with i moved past it; nothing,
// and i unchanged, when the bytes there are not UTF-8.
std::optional<char32_t> NextChar(std::string_view text, std::size_t& i) {
  // Needs i < text.size(). For E2 82 AC the lead leaves 0x02, and the two following bytes, six
  // bits each, make it 0x82 and then 0x20AC.
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t length;
  char32_t c;
  char32_t least;  // the smallest character of that length: no overlong forms
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07u, least = 0x10000;
  } else {
    // Continuation bytes cannot start a character, C0 and C1 could only start overlong forms, and
    // F5 and up would lie past U+10FFFF.
    return std::nullopt;
  }
  if (text.size() - i < length) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3Fu);
  }
  // E0 80 AF has the right shape but yields 0x2F, below the least value 0x800 for three bytes, so
  // it is refused.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  i += length;
  return c;
}

}  // namespace

char32_t Cp1252Char(unsigned char byte) {
  return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80u] : byte;
}

// Outside 0x80 to 0x9F byte and character are equal; within it the table is searched backwards, so
// 0x20AC at index 0 gives 0x80. U+0080 itself is not in the table and has no byte.
std::optional<unsigned char> Cp1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (char byte : cp1252) AppendUtf8(out, Cp1252Char(static_cast<unsigned char>(byte)));
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = NextChar(utf8, i);
    if (!c) return std::nullopt;
    const std::optional<unsigned char> byte = Cp1252Byte(*c);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

void AppendUtf8AsCp1252(std::string& out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    // Runs of ASCII, by far the most, go over as they are.
    const std::size_t start = i;
    while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) ++i;
    out.append(utf8.substr(start, i - start));
    if (i == utf8.size()) break;
    const std::optional<char32_t> c = NextChar(utf8, i);
    if (!c) {
      out += '?';
      // Only one byte is passed, so a euro sign cut to E2 82 becomes two question marks.
      ++i;
      continue;
    }
    // Past ASCII, so anything below 0xA0 is a C1 control.
    const std::optional<unsigned char> byte = *c < 0xA0 ? std::nullopt : Cp1252Byte(*c);
    out += byte ? static_cast<char>(*byte) : '?';
  }
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (!NextChar(text, i)) return false;
  return true;
}

std::string CharactersOutsideCp1252(std::string_view utf8) {
  std::vector<char32_t> named;
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = NextChar(utf8, i);
    // NextChar left i where it was, so going on would loop forever.
    if (!c) break;
    if (Cp1252Byte(*c)) continue;
    bool seen = false;
    for (char32_t n : named) seen = seen || n == *c;
    if (seen) continue;
    named.push_back(*c);
    if (!out.empty()) out += ", ";
    out += '"';
    AppendUtf8(out, *c);
    // The longest code, for U+10FFFF, takes 12 characters and the closing null.
    char code[16];
    std::snprintf(code, sizeof code, "\" (U+%04X)", static_cast<unsigned>(*c));
    out += code;
  }
  return out;
}

}  // namespace pw
