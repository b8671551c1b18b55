/*
 * Drives the headline filter dialog through a started main window and checks its look on opening,
 * the filter text that Ok builds, and Enter in a field acting as Ok. Each test hands
 * FilterHeadlines a callback that receives the open dialog, works its controls and closes it. The
 * result is read afterwards from headlineFilter in the application state. The harness's fake clock
 * supplies the date put in the fields, so a test that needs another date must set it before the
 * dialog opens.
 */
#include "extract/gui/news_filter_dialog.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <optional>
#include <string>

#include "extract/gui/filter_dialog_driver.h"
#include "platform/gui/dialog_units.h"
#include "support/gui/main_window_fixture.h"

namespace pw {
namespace {

using test::AllMessagesBox;
using test::FilterButton;
using test::FilterField;
using test::FilterHeadlines;
using test::MainWindowHarness;

std::string Text(QLineEdit* field) {
  return FromQString(field->text());
}

// Compares the whole text, so the run of blanks inside the heading must match too. Gives nullptr
// when no label fits; the caller asserts on that before asking for a geometry.
QLabel* LabelWithText(QDialog* d, const QString& text) {
  for (QLabel* l : d->findChildren<QLabel*>())
    if (l->text() == text) return l;
  return nullptr;
}

TEST(NewsFilterDialog, TemplateLayoutTodayInTheFieldsAndBoxChecked) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  // The checks in the callback count only if it runs; without this flag a dialog that did not open
  // would pass unnoticed.
  bool seen = false;
  FilterHeadlines(w, [&](QDialog* d) {
    seen = true;
    // Positions and sizes are given in dialog units and converted with the dialog's font, so the
    // expected pixels follow that font.
    const DialogUnits u(DialogFont());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Headlines - Filter - conditions"));
    EXPECT_EQ(d->font().family(), DialogFont().family());
    EXPECT_EQ(d->size(), u.size(186, 82));
    EXPECT_EQ(d->palette().color(QPalette::Window), QColor(127, 127, 127));
    QPushButton* ok = FilterButton(d, kIdFilterOk);
    QPushButton* cancel = FilterButton(d, kIdFilterCancel);
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->text(), QStringLiteral("Ok"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->geometry(), u.rect(129, 7, 50, 14));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(cancel->geometry(), u.rect(129, 24, 50, 14));

    struct Field {
      int id;
      QRect at;
      std::string text;
    };
    const Field fields[] = {{kIdFilterDay, u.rect(10, 22, 16, 14), "08"},
                            {kIdFilterMonth, u.rect(36, 22, 16, 14), "06"},
                            {kIdFilterYear, u.rect(62, 22, 26, 14), "1998"}};
    for (const Field& f : fields) {
      QLineEdit* e = FilterField(d, f.id);
      ASSERT_TRUE(e) << f.id;
      EXPECT_EQ(e->geometry(), f.at) << f.id;
      EXPECT_EQ(Text(e), f.text) << f.id;
      // Qt's own limit for a line edit is 32767 characters, so this holds only if the dialog
      // raises it.
      EXPECT_GT(e->maxLength(), 1000000) << f.id;
      // Edit fields keep the system colours.
      EXPECT_NE(e->palette().color(QPalette::Base), QColor(127, 127, 127)) << f.id;
    }
    QLabel* heading = LabelWithText(d, QStringLiteral("Day:      Month:  Year:"));
    QLabel* orLabel = LabelWithText(d, QStringLiteral("or"));
    ASSERT_TRUE(heading && orLabel);
    EXPECT_EQ(heading->geometry(), u.rect(10, 10, 72, 8));
    EXPECT_EQ(orLabel->geometry(), u.rect(9, 44, 73, 8));
    QCheckBox* all = AllMessagesBox(d);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->text(), QStringLiteral("all messages"));
    EXPECT_EQ(all->geometry(), u.rect(9, 62, 168, 10));
    EXPECT_TRUE(all->isChecked());
    all->setChecked(false);
    test::PressCancel(d);
  });
  EXPECT_TRUE(seen);

  // The next opening takes the date anew and checks the box again.
  h.fakes.clock.date = LocalDateTime{2000, 1, 31, 23, 59, 0};
  FilterHeadlines(w, [](QDialog* d) {
    EXPECT_EQ(Text(FilterField(d, kIdFilterDay)), "31");
    EXPECT_EQ(Text(FilterField(d, kIdFilterMonth)), "01");
    EXPECT_EQ(Text(FilterField(d, kIdFilterYear)), "2000");
    EXPECT_TRUE(AllMessagesBox(d)->isChecked());
    test::PressCancel(d);
  });
  EXPECT_EQ(h.state().headlineFilter, "");
}

// Ok joins the third and fourth characters of the year, then the month, then the day, without
// padding, trimming or a calendar check. Month "6" and day "07" with the prefilled 1998 give 98 +
// 6 + 07 = "98607". The year "1998xyz" still gives 98, so the two characters are not taken from
// the end.
TEST(NewsFilterDialog, OkMakesTheFilterFromTheFieldsAsTyped) {
  struct Case {
    LocalDateTime today;
    bool allMessages;
    // nullopt keeps the prefilled text.
    std::optional<std::string> day, month, year;
    std::string filter;
  };
  const LocalDateTime june8{1998, 6, 8, 12, 0, 0};
  const Case cases[] = {
      {june8, true, {}, {}, {}, "Alle"},
      {june8, true, "99", "99", "1", "Alle"},  // the fields are not looked at
      {june8, false, {}, {}, {}, "980608"},
      {june8, false, "07", "6", {}, "98607"},
      {june8, false, " 7", {}, {}, "9806 7"},
      {june8, false, "31", "02", "1997", "970231"},
      {june8, false, "5abc", "06", "1998xyz", "98065abc"},
      {LocalDateTime{2000, 3, 5, 0, 0, 0}, false, {}, {}, {}, "000305"},
  };
  for (const Case& c : cases) {
    MainWindowHarness h;
    h.fakes.clock.date = c.today;
    CBrantorDlg& w = h.start();
    FilterHeadlines(w, [&c](QDialog* d) {
      AllMessagesBox(d)->setChecked(c.allMessages);
      if (c.day) FilterField(d, kIdFilterDay)->setText(ToQString(*c.day));
      if (c.month) FilterField(d, kIdFilterMonth)->setText(ToQString(*c.month));
      if (c.year) FilterField(d, kIdFilterYear)->setText(ToQString(*c.year));
      test::PressOk(d);
      EXPECT_FALSE(d->isVisible()) << c.filter;
      // A dialog that Ok failed to close is cancelled, so a failing case does not leave it open.
      if (d->isVisible()) test::PressCancel(d);
    });
    EXPECT_EQ(h.state().headlineFilter, c.filter);
  }
}

TEST(NewsFilterDialog, EnterInAFieldPressesOk) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  FilterHeadlines(w, [](QDialog* d) {
    AllMessagesBox(d)->setChecked(false);
    QLineEdit* day = FilterField(d, kIdFilterDay);
    day->setFocus();
    // sendEvent delivers the event before it returns and does not take ownership, so an event on
    // the stack is enough.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(day, &enter);
    if (d->isVisible()) test::PressCancel(d);
  });
  EXPECT_EQ(h.state().headlineFilter, "980608");
}

}  // namespace
}  // namespace pw
