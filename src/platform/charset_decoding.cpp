/*
 * Turns bytes in a labelled encoding into UTF-8 by one of four routes. UTF-16 is decoded here,
 * valid UTF-8 is copied, the labels in the Windows-1252 table go through Cp1252ToUtf8, and the
 * rest is left to iconv. The order of the tests in DecodeToUtf8 matters, because iconv is asked
 * only about labels that the earlier tests did not take. Input that cannot be decoded does not
 * stop the UTF-16 and iconv loops: they put in a replacement character and go on.
 */
#include "platform/charset_decoding.h"

#include "platform/cp1252_text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

namespace pw {

namespace {

// Compared byte for byte, so an entry must be in lower case; the search is linear and does not
// depend on their order.
constexpr std::array<std::string_view, 17> kWindows1252Labels = {
    "ansi_x3.4-1968", "ascii",           "cp1252",     "cp819",     "csisolatin1",
    "ibm819",         "iso-8859-1",      "iso-ir-100", "iso8859-1", "iso88591",
    "iso_8859-1",     "iso_8859-1:1987", "l1",         "latin1",    "us-ascii",
    "windows-1252",   "x-cp1252"};

// 0x80 to 0x9F of Windows-1252; the open places keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Adds c in one to four bytes: 0x20AC becomes E2 82 AC. It does not check c, so the caller must
// keep surrogates out, as Utf16ToUtf8 does.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// UTF-16 by hand: iconv would take a byte order mark for its own choice.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<std::uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const std::uint32_t u = unit(i);
    // A high surrogate counts only with a low one right after it: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600. The extra step of 2 and the loop's own then pass all four bytes.
    // If the second unit is not a low surrogate, it is left for the next round to decode by
    // itself.
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const std::uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u < 0xE000)
      out += kReplacement;
    else
      AppendUtf8(out, u);
  }
  // An odd byte at the end is half a unit and cannot be decoded.
  if (i < bytes.size()) out += kReplacement;
  return out;
}

// Through the C library's converters; false when none knows the label.
bool IconvToUtf8(std::string_view bytes, const std::string& label, std::string& out) {
  iconv_t cd = ::iconv_open("UTF-8", label.c_str());
  // iconv_open's failure is (iconv_t)-1.
  if (reinterpret_cast<std::intptr_t>(cd) == -1) return false;
  out.clear();
  out.reserve(bytes.size() * 2);
  std::string chunk(64 * 1024, '\0');
  // iconv's interface takes a non-const input pointer; it never writes through it.
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  // iconv moves in and inLeft past what it converted, even when it stops with an error, so each
  // round resumes where the last one ended.
  while (inLeft > 0) {
    char* to = chunk.data();
    std::size_t toLeft = chunk.size();
    const std::size_t r = ::iconv(cd, &in, &inLeft, &to, &toLeft);
    out.append(chunk.data(), chunk.size() - toLeft);
    if (r != static_cast<std::size_t>(-1)) continue;
    // The chunk is full, not the input wrong; its content is already in out, so the next round
    // reuses it.
    if (errno == E2BIG) continue;
    // A byte the encoding does not allow, or a sequence cut off at the end.
    out += kReplacement;
    // Skipping a single byte lets decoding find its place again at the next one, and guarantees
    // that the loop ends. The call without buffers puts the converter back into its initial state.
    ++in;
    --inLeft;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // A converter may still hold output back when the input ends; a call without input makes it
  // write that out.
  char* to = chunk.data();
  std::size_t toLeft = chunk.size();
  ::iconv(cd, nullptr, nullptr, &to, &toLeft);
  out.append(chunk.data(), chunk.size() - toLeft);
  ::iconv_close(cd);
  return true;
}

}  // namespace

bool IsWindows1252Label(std::string_view label) {
  return label.empty() || std::find(kWindows1252Labels.begin(), kWindows1252Labels.end(), label) !=
                              kWindows1252Labels.end();
}

std::string DecodeToUtf8(std::string_view bytes, std::string_view label) {
  if (label == "utf-16le" || label == "utf-16be") {
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) bytes.remove_prefix(2);
    return Utf16ToUtf8(bytes, label == "utf-16be");
  }
  if (label == "utf-8" || label == "utf8" || label == "unicode-1-1-utf-8") {
    if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    // Converting UTF-8 to itself is not idle here: it runs the loop that replaces the malformed
    // sequences.
    if (IconvToUtf8(bytes, "UTF-8", out)) return out;
    return std::string(bytes);
  }
  if (IsWindows1252Label(label)) return Cp1252ToUtf8(bytes);
  std::string out;
  if (IconvToUtf8(bytes, std::string(label), out)) return out;
  return Cp1252ToUtf8(bytes);
}

}  // namespace pw
