/*
 * Holds the conversions to UTF-8 and the UTF-8 check to the C library's iconv, over all single
 * bytes and over random strings. Decoding by label is checked with fixed examples instead,
 * including byte order marks and malformed input.
 */
#include "platform/charset_decoding.h"
#include "platform/cp1252_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <random>
#include <string>

namespace pw {
namespace {

// The C library's converter, the reference the rules are held to.
std::optional<std::string> Iconv(const std::string& bytes, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Four bytes out for each byte in covers the worst case here, ASCII to UTF-32. For "a" that
  // makes 20 bytes, of which iconv leaves 16, so the resize below keeps 4.
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* o = out.data();
  std::size_t outLeft = out.size();
  const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

TEST(Cp1252ToUtf8, EveryByteAsTheCodePageHasItAndTheOpenOnesAsC1Controls) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::optional<std::string> reference = Iconv(byte, "CP1252", "UTF-8");
    if (reference)
      EXPECT_EQ(Cp1252ToUtf8(byte), *reference) << b;
    else  // 0x81, 0x8D, 0x8F, 0x90, 0x9D
      EXPECT_EQ(Cp1252ToUtf8(byte), *Iconv(byte, "ISO-8859-1", "UTF-8")) << b;
  }
}

TEST(IsValidUtf8, AgreesWithTheConverterOnRandomBytes) {
  std::mt19937 rng(5);
  // These bytes sit at the edges of the UTF-8 ranges, so short strings often hit overlong forms,
  // surrogates (ED A0) and values past U+10FFFF (F4 90).
  const char interesting[] = {'\x00', 'a',    '\x7F', '\x80', '\xBF', '\xC0', '\xC1',
                              '\xC2', '\xDF', '\xE0', '\xED', '\xEF', '\xF0', '\xF4',
                              '\xF5', '\xFF', '\x9F', '\xA0', '\x8F', '\x90'};
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    const int length = static_cast<int>(rng() % 8);
    for (int i = 0; i < length; ++i) s += interesting[rng() % sizeof interesting];
    EXPECT_EQ(IsValidUtf8(s), Iconv(s, "UTF-8", "UTF-32LE").has_value()) << testing::PrintToString(s);
  }
}

TEST(DecodeToUtf8, TakesTheLabelAndFallsBackToWindows1252) {
  EXPECT_EQ(DecodeToUtf8("\xE9", ""), "\xC3\xA9");
  EXPECT_EQ(DecodeToUtf8("\xE9", "iso-8859-1"), "\xC3\xA9");
  EXPECT_EQ(DecodeToUtf8("\xE9", "no-such-encoding"), "\xC3\xA9");
  // The byte order mark is dropped and the stray 0xFF becomes U+FFFD. The literal is split because
  // "\xFF" followed directly by b would be read as one longer hex escape.
  EXPECT_EQ(DecodeToUtf8("\xEF\xBB\xBF"
                         "a\xFF"
                         "b",
                         "utf-8"),
            "a\xEF\xBF\xBD"
            "b");
  // In Windows-1252 this byte is the currency sign, so the euro proves that the label was used and
  // not the fallback.
  EXPECT_EQ(DecodeToUtf8("\xA4", "iso-8859-15"), "\xE2\x82\xAC");
  // After the byte order mark and "a", the units D83D DE00 form a surrogate pair for U+1F600. The
  // last case ends after D83D alone, which gives U+FFFD.
  EXPECT_EQ(DecodeToUtf8(std::string("\xFF\xFE"
                                     "a\0\x3D\xD8\x00\xDE",
                                     8),
                         "utf-16le"),
            "a\xF0\x9F\x98\x80");
  EXPECT_EQ(DecodeToUtf8(std::string("\0a\xD8\x3D", 4), "utf-16be"), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace pw
