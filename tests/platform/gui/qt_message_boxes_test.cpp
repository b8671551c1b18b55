/*
 * Opens real message boxes and answers them from a handler that is registered before each call,
 * because the call itself waits for the answer. The tests cover the default button of a question
 * and how the bytes of a message become the text shown.
 */
#include "platform/gui/qt_message_boxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "support/gui/main_window_fixture.h"

namespace pw {
namespace {

// Every question asks before something is destroyed, so Return must not
// be the answer that destroys it.
TEST(QtMessageBoxes, QuestionDefaultsToCancel) {
  QtMessageBoxes boxes;
  // Stays false if no message box comes up, so the check below fails then too.
  bool sawCancelDefault = false;
  test::WhenDialogOpens([&](QDialog* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    QAbstractButton* cancel = box ? box->button(QMessageBox::Cancel) : nullptr;
    sawCancelDefault = cancel != nullptr && box->defaultButton() == cancel;
    // Return goes to the dialog, not to a button, so the default button decides the answer.
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  EXPECT_FALSE(boxes.question("Do you really want to delete ?"));
  EXPECT_TRUE(sawCancelDefault);

  // The opposite answer, to show that question() does not simply return false each time.
  test::WhenDialogOpens([](QDialog* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) box->button(QMessageBox::Ok)->click();
  });
  EXPECT_TRUE(boxes.question("Do you really want to delete ?"));
}

TEST(QtMessageBoxes, ShowWindows1252TextAndTheUtf8OfFileNamesAsWritten) {
  QtMessageBoxes boxes;
  // The lone byte F6 is not valid UTF-8 and is read as Windows-1252; the Cyrillic name is valid
  // UTF-8 and stays so.
  struct Case {
    std::string text;
    QString shown;
  } cases[] = {
      {"L\xF6schen Sie genau ein Dateiname-Eingabefeld",
       QString::fromUtf8("L\xC3\xB6schen Sie genau ein Dateiname-Eingabefeld")},
      {"New portfolio \"\xD0\x94\xD0\xB5\xD0\xBF\xD0\xBE.dep\" created",
       QString::fromUtf8("New portfolio \"\xD0\x94\xD0\xB5\xD0\xBF\xD0\xBE.dep\" created")},
  };
  for (const Case& c : cases) {
    QString seen;
    test::WhenDialogOpens([&](QDialog* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      if (!box) return;
      // Copied before the click that closes the box.
      seen = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    boxes.information(c.text);
    EXPECT_EQ(seen, c.shown) << c.text;
  }
}

}  // namespace
}  // namespace pw
