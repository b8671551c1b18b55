#include "platform/cp1252_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <optional>
#include <random>
#include <string>

namespace pw {
namespace {

// The C library's converters are the reference: from to to, nothing when
// they refuse the input.
std::optional<std::string> Iconv(const char* from, const char* to, const std::string& in) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no converter");
  std::string input = in;
  std::string out(in.size() * 4 + 16, '\0');
  char* inPtr = input.data();
  char* outPtr = out.data();
  std::size_t inLeft = input.size(), outLeft = out.size();
  const std::size_t r = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  ::iconv_close(cd);
  if (r == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// Each byte's UTF-8 by the reference; the five bytes the code page leaves
// undefined, which the reference refuses, are the C1 controls of their
// value.
std::array<std::string, 256> ReferenceTable() {
  std::array<std::string, 256> table;
  for (int b = 0; b < 256; ++b) {
    const std::optional<std::string> utf8 =
        Iconv("WINDOWS-1252", "UTF-8", std::string(1, static_cast<char>(b)));
    if (utf8) {
      table[static_cast<std::size_t>(b)] = *utf8;
    } else {
      table[static_cast<std::size_t>(b)] = {'\xC2', static_cast<char>(b)};
      EXPECT_TRUE(b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) << b;
    }
  }
  return table;
}

TEST(Cp1252ToUtf8, MatchesTheReferenceAndComesBackOverRandomTexts) {
  const std::array<std::string, 256> table = ReferenceTable();
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Cp1252ToUtf8(byte), table[static_cast<std::size_t>(b)]) << b;
    EXPECT_EQ(Utf8ToCp1252(table[static_cast<std::size_t>(b)]), std::optional<std::string>(byte));
  }
  std::mt19937 rng(1252);
  for (int round = 0; round < 2000; ++round) {
    std::string text(rng() % 40, '\0');
    for (char& c : text) c = static_cast<char>(rng());
    std::string expected;
    for (char c : text) expected += table[static_cast<unsigned char>(c)];
    const std::string utf8 = Cp1252ToUtf8(text);
    ASSERT_EQ(utf8, expected);
    ASSERT_TRUE(IsValidUtf8(utf8));
    ASSERT_EQ(Utf8ToCp1252(utf8), std::optional<std::string>(text));
  }
}

TEST(Utf8ToCp1252, RefusesWhatIsNotUtf8AndCharactersWithoutAByte) {
  struct Case {
    std::string utf8;
    bool valid;
    std::optional<std::string> cp1252;
  } cases[] = {
      {"", true, ""},
      {"IBM", true, "IBM"},
      {"J\xC3\xBCrg \xE2\x82\xAC", true, "J\xFCrg \x80"},  // Jürg €
      {"\xD0\x96\xD1\x83\xD0\xBA", true, std::nullopt},    // Жук
      {"\xF0\x9F\x94\x91", true, std::nullopt},            // a key emoji
      {"\xF4\x8F\xBF\xBF", true, std::nullopt},            // U+10FFFF
      {"M\xFCller", false, std::nullopt},                  // Windows-1252
      {"\xC0\xAF", false, std::nullopt},                   // an overlong "/"
      {"\xE0\x80\xAF", false, std::nullopt},               // another
      {"\xED\xA0\x80", false, std::nullopt},               // a surrogate
      {"\xF4\x90\x80\x80", false, std::nullopt},           // past U+10FFFF
      {"\xE2\x82", false, std::nullopt},                   // cut short
      {"\x80", false, std::nullopt},                       // a lone continuation
      {"\xF8\x88\x80\x80\x80", false, std::nullopt},       // five bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(IsValidUtf8(c.utf8), c.valid);
    // The reference decoder agrees on what is UTF-8.
    EXPECT_EQ(Iconv("UTF-8", "UTF-32LE", c.utf8).has_value(), c.valid);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

std::string AsCp1252(std::string_view utf8) {
  std::string out = "<";
  AppendUtf8AsCp1252(out, utf8);
  return out;
}

TEST(AppendUtf8AsCp1252, TurnsWhatTheCodePageCannotHoldIntoQuestionMarks) {
  struct Case {
    std::string utf8;
    std::string cp1252;
  } cases[] = {
      {"", ""},
      {"IBM 1/2", "IBM 1/2"},
      {"J\xC3\xBCrg \xE2\x82\xAC \xC5\xA0", "J\xFCrg \x80 \x8A"},  // Jürg € Š
      {"\xD0\x96\xD1\x83\xD0\xBA 1", "??? 1"},                     // Жук 1
      {"\xF0\x9F\x94\x91", "?"},                                   // a key emoji
      // C1 controls, also the five with a byte of their own.
      {"\xC2\x80\xC2\x81\xC2\x9D\xC2\x9F\xC2\xA0", "????\xA0"},
      // Each byte that begins no well-formed character.
      {"M\xFCller", "M?ller"},
      {"\xC0\xAF", "??"},
      {"\xED\xA0\x80", "???"},
      {"\xE2\x82", "??"},
      {"\xE2\x82x\xE2\x82\xAC", "??x\x80"},
      {"\xF8\x88\x80\x80\x80", "?????"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(AsCp1252(c.utf8), "<" + c.cp1252);
  }
}

TEST(AppendUtf8AsCp1252, AgreesWithTheStrictConversionOverRandomTexts) {
  std::mt19937 rng(1252);
  for (int round = 0; round < 2000; ++round) {
    std::string text(rng() % 40, '\0');
    for (char& c : text) {
      c = static_cast<char>(rng());
      // The five bytes that stand for C1 controls are the one difference.
      const char32_t u = Cp1252Char(static_cast<unsigned char>(c));
      if (u >= 0x80 && u < 0xA0) c = 'x';
    }
    const std::string utf8 = Cp1252ToUtf8(text);
    ASSERT_EQ(Utf8ToCp1252(utf8), std::optional<std::string>(text));
    ASSERT_EQ(AsCp1252(utf8), "<" + text);
  }
}

TEST(CharactersOutsideCp1252, NamesEachOnceWithItsCode) {
  EXPECT_EQ(CharactersOutsideCp1252("J\xC3\xBCrg"), "");
  EXPECT_EQ(CharactersOutsideCp1252("\xD0\x96\xD1\x83\xD0\xBA \xD0\x96\xE2\x80\x8B"),
            "\"\xD0\x96\" (U+0416), \"\xD1\x83\" (U+0443), \"\xD0\xBA\" (U+043A), "
            "\"\xE2\x80\x8B\" (U+200B)");
  EXPECT_EQ(CharactersOutsideCp1252("\xF0\x9F\x94\x91"), "\"\xF0\x9F\x94\x91\" (U+1F511)");
}

}  // namespace
}  // namespace pw
