#include "platform/gui/text.h"

#include <gtest/gtest.h>

#include <string>

namespace pw {
namespace {

TEST(Cp1252Text, EveryByteComesBackAndOnlyItsCharactersFit) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString text = ToQString(all);
  EXPECT_EQ(FromQString(text), all);
  EXPECT_TRUE(FitsCp1252(text));
  struct Case {
    QString text;
    bool fits;
  } cases[] = {
      {QStringLiteral(""), true},
      {QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                         "e \xE2\x82\xAC \xE2\x80\x99"),
       true},                                          // Grüße € ’
      {QString::fromUtf8("\xC4\x80"), false},          // A macron, U+0100
      {QString::fromUtf8("pass\xE5\xAF\x86"), false},  // a CJK character
      {QString::fromUtf8("\xF0\x9F\x94\x91"), false},  // a key emoji, two UTF-16 units
  };
  for (const Case& c : cases) EXPECT_EQ(FitsCp1252(c.text), c.fits) << c.text.toStdString();
}

}  // namespace
}  // namespace pw
