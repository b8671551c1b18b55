/*
 * Tests the selection dialog CDepSel on its own, without the main window. The dialog works on a
 * PortfolioSelection and a set of services; the tests fill its fields, press a button or key, and
 * then check the selection, the recorded messages and whether the dialog is still open. OK on a
 * new portfolio opens "Repeat password" inside the click, so the ModalWatch that answers it has to
 * exist before OK is pressed. The file tests change the current directory of the whole process and
 * put it back at their end.
 */
#include "portfolio/gui/selection_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/dialog_units.h"
#include "portfolio/gui/repeat_password_dialog.h"
#include "platform/gui/qt_file_dialogs.h"
#include "portfolio/portfolio_texts.h"
#include "portfolio_gui_support.h"
#include "support/fake_services.h"
#include "support/gui/main_window_fixture.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ShownMessage;
using Shown = std::vector<ShownMessage>;

// Gives an empty string when getcwd fails. The tests later assert a chdir to the result, and chdir
// to an empty path fails, so such an error does not pass unnoticed.
std::string CurrentDirectory() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

class SelectionDialogTest : public ::testing::Test {
 protected:
  void fill(const QString& name, const QString& password, const QString& table) {
    dialog_.field(CDepSel::kIdPortfolioName)->setText(name);
    dialog_.field(CDepSel::kIdPassword)->setText(password);
    dialog_.field(CDepSel::kIdQuoteTable)->setText(table);
  }
  std::string text(int id) const { return dialog_.field(id)->text().toStdString(); }

  test::FakeServices fakes_;
  PortfolioSelection selection_;
  // Declared last because members are built in order and the dialog takes the selection and the
  // services. OK writes into selection_, which the tests read afterwards and reset between cases.
  CDepSel dialog_{selection_, fakes_.services, "last.dep"};
};

TEST_F(SelectionDialogTest, OpensWithTheDefaultQuotesTableAMaskedPasswordAndTheTableAsTabOrder) {
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Select Portfolio"));
  EXPECT_EQ(text(CDepSel::kIdPortfolioName), "last.dep");
  EXPECT_EQ(text(CDepSel::kIdPassword), "");
  // The default name is made from the fake clock's day, 08.06.1998.
  EXPECT_EQ(text(CDepSel::kIdQuoteTable), "K08061998.txt");
  EXPECT_EQ(dialog_.field(CDepSel::kIdPassword)->echoMode(), QLineEdit::Password);
  // Six Tab presses give seven names, and the last equals the first, which shows that the order
  // closes into a circle.
  EXPECT_EQ(test::TabWalk(dialog_, 6),
            (std::vector<std::string>{"edit1034", "edit1035", "edit1037", "button1040", "button1",
                                      "button2", "edit1034"}));
}

// Each label's text, as drawn at 96 dpi, fits its label and ends at least
// an average character's width before its field begins.
TEST_F(SelectionDialogTest, EveryLabelEndsClearOfItsField) {
  dialog_.show();
  // The widths below depend on the resolution, so at any other the test stops here instead of
  // judging them.
  ASSERT_EQ(dialog_.logicalDpiX(), 96);
  // Four horizontal dialog units are one average character width of the font.
  const int gap = DialogUnits(dialog_.font()).x(4);
  const struct {
    const char* label;
    int field;
  } rows[] = {{"Name des Depots:", CDepSel::kIdPortfolioName},
              {"Password:", CDepSel::kIdPassword},
              {"Quotestable:", CDepSel::kIdQuoteTable}};
  const QList<QLabel*> labels = dialog_.findChildren<QLabel*>();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    auto it = std::find_if(labels.begin(), labels.end(),
                           [&](QLabel* l) { return l->text() == QString::fromLatin1(row.label); });
    ASSERT_NE(it, labels.end());
    const QLabel& label = **it;
    const int textWidth = label.fontMetrics().horizontalAdvance(label.text());
    // The end of the text is reckoned from the label's left edge, so it holds for left-aligned
    // text. Comparing it with the field's x() needs both widgets to have the same parent, as x()
    // is relative to that.
    const int textEnd = label.x() + label.contentsRect().left() + textWidth;
    // A wider text would be cut off by its own label, even with the field far enough away.
    EXPECT_LE(textWidth, label.contentsRect().width());
    EXPECT_LE(textEnd + gap, dialog_.field(row.field)->x())
        << "text ends at " << textEnd << ", field starts at " << dialog_.field(row.field)->x();
  }
}

TEST_F(SelectionDialogTest, OkHandsOverTheThreeTextsOnlyWhenNoneIsEmpty) {
  struct Case {
    QString name, password, table;
    const char* refusal;  // nullptr: accepted
  } cases[] = {
      {QStringLiteral(""), QStringLiteral("pw"), QStringLiteral("K.txt"), kSelectionInputError},
      {QStringLiteral("d.dep"), QStringLiteral(""), QStringLiteral("K.txt"), kSelectionInputError},
      {QStringLiteral("d.dep"), QStringLiteral("pw"), QStringLiteral(""), kSelectionInputError},
      {QStringLiteral("d.dep"), QString::fromUtf8("pass\xE5\xAF\x86"), QStringLiteral("K.txt"),
       "Windows-1252"},
      {QStringLiteral("d.dep"),
       QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                         "e\xE2\x82\xAC"),
       QStringLiteral("K.txt"), nullptr},
  };
  // d.dep is new: its password is asked again, and given.
  test::ModalWatch repeat([this](QDialog* d) {
    auto* again = qobject_cast<RepeatPasswordDialog*>(d);
    ASSERT_NE(again, nullptr);
    again->field()->setText(dialog_.field(CDepSel::kIdPassword)->text());
    again->button(RepeatPasswordDialog::kIdOk)->click();
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString() + "|" + c.table.toStdString());
    fakes_.messages.shown.clear();
    selection_ = {};
    dialog_.show();
    QApplication::setActiveWindow(&dialog_);
    fill(c.name, c.password, c.table);
    // PressKey sends to the widget with the focus and does nothing without one, hence the active
    // window and the focus set first. Return in the password field then reaches the default
    // button.
    dialog_.field(CDepSel::kIdPassword)->setFocus();
    test::PressKey(Qt::Key_Return);  // the default button, OK
    if (c.refusal) {
      ASSERT_EQ(fakes_.messages.shown.size(), 1u);
      EXPECT_EQ(fakes_.messages.shown[0].kind, ShownMessage::kStop);
      // Searching for a part of the text lets a case name either a whole message constant or just
      // a telling word such as "Windows-1252".
      EXPECT_NE(fakes_.messages.shown[0].text.find(c.refusal), std::string::npos)
          << fakes_.messages.shown[0].text;
      EXPECT_TRUE(dialog_.isVisible());
      EXPECT_EQ(selection_.password, "");
      EXPECT_EQ(text(CDepSel::kIdPortfolioName), c.name.toStdString());  // kept as typed
    } else {
      EXPECT_TRUE(fakes_.messages.shown.empty());
      EXPECT_FALSE(dialog_.isVisible());
      EXPECT_EQ(selection_.portfolioPath, "d.dep");
      // The two-byte UTF-8 letters become the single bytes FC and DF, and the euro sign becomes
      // 80, which Latin-1 could not hold. The literal is split before the e because that letter
      // would otherwise be read as another hex digit of the escape.
      EXPECT_EQ(selection_.password,
                "Gr\xFC\xDF"
                "e\x80");  // Windows-1252 bytes
      EXPECT_EQ(selection_.quoteTablePath, "K.txt");
    }
  }
}

// A new portfolio's password becomes its key at the first OK in the
// manager: it is typed twice, so that a slip of a finger is caught.
TEST_F(SelectionDialogTest, ANewPortfolioAsksForThePasswordAgainAndAMismatchGoesBack) {
  test::ScopedTempDir dir;
  test::WriteFile(dir.file("empty.dep"), "");
  // The contents are no real portfolio, yet the case is accepted without a message: whether the
  // password is asked again depends on the file having bytes, not on what they say.
  test::WriteFile(dir.file("saved.dep"), "some encrypted bytes");
  struct Case {
    const char* what;
    std::string name;
    QString again;  // typed in "Repeat password"; empty: Cancel
    bool asked;     // "Repeat password" opened
    bool accepted;  // the selection dialog ended with OK
    const char* message;
  } cases[] = {
      {"new, typed alike", dir.file("new.dep"), QStringLiteral("pw"), true, true, nullptr},
      {"new, typed otherwise", dir.file("new.dep"), QStringLiteral("wp"), true, false,
       kPasswordsDiffer},
      {"new, repeat cancelled", dir.file("new.dep"), QString(), true, false, nullptr},
      {"an empty file is new too", dir.file("empty.dep"), QStringLiteral("pw"), true, true,
       nullptr},
      {"a saved portfolio", dir.file("saved.dep"), QString(), false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fakes_.messages.shown.clear();
    selection_ = {};
    int asked = 0;
    // Made anew in each round, so that asked counts the openings of this round's OK alone.
    test::ModalWatch repeat([&](QDialog* d) {
      auto* again = qobject_cast<RepeatPasswordDialog*>(d);
      ASSERT_NE(again, nullptr);
      ++asked;
      EXPECT_EQ(again->windowTitle(), QStringLiteral("Repeat password"));
      EXPECT_EQ(again->findChildren<QLineEdit*>().size(), 1);
      EXPECT_EQ(again->field()->echoMode(), QLineEdit::Password);
      EXPECT_EQ(QApplication::focusWidget(), again->field());
      EXPECT_TRUE(again->button(RepeatPasswordDialog::kIdOk)->isDefault());
      if (c.again.isEmpty()) {
        again->button(RepeatPasswordDialog::kIdCancel)->click();
      } else {
        again->field()->setText(c.again);
        again->button(RepeatPasswordDialog::kIdOk)->click();
      }
    });
    dialog_.show();
    QApplication::setActiveWindow(&dialog_);
    fill(QString::fromStdString(c.name), QStringLiteral("pw"), QStringLiteral("K.txt"));
    dialog_.button(CDepSel::kIdOk)->click();
    EXPECT_EQ(asked, c.asked ? 1 : 0);
    EXPECT_EQ(dialog_.isVisible(), !c.accepted);
    // The selection was emptied at the start of the round, so a password found after a refusal
    // would have been written in spite of it.
    EXPECT_EQ(selection_.password, c.accepted ? "pw" : "");
    if (c.message) {
      EXPECT_EQ(fakes_.messages.shown, (Shown{{ShownMessage::kStop, c.message}}));
    } else {
      EXPECT_TRUE(fakes_.messages.shown.empty());
    }
    // Back in Select Portfolio after a mismatch, the password is typed anew.
    if (!c.accepted) {
      // The two ways back differ: a mismatch, the one case with a message, empties the password
      // field, while cancelling the repeat keeps the "pw" already typed.
      EXPECT_EQ(text(CDepSel::kIdPassword), c.message ? "" : "pw");
    }
    // The cases also lean on this: three of them use new.dep, and the first is accepted. Had its
    // OK created a file with contents, the later two would no longer be asked for the password
    // again.
    EXPECT_FALSE(test::PathExists(dir.file("new.dep")));  // nothing made yet
  }
}

// Answers "Repeat password", which a new portfolio's OK opens, with password.
std::function<void(QDialog*)> AnswerRepeatPassword(QString password) {
  // The password is captured by value, since the returned function is called long after this one
  // has ended.
  return [password](QDialog* d) {
    auto* again = qobject_cast<RepeatPasswordDialog*>(d);
    ASSERT_NE(again, nullptr);
    again->field()->setText(password);
    again->button(RepeatPasswordDialog::kIdOk)->click();
  };
}

TEST_F(SelectionDialogTest, TheNamesAreHandedOverAsTheSystemsFileNames) {
  const QString depot = QString::fromUtf8("\xD0\x94\xD0\xB5\xD0\xBF\xD0\xBE.dep");  // Депо.dep
  const QString table = QString::fromUtf8("\xC3\x9C/K.txt");                        // Ü/K.txt
  fill(depot, QStringLiteral("pw"), table);
  test::ModalWatch repeat(AnswerRepeatPassword(QStringLiteral("pw")));
  dialog_.button(CDepSel::kIdOk)->click();
  EXPECT_TRUE(fakes_.messages.shown.empty());
  // File names keep their UTF-8 bytes, unlike the password, which is handed over in Windows-1252.
  EXPECT_EQ(selection_.portfolioPath, "\xD0\x94\xD0\xB5\xD0\xBF\xD0\xBE.dep");
  EXPECT_EQ(selection_.quoteTablePath, "\xC3\x9C/K.txt");

  // Offered again as it was typed.
  CDepSel again(selection_, fakes_.services, selection_.portfolioPath);
  EXPECT_EQ(again.field(CDepSel::kIdPortfolioName)->text(), depot);

  // A name no file can have is refused rather than cut short.
  selection_ = {};
  // As a C string this name would end at the NUL, and OK would name a file "d" that the user never
  // typed.
  fill(QStringLiteral("d") + QChar(u'\0') + QStringLiteral("x.dep"), QStringLiteral("pw"),
       QStringLiteral("K.txt"));
  dialog_.button(CDepSel::kIdOk)->click();
  ASSERT_EQ(fakes_.messages.shown.size(), 1u);
  EXPECT_NE(fakes_.messages.shown[0].text.find("portfolio name"), std::string::npos);
  EXPECT_EQ(selection_.portfolioPath, "");
}

TEST_F(SelectionDialogTest, FileFillsTheOneEmptyNameFieldAndEntersTheChosenFolder) {
  test::ScopedTempDir dir;
  const std::string before = CurrentDirectory();
  for (const char* name : {"K01011999.txt", "depot.dep",
                           "M\xFC"
                           "ller.dep"})
    test::WriteFile(dir.file(name), "");
  struct Case {
    QString name, table;
    std::optional<std::string> pick;  // nothing: the file dialog is cancelled
    std::string nameAfter, tableAfter;
    bool asked;           // the file dialog opened
    bool moved;           // the process is in dir afterwards
    const char* refusal;  // a stop message holding this, and nothing changed
  } cases[] = {
      {QStringLiteral("d.dep"), QStringLiteral("K.txt"), dir.file("depot.dep"), "d.dep", "K.txt",
       false, false, nullptr},
      {QStringLiteral(""), QStringLiteral(""), dir.file("depot.dep"), "", "", false, false,
       nullptr},
      {QStringLiteral("d.dep"), QStringLiteral(""), dir.file("K01011999.txt"), "d.dep",
       "K01011999.txt", true, true, nullptr},
      {QStringLiteral(""), QStringLiteral("K.txt"), dir.file("depot.dep"), "depot.dep", "K.txt",
       true, true, nullptr},
      {QStringLiteral(""), QStringLiteral("K.txt"), std::nullopt, "", "K.txt", true, false,
       nullptr},
      // Picks that fail change nothing: not the folder, not a field.
      {QStringLiteral(""), QStringLiteral("K.txt"), dir.file("gone/depot.dep"), "", "K.txt", true,
       false, "gone/depot.dep"},
      {QStringLiteral(""), QStringLiteral("K.txt"), dir.file("missing.dep"), "", "K.txt", true,
       false, "missing.dep"},
      // A name the field could not give back (Windows-1252, not UTF-8).
      {QStringLiteral(""), QStringLiteral("K.txt"),
       dir.file("M\xFC"
                "ller.dep"),
       "", "K.txt", true, false, "not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString() + "|" + c.table.toStdString());
    // A successful pick moves the process into the temporary folder, so each round first goes back
    // to the starting one.
    ASSERT_EQ(::chdir(before.c_str()), 0);
    fakes_.messages.shown.clear();
    fakes_.fileDialogs.proposed.clear();
    fakes_.fileDialogs.picks = {c.pick};
    fill(c.name, QStringLiteral("pw"), c.table);
    dialog_.button(CDepSel::kIdChooseFile)->click();
    EXPECT_EQ(text(CDepSel::kIdPortfolioName), c.nameAfter);
    EXPECT_EQ(text(CDepSel::kIdQuoteTable), c.tableAfter);
    // One empty entry means that the file dialog opened once with no name proposed; an empty list
    // means that it never opened.
    EXPECT_EQ(fakes_.fileDialogs.proposed,
              c.asked ? std::vector<std::string>{""} : std::vector<std::string>{});
    // A pick is split in two: the folder becomes the current directory and the field gets the bare
    // name. Picking K01011999.txt in dir thus leaves "K01011999.txt" in the field and the process
    // in dir.
    EXPECT_EQ(CurrentDirectory(), c.moved ? dir.path() : before);
    // With both name fields filled, or both empty, there is no single field to fill, so the user
    // gets a hint instead of the file dialog.
    if (!c.asked) {
      EXPECT_EQ(fakes_.messages.shown, (Shown{{ShownMessage::kInformation, kChooseOneEmptyField}}));
    } else if (c.refusal) {
      ASSERT_EQ(fakes_.messages.shown.size(), 1u);
      EXPECT_EQ(fakes_.messages.shown[0].kind, ShownMessage::kStop);
      EXPECT_NE(fakes_.messages.shown[0].text.find(c.refusal), std::string::npos)
          << fakes_.messages.shown[0].text;
    } else {
      EXPECT_TRUE(fakes_.messages.shown.empty());
    }
  }
  // Later tests in this process would otherwise start in the temporary folder.
  ASSERT_EQ(::chdir(before.c_str()), 0);
}

TEST_F(SelectionDialogTest, FileIntoAFolderWithANonLatinNameEntersItAndOkNamesTheFileThere) {
  test::ScopedTempDir dir;
  const std::string before = CurrentDirectory();
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const std::string folder = dir.file("\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0");  // Папка
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string depot = "\xD0\x94\xD0\xB5\xD0\xBF\xD0\xBE.dep";  // Депо.dep
  test::WriteFile(folder + "/" + depot, "");
  // The desktop's file dialog, as the program runs it.
  QtFileDialogs realDialogs;
  // Everything but the file dialogs stays fake, so messages are still recorded. The members are
  // given by position and must follow the order in which Services declares them.
  Services services{fakes_.shell,   fakes_.messages, realDialogs,
                    fakes_.ctrlKey, fakes_.clock,    fakes_.files,   fakes_.notifier};
  // The empty name matters: the quotes table has its default, which leaves the name as the one
  // empty field for File to fill.
  CDepSel dialog(selection_, services, "");
  dialog.field(CDepSel::kIdPassword)->setText(QStringLiteral("pw"));
  // Arranged before the click, which does not return until the file dialog has closed.
  test::PickInNextFileDialog(folder + "/" + depot);
  dialog.button(CDepSel::kIdChooseFile)->click();
  EXPECT_TRUE(fakes_.messages.shown.empty());
  EXPECT_EQ(dialog.field(CDepSel::kIdPortfolioName)->text(), QString::fromUtf8(depot));
  EXPECT_EQ(CurrentDirectory(), folder);
  // Created only now because its handler asserts that whatever modal dialog it meets is "Repeat
  // password"; a watch alive during the pick would have met the file dialog.
  test::ModalWatch repeat(AnswerRepeatPassword(QStringLiteral("pw")));  // an empty file is new
  dialog.button(CDepSel::kIdOk)->click();
  // The bare name is enough, since the process now stands in the chosen folder and a relative path
  // leads to the file there.
  EXPECT_EQ(selection_.portfolioPath, depot);
  // Neither the pick nor OK has added a file beside the chosen one.
  EXPECT_EQ(test::FilesIn(folder), std::vector<std::string>{depot});
  ASSERT_EQ(::chdir(before.c_str()), 0);
}

TEST_F(SelectionDialogTest, CancelEscapeAndTheCloseBoxHandNothingOver) {
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(how);
    // Each way out hides the dialog, so it is shown again for the next, and Escape needs it active
    // to find a widget with the focus.
    dialog_.show();
    QApplication::setActiveWindow(&dialog_);
    fill(QStringLiteral("d.dep"), QStringLiteral("pw"), QStringLiteral("K.txt"));
    if (how == 0) dialog_.button(CDepSel::kIdCancel)->click();
    if (how == 1) test::PressKey(Qt::Key_Escape);
    if (how == 2) dialog_.close();
    EXPECT_FALSE(dialog_.isVisible());
    EXPECT_EQ(dialog_.result(), QDialog::Rejected);
    // selection_ is not reset between the rounds, so a value handed over by one way would still
    // show in the next.
    EXPECT_EQ(selection_.portfolioPath, "");
    EXPECT_EQ(selection_.password, "");
  }
}

}  // namespace
}  // namespace pw
