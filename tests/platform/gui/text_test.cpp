#include "platform/gui/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pw {
namespace {

TEST(Cp1252Text, EveryByteComesBackAndOnlyItsCharactersFit) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString text = ToQString(all);
  EXPECT_EQ(ToCp1252(text), std::optional<std::string>(all));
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
      {QString(QChar(0x20AD)), false},                 // beside the euro sign
      {QString(QChar(0xD800)), false},                 // half of a pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(FitsCp1252(c.text), c.fits);
    // Never rewritten: the bytes, or nothing.
    EXPECT_EQ(ToCp1252(c.text).has_value(), c.fits);
  }
}

TEST(Cp1252Text, EachByteIsOneCharacterOfTheCodePage) {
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
    EXPECT_EQ(ToCp1252(QString(QChar(c.character))),
              std::optional<std::string>(std::string(1, static_cast<char>(c.byte))));
  }
}

TEST(Cp1252Text, ARefusalNamesEachCharacterOutsideTheCodePageOnceInUtf8) {
  const std::string message = Cp1252Refusal(
      "The ticker", "the ticker list",
      QString::fromUtf8("\xD0\x96\xD1\x83\xD0\xBA \xC3\xA9 \xD0\x96\xF0\x9F\x94\x91"));
  EXPECT_EQ(message,
            "The ticker holds characters that the ticker list cannot keep: \"\xD0\x96\" (U+0416), "
            "\"\xD1\x83\" (U+0443), \"\xD0\xBA\" (U+043A), \"\xF0\x9F\x94\x91\" (U+1F511).\n"
            "Only Windows-1252 text can be kept there: the letters, digits and signs of Western "
            "European languages.");
  // Shown as it was written.
  EXPECT_EQ(MessageToQString(message), QString::fromUtf8(message));
}

TEST(PathText, TypedNamesBecomeTheirUtf8AndOnlyNamesThatComeBackAreShown) {
  struct Case {
    QString typed;
    std::optional<std::string> bytes;
  } cases[] = {
      {QStringLiteral("depot.dep"), "depot.dep"},
      {QString::fromUtf8("\xD0\x94\xD0\xB5\xD0\xBF\xD0\xBE.dep"),
       "\xD0\x94\xD0\xB5\xD0\xBF\xD0\xBE.dep"},  // Депо.dep
      {QString::fromUtf8("\xD0\x9C\xD0\xB0\xD0\xBC\xD0\xB0.dep"),
       "\xD0\x9C\xD0\xB0\xD0\xBC\xD0\xB0.dep"},  // Мама.dep: another file
      {QString::fromUtf8("/tmp/M\xC3\xBCller/\xF0\x9F\x94\x91"),
       "/tmp/M\xC3\xBCller/\xF0\x9F\x94\x91"},
      // Text that would come back as another name, or as a shorter one.
      {QStringLiteral("a") + QChar(0xD800), std::nullopt},
      {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    EXPECT_EQ(PathFromQString(c.typed), c.bytes);
    if (c.bytes) {
      EXPECT_EQ(PathToQString(*c.bytes), std::optional<QString>(c.typed));
    }
  }
  // Bytes that are not UTF-8 (a name written as Windows-1252, say) would
  // come back from the field as another name.
  for (const char* bytes : {"M\xFCller.dep", "\xC3", "\xED\xA0\x80", "\xC0\xAF"})
    EXPECT_EQ(PathToQString(bytes), std::nullopt) << bytes;
}

TEST(MessageText, Utf8IsShownAsUtf8AndWindows1252AsItself) {
  struct Case {
    std::string bytes;
    QString shown;
  } cases[] = {
      {"Transmission completed.", QStringLiteral("Transmission completed.")},
      {"Cannot enter the folder /tmp/\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0",
       QString::fromUtf8("Cannot enter the folder /tmp/\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0")},
      {"L\xF6schen Sie genau ein Dateiname-Eingabefeld",
       QString::fromUtf8("L\xC3\xB6schen Sie genau ein Dateiname-Eingabefeld")},
      {"The chart of \xC9TOILE \x93quoted\x94",
       QString::fromUtf8("The chart of \xC3\x89TOILE \xE2\x80\x9Cquoted\xE2\x80\x9D")},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageToQString(c.bytes), c.shown) << c.bytes;
}

}  // namespace
}  // namespace pw
