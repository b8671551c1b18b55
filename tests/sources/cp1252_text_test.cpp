#include "sources/cp1252_text.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

std::string AsUtf8(std::string_view cp1252) {
  std::string out;
  AppendCp1252AsUtf8(out, cp1252);
  return out;
}

TEST(Cp1252TextTest, EveryByteBecomesItsCharacterInUtf8) {
  EXPECT_EQ(AsUtf8("ABC\t\"x\""), "ABC\t\"x\"");
  EXPECT_EQ(AsUtf8("\x80"), "\xE2\x82\xAC");          // euro sign
  EXPECT_EQ(AsUtf8("Caf\xE9"), "Caf\xC3\xA9");        // e acute
  EXPECT_EQ(AsUtf8("\x9F\xFF"), "\xC5\xB8\xC3\xBF");  // Y and y diaeresis
  EXPECT_EQ(AsUtf8("\x93q\x94"), "\xE2\x80\x9Cq\xE2\x80\x9D");
  // Undefined in the code page: the control character of the same value.
  EXPECT_EQ(AsUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");

  // Back again, every byte the code page defines is itself.
  for (int b = 1; b < 256; ++b) {
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
    const std::string byte(1, static_cast<char>(b));
    std::string back;
    AppendAsCp1252(back, AsUtf8(byte));
    EXPECT_EQ(back, byte) << b;
  }
}

}  // namespace
}  // namespace pw
