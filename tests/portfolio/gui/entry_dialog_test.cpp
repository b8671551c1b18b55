/*
 * Drives the dialog for a new portfolio entry through its own fields and buttons, with faked
 * services recording the messages it shows. OK checks the fields and builds the row in
 * Windows-1252; on success the dialog closes as accepted and NewEntryLine holds the row. On a
 * refusal one stop message appears, the dialog stays open and NewEntryLine stays empty. Cancel,
 * Escape and the close box give no row and no message.
 */
#include "portfolio/gui/entry_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "platform/gui/text.h"
#include "portfolio/portfolio_texts.h"
#include "portfolio_gui_support.h"
#include "support/fake_services.h"

namespace pw {
namespace {

using test::ShownMessage;

TEST(EntryDialog, OpensWithTodayAsBuyDateTheTickerFocusedAndTheTableAsTabOrder) {
  test::FakeServices fakes;
  CDepAdd d(fakes.services);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("New Portfolio Entry"));
  // Six steps give seven names, the starting field included, so the last one shows that the order
  // wraps round to the ticker.
  EXPECT_EQ(test::TabWalk(d, 6),
            (std::vector<std::string>{"edit1025", "edit1029", "edit1030", "edit1033", "button1",
                                      "button2", "edit1025"}));
  // The date comes from the faked services rather than the machine's clock, so a fixed text can be
  // expected.
  EXPECT_EQ(d.field(CDepAdd::kIdBuyDate)->text(), QStringLiteral("08.06.1998"));
  for (int id : {CDepAdd::kIdTicker, CDepAdd::kIdPieces, CDepAdd::kIdQuote})
    EXPECT_TRUE(d.field(id)->text().isEmpty()) << id;
  EXPECT_TRUE(d.button(CDepAdd::kIdOk)->isDefault());
}

TEST(EntryDialog, OkBuildsTheUnvaluedRowOrRefusesAndStaysOpen) {
  const std::string abc = "ABC       01.02.1998  100     12,500    ?       ??        1250,00";
  struct Case {
    const char* ticker;
    const char* date;
    const char* pieces;
    const char* quote;
    const char* message;  // nullptr: accepted
    std::string row;
  } cases[] = {
      {"ABC", "01.02.1998", "100", "12,5", nullptr, abc},
      {"ABC", "01.02.1998", "100", "12.5", nullptr, abc},
      {"ABC", "01.02.1998", "100", "12 1/2", nullptr, abc},
      {"ABC", "01.02.1998", "100x", "12,5", nullptr,
       "ABC       01.02.1998  100x    12,500    ?       ??        1250,00"},
      {"", "01.02.1998", "100", "12,5", kInvalidTicker, ""},
      {" ABC", "01.02.1998", "100", "12,5", kInvalidTicker, ""},  // would vanish when read back
      {"ABC", "01.02.1998", "0", "12,5", kNumberInputInvalid, ""},
      {"ABC", "01.02.1998", "many", "12,5", kNumberInputInvalid, ""},
      {"ABC", "01.02.1998", "99999999999", "12,5", kTooManyPieces, ""},
      {"ABC", "01.02.1998", "100", "0", kNumberInputInvalid, ""},
      {"ABC", "01.02.1998", "100", "", kNumberInputInvalid, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ticker) + "|" + c.pieces + "|" + c.quote);
    test::FakeServices fakes;
    CDepAdd d(fakes.services);
    // Shown first, as otherwise the visibility checks after the click would say nothing about
    // whether OK closed it.
    d.show();
    d.field(CDepAdd::kIdTicker)->setText(QString::fromLatin1(c.ticker));
    d.field(CDepAdd::kIdBuyDate)->setText(QString::fromLatin1(c.date));
    d.field(CDepAdd::kIdPieces)->setText(QString::fromLatin1(c.pieces));
    d.field(CDepAdd::kIdQuote)->setText(QString::fromLatin1(c.quote));
    d.button(CDepAdd::kIdOk)->click();
    if (c.message) {
      // Comparing the whole list also proves that a refusal shows one message, not several.
      EXPECT_EQ(fakes.messages.shown,
                (std::vector<ShownMessage>{{ShownMessage::kStop, c.message}}));
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.NewEntryLine(), "");
    } else {
      EXPECT_TRUE(fakes.messages.shown.empty());
      EXPECT_FALSE(d.isVisible());
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_EQ(d.NewEntryLine(), c.row);
    }
  }
}

TEST(EntryDialog, AFieldOutsideWindows1252IsRefusedNamingItsCharacters) {
  // The buy date is split into two literals because the digits 02 after \x82 would otherwise be
  // read as part of the hex escape.
  struct Case {
    int id;
    const char* typed;    // UTF-8
    const char* subject;  // in the message
    const char* named;
  } cases[] = {
      {CDepAdd::kIdTicker, "\xD0\x96\xD1\x83\xD0\xBA", "The ticker",  // Жук
       "\"\xD0\x96\" (U+0416), \"\xD1\x83\" (U+0443), \"\xD0\xBA\" (U+043A)"},
      {CDepAdd::kIdBuyDate,
       "01\xE3\x80\x82"
       "02.1998",
       "The buy date", "\"\xE3\x80\x82\" (U+3002)"},
      {CDepAdd::kIdPieces, "100\xE2\x80\x89", "The pieces", "\"\xE2\x80\x89\" (U+2009)"},
      {CDepAdd::kIdQuote, "\xD9\xA1\xD9\xA2", "The quote", "\"\xD9\xA1\" (U+0661)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    test::FakeServices fakes;
    CDepAdd d(fakes.services);
    d.show();
    // The other fields hold valid input, so a refusal can be due to the field under test alone;
    // its bad text is set last, over any valid one.
    d.field(CDepAdd::kIdTicker)->setText(QStringLiteral("ABC"));
    d.field(CDepAdd::kIdPieces)->setText(QStringLiteral("100"));
    d.field(CDepAdd::kIdQuote)->setText(QStringLiteral("12,5"));
    d.field(c.id)->setText(QString::fromUtf8(c.typed));
    d.button(CDepAdd::kIdOk)->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.NewEntryLine(), "");
    EXPECT_EQ(d.field(c.id)->text(), QString::fromUtf8(c.typed));  // kept, to be mended
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].kind, ShownMessage::kStop);
    // rfind from position 0 can match at the start alone, so the message has to begin with the
    // field's name.
    EXPECT_EQ(fakes.messages.shown[0].text.rfind(c.subject, 0), 0u) << fakes.messages.shown[0].text;
    EXPECT_NE(fakes.messages.shown[0].text.find(c.named), std::string::npos);
  }
  // Letters of the code page are kept as their bytes.
  test::FakeServices fakes;
  CDepAdd d(fakes.services);
  d.show();
  d.field(CDepAdd::kIdTicker)->setText(QString::fromUtf8("\xC3\x89T"));  // ÉT
  d.field(CDepAdd::kIdPieces)->setText(QStringLiteral("100"));
  d.field(CDepAdd::kIdQuote)->setText(QStringLiteral("12,5"));
  d.button(CDepAdd::kIdOk)->click();
  // É is one byte, C9, in Windows-1252, so the ticker is 2 bytes wide and gets 8 blanks. Padding
  // counted from its 3 UTF-8 bytes would start the date one column early.
  EXPECT_EQ(d.NewEntryLine().substr(0, 11), "\xC9T        0");  // then the buy date
}

TEST(EntryDialog, CancelEscapeAndTheCloseBoxGiveNoRow) {
  // 0 presses Cancel, 1 presses Escape and 2 closes the window. The fields get valid input, so an
  // empty row comes from leaving and not from a refusal.
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(how);
    test::FakeServices fakes;
    CDepAdd d(fakes.services);
    d.show();
    // The simulated Escape needs an active window to go to.
    QApplication::setActiveWindow(&d);
    d.field(CDepAdd::kIdTicker)->setText(QStringLiteral("ABC"));
    d.field(CDepAdd::kIdPieces)->setText(QStringLiteral("1"));
    d.field(CDepAdd::kIdQuote)->setText(QStringLiteral("1"));
    if (how == 0) d.button(CDepAdd::kIdCancel)->click();
    if (how == 1) test::PressKey(Qt::Key_Escape);
    if (how == 2) d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.NewEntryLine(), "");
    EXPECT_TRUE(fakes.messages.shown.empty());
  }
}

}  // namespace
}  // namespace pw
