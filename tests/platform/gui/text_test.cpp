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

TEST(Cp1252Text, EachByteIsOneCharacterOfTheCodePageAndOthersComeBackAsAQuestionMark) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString text = ToQString(all);
  ASSERT_EQ(text.size(), 256);
  // Outside 0x80-0x9F a byte is the character of its own value.
  for (int b = 0; b < 256; ++b) {
    if (b < 0x80 || b > 0x9F) {
      EXPECT_EQ(text[b].unicode(), b) << b;
    }
  }
  struct Case {
    unsigned char byte;
    char16_t character;
  } cases[] = {
      {0x80, 0x20AC},  // euro sign
      {0x8A, 0x0160},  // S caron
      {0x92, 0x2019},  // right single quotation mark
      {0x9F, 0x0178},  // Y diaeresis
      // The five bytes the code page leaves undefined keep their value.
      {0x81, 0x0081},
      {0x8D, 0x008D},
      {0x8F, 0x008F},
      {0x90, 0x0090},
      {0x9D, 0x009D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(text[c.byte].unicode(), c.character);
    EXPECT_EQ(FromQString(QString(QChar(c.character))), std::string(1, static_cast<char>(c.byte)));
  }
  // A character the code page does not hold becomes "?", and only it.
  EXPECT_EQ(FromQString(QString::fromUtf8("a\xC4\x80z")), "a?z");                     // A macron
  EXPECT_EQ(FromQString(QString::fromUtf8("\xE2\x80\x93\xE2\x84\xA2")), "\x96\x99");  // – ™
  EXPECT_EQ(FromQString(QString(QChar(0x20AD))), "?");  // beside the euro sign
  // A character beyond 16 bits is one character too, and so one "?".
  EXPECT_EQ(FromQString(QString::fromUtf8("a\xF0\x9F\x94\x91z")), "a?z");  // key emoji
}

}  // namespace
}  // namespace pw
