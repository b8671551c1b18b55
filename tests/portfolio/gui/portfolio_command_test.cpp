/*
 * Drives the main window's Portfolio button from press to result, with callbacks answering the
 * dialogs in place of a user. A click runs its dialogs before it returns, so a ModalWatch set up
 * beforehand fills them in from the event loop, and the code after the click sees the finished
 * command. The tests then look at the messages the fakes recorded, the files in the harness's
 * folder and the rows copied out of the manager. Messages pile up within a test, so one that
 * judges a later run alone clears the list first.
 */
#include "portfolio/gui/portfolio_command.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "platform/gui/text.h"
#include "portfolio/entry_row.h"
#include "portfolio/gui/entry_dialog.h"
#include "portfolio/gui/manager_dialog.h"
#include "portfolio/gui/repeat_password_dialog.h"
#include "portfolio/gui/selection_dialog.h"
#include "portfolio/portfolio_texts.h"
#include "portfolio/row_list.h"
#include "portfolio_gui_support.h"
#include "support/gui/main_window_fixture.h"
#include "support/real_files.h"

namespace pw {
namespace {

using test::ShownMessage;
using Op = test::FaultyFileSystem::Op;
using Rows = std::vector<std::string>;

const std::string kQuoteHeader = "Ticker  Time     Quote      Change    Rel.[%]  Volume\r\n";
const std::string kAlqQuote = "ALQ     4:01PM   22         +3/8      +1.73%   950,500\r\n";
const std::string kToday = "K08061998.txt";  // the fake clock's day

class PortfolioCommandTest : public ::testing::Test {
 protected:
  // The setting goes in before start(), and the first test expects the Portfolio button to be
  // visible and enabled as a result.
  PortfolioCommandTest() {
    h_.settings.allCommands = true;
    h_.start();
  }

  // Presses Portfolio; the selection dialog gets name (when not null),
  // password and OK, and "Repeat password" for a new portfolio the same
  // password; the manager, when it opens, is handed to inManager, which
  // must close it. Returns whether the manager opened.
  bool runPortfolio(const char* name, const QString& password,
                    const std::function<void(CDepRun&)>& inManager) {
    // Latin-1 turns each byte into one character, so a UTF-8 name beyond ASCII would come out
    // garbled; tests with such names call runPortfolioAs.
    return runPortfolioAs(name ? std::optional<QString>(QString::fromLatin1(name)) : std::nullopt,
                          password, inManager);
  }
  bool runPortfolioAs(const std::optional<QString>& name, const QString& password,
                      const std::function<void(CDepRun&)>& inManager) {
    bool opened = false;
    // One watch serves the selection, the nested password question and the manager. It refers to
    // locals of this call, which works because the click below returns only when the dialogs are
    // done.
    test::ModalWatch watch([&](QDialog* d) {
      if (auto* select = qobject_cast<CDepSel*>(d)) {
        if (name) select->field(CDepSel::kIdPortfolioName)->setText(*name);
        select->field(CDepSel::kIdPassword)->setText(password);
        select->button(CDepSel::kIdOk)->click();
        // For a new portfolio the OK above returns after this same watch has answered "Repeat
        // password", so a dialog still visible was refused. Rejecting it lets the click below
        // return, and the test fails instead of hanging.
        if (select->isVisible()) {
          ADD_FAILURE() << "the selection was refused";
          select->reject();
        }
      } else if (auto* manager = qobject_cast<CDepRun*>(d)) {
        opened = true;
        inManager(*manager);
        if (manager->isVisible()) {
          ADD_FAILURE() << "the manager stayed open";
          manager->reject();
        }
      } else if (auto* again = qobject_cast<RepeatPasswordDialog*>(d)) {
        again->field()->setText(password);
        again->button(RepeatPasswordDialog::kIdOk)->click();
      } else if (!qobject_cast<CDepAdd*>(d)) {
        // The entry dialog passes without a failure because addAlqEntry answers it with a watch of
        // its own, while this one sees it too.
        ADD_FAILURE() << "an unexpected dialog opened";
        d->reject();
      }
    });
    h_.window().button(kIdPortfolio)->click();
    return opened;
  }
  static Rows listed(const CDepRun& m) {
    Rows rows;
    for (int i = 0; i < m.entries()->count(); ++i)
      rows.push_back(FromQString(m.entries()->item(i)->text()));
    return rows;
  }
  // New in the manager, then 100 ALQ at 12,5 and OK in the entry dialog.
  static void addAlqEntry(CDepRun& m) {
    // The watch must exist before New is pressed, since that click returns only after the entry
    // dialog has closed. The manager is not handed to it: the timer fires from the event loop,
    // which runs here while the entry dialog is the active modal one.
    test::ModalWatch entry([](QDialog* d) {
      auto* add = qobject_cast<CDepAdd*>(d);
      ASSERT_NE(add, nullptr);
      add->field(CDepAdd::kIdTicker)->setText(QStringLiteral("ALQ"));
      add->field(CDepAdd::kIdPieces)->setText(QStringLiteral("100"));
      add->field(CDepAdd::kIdQuote)->setText(QStringLiteral("12,5"));
      add->button(CDepAdd::kIdOk)->click();
    });
    m.button(CDepRun::kIdNew)->click();
  }
  // The tests expect usaic.tmp to exist while the manager is open and to be gone once the command
  // has ended, however it ended.
  bool plainExists() const { return std::filesystem::exists(h_.dir.file("usaic.tmp")); }

  test::MainWindowHarness h_;
};

TEST_F(PortfolioCommandTest, ANewPortfolioIsSavedThenOpensValuedAndCancelLeavesIt) {
  QPushButton* portfolio = h_.window().button(kIdPortfolio);
  EXPECT_TRUE(!portfolio->isHidden() && portfolio->isEnabled());

  const bool opened = runPortfolio("depot.dep", QStringLiteral("geheim"), [&](CDepRun& m) {
    EXPECT_EQ(listed(m), Rows{TotalRow(0)});
    addAlqEntry(m);
    m.button(CDepRun::kIdOk)->click();
  });
  ASSERT_TRUE(opened);
  // No table is seeded yet, so the stop message about today's quotes comes first and the notice of
  // the new portfolio second; the comparison fixes that order too.
  EXPECT_EQ(
      h_.fakes.messages.shown,
      (std::vector<ShownMessage>{{ShownMessage::kStop, NoQuoteTableText(kToday)},
                                 {ShownMessage::kInformation, NewPortfolioText("depot.dep")}}));
  const std::string saved = test::ReadFile(h_.dir.file("depot.dep"));
  EXPECT_FALSE(saved.empty());
  EXPECT_EQ(saved.find("ALQ"), std::string::npos);  // encrypted
  EXPECT_FALSE(plainExists());

  // With a quotes table saved today; the name is offered again.
  h_.seed(kToday, kQuoteHeader + kAlqQuote);
  h_.fakes.messages.shown.clear();
  Rows shown;
  // A null name leaves the field as offered, so the ALQ row appears only if the dialog remembered
  // depot.dep.
  EXPECT_TRUE(runPortfolio(nullptr, QStringLiteral("geheim"), [&](CDepRun& m) {
    shown = listed(m);
    EXPECT_TRUE(plainExists());
    m.personalData()->setPlainText(QStringLiteral("changed"));
    m.button(CDepRun::kIdCancel)->click();
  }));
  // 100 pieces at the seeded 22 are worth 2200, and (22 - 12,5) / 12,5 gives +76,00. The date is
  // the fake clock's day.
  EXPECT_EQ(shown, (Rows{"ALQ       08.06.1998  100     12,500    22,000  +76,00    2200,00",
                         TotalRow(2200)}));
  EXPECT_TRUE(h_.fakes.messages.shown.empty());
  EXPECT_EQ(test::ReadFile(h_.dir.file("depot.dep")), saved);
  EXPECT_FALSE(plainExists());
}

TEST_F(PortfolioCommandTest, ANewPortfoliosPasswordTypedOtherwiseTheSecondTimeOpensNothing) {
  int selections = 0;
  bool managerOpened = false;
  // runPortfolio cannot serve here: it repeats the same password and counts a selection dialog
  // still open after OK as a failure.
  test::ModalWatch watch([&](QDialog* d) {
    if (auto* select = qobject_cast<CDepSel*>(d)) {
      ++selections;
      select->field(CDepSel::kIdPortfolioName)->setText(QStringLiteral("depot.dep"));
      select->field(CDepSel::kIdPassword)->setText(QStringLiteral("geheim"));
      select->button(CDepSel::kIdOk)->click();
      // Back in Select Portfolio, which the user now leaves.
      EXPECT_TRUE(select->isVisible());
      EXPECT_EQ(select->field(CDepSel::kIdPassword)->text(), QString());
      select->button(CDepSel::kIdCancel)->click();
    } else if (auto* again = qobject_cast<RepeatPasswordDialog*>(d)) {
      again->field()->setText(QStringLiteral("gehiem"));
      again->button(RepeatPasswordDialog::kIdOk)->click();
    } else {
      managerOpened = true;
      d->reject();
    }
  });
  h_.window().button(kIdPortfolio)->click();
  // The mismatch returns to the same dialog object; a newly opened one would be counted again.
  EXPECT_EQ(selections, 1);
  EXPECT_FALSE(managerOpened);
  EXPECT_EQ(h_.fakes.messages.shown,
            (std::vector<ShownMessage>{{ShownMessage::kStop, kPasswordsDiffer}}));
  EXPECT_FALSE(std::filesystem::exists(h_.dir.file("depot.dep")));
  EXPECT_FALSE(plainExists());
}

TEST_F(PortfolioCommandTest, NamesOutsideWindows1252AreFilesOfTheirOwn) {
  const std::string depot = "\xD0\x94\xD0\xB5\xD0\xBF\xD0\xBE.dep";  // Депо.dep
  const std::string mama = "\xD0\x9C\xD0\xB0\xD0\xBC\xD0\xB0.dep";   // Мама.dep
  ASSERT_TRUE(runPortfolioAs(QString::fromUtf8(depot), QStringLiteral("pw"), [&](CDepRun& m) {
    // The name cannot be Windows-1252 personal data, so none is offered.
    EXPECT_EQ(m.personalData()->toPlainText(), QStringLiteral("Name:         \n"));
    addAlqEntry(m);
    m.button(CDepRun::kIdOk)->click();
  }));
  // Another name is another, new portfolio, and the first keeps its row.
  ASSERT_TRUE(runPortfolioAs(QString::fromUtf8(mama), QStringLiteral("pw"), [&](CDepRun& m) {
    EXPECT_EQ(listed(m), Rows{TotalRow(0)});
    m.button(CDepRun::kIdCancel)->click();
  }));
  EXPECT_EQ(h_.fakes.messages.shown,
            (std::vector<ShownMessage>{{ShownMessage::kStop, NoQuoteTableText(kToday)},
                                       {ShownMessage::kInformation, NewPortfolioText(depot)},
                                       {ShownMessage::kStop, NoQuoteTableText(kToday)},
                                       {ShownMessage::kInformation, NewPortfolioText(mama)}}));
  for (const std::string& name : {depot, mama}) EXPECT_TRUE(test::FileExists(h_.dir.file(name)));
  // Cancel on a new portfolio leaves its file in place but empty.
  EXPECT_TRUE(test::ReadFile(h_.dir.file(mama)).empty());
  h_.fakes.messages.shown.clear();
  ASSERT_TRUE(runPortfolioAs(QString::fromUtf8(depot), QStringLiteral("pw"), [&](CDepRun& m) {
    EXPECT_EQ(listed(m).size(), 2u);
    m.button(CDepRun::kIdCancel)->click();
  }));

  // A Latin name is kept in the personal data as the file's Windows-1252.
  ASSERT_TRUE(
      runPortfolioAs(QString::fromUtf8("M\xC3\xBCller.dep"), QStringLiteral("pw"), [&](CDepRun& m) {
        EXPECT_EQ(m.personalData()->toPlainText(),
                  QString::fromUtf8("Name:         M\xC3\xBCller.dep\n"));
        m.button(CDepRun::kIdOk)->click();
      }));
  EXPECT_TRUE(test::FileExists(h_.dir.file("M\xC3\xBCller.dep")));
}

TEST_F(PortfolioCommandTest, BadPortfolioFilesGiveAClearMessageAndStayAsTheyWere) {
  const std::string path = h_.dir.file("depot.dep");
  test::SavePortfolio(h_.fakes.files, h_.dir.path(), path, "pw", "Jo\r\n",
                      {MakeEntryRow({"ALQ", "d", "1", "1"}).row, TotalRow(1)});
  const std::string good = test::ReadFile(path);
  std::mt19937 rng(11);
  std::string noise(3000, '\0'), huge(50u << 20, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  // The buffer has 50 x 1,048,576 = 52,428,800 bytes. Every 61st gets a random value and the rest
  // stay zero, which keeps filling it quick.
  for (std::size_t i = 0; i < huge.size(); i += 61) huge[i] = static_cast<char>(rng());
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;  // shown after the quotes table's
    // True for the shortened file alone: the manager still opens after its message, while the
    // other cases end before it.
    bool opens;
  } cases[] = {
      {"random bytes", noise, CannotDecryptText(path), false},
      {"50 MB", huge, CannotDecryptText(path), false},
      {"cut short", good.substr(0, good.size() - 9), CutShortText(path), true},
      {"a wrong password", good, CannotDecryptText(path), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile(path, c.bytes);
    h_.fakes.messages.shown.clear();
    // The label's first letter picks the password, so a new case whose label begins with 'a' would
    // also be tried with the wrong one.
    const QString password = c.what[0] == 'a' ? QStringLiteral("wrong") : QStringLiteral("pw");
    bool opened = runPortfolio(path.c_str(), password,
                               [](CDepRun& m) { m.button(CDepRun::kIdCancel)->click(); });
    EXPECT_EQ(opened, c.opens);
    // No table is seeded, so the quotes message is at index 0 and the case's own at index 1, which
    // this assertion guards.
    ASSERT_EQ(h_.fakes.messages.shown.size(), 2u);
    EXPECT_EQ(h_.fakes.messages.shown[1].text, c.message);
    EXPECT_EQ(test::ReadFile(path), c.bytes);
    EXPECT_FALSE(plainExists());
  }
}

TEST_F(PortfolioCommandTest, AnOddQuotesTableStillValuesWhatItCanRead) {
  // Lines of 5,000 characters, NUL bytes and 1,000 rows: the first 99
  // data rows count.
  std::string table = kQuoteHeader + kAlqQuote;
  // ALQ is data row 1 and T0 to T97 fill rows 2 to 99, so T98 onward and LATE, row 1002, lie past
  // the limit. Odd i pads with x, even i with NUL bytes.
  for (int i = 0; i < 1000; ++i) {
    std::string line = "T" + std::to_string(i) + std::string(5000, i % 2 ? 'x' : '\0');
    // Even after the longest prefix, T999, index 40 falls into the padding, so the lines of x hold
    // one NUL as well.
    line[40] = '\0';
    table += line + "\r\n";
  }
  table += "LATE    4:01PM   99         +1        +1.00%   1\r\n";
  h_.seed(kToday, table);
  const std::string path = h_.dir.file("depot.dep");
  test::SavePortfolio(h_.fakes.files, h_.dir.path(), path, "pw", "",
                      {MakeEntryRow({"ALQ", "d", "1", "1"}).row,
                       MakeEntryRow({"LATE", "d", "1", "1"}).row, TotalRow(2)});
  Rows shown;
  EXPECT_TRUE(runPortfolio("depot.dep", QStringLiteral("pw"), [&](CDepRun& m) {
    shown = listed(m);
    m.button(CDepRun::kIdCancel)->click();
  }));
  ASSERT_EQ(shown.size(), 3u);
  // One piece bought at 1 and quoted at 22 is worth 22, a gain of 21 or 2100 percent.
  EXPECT_EQ(shown[0], "ALQ       d           1       1,000     22,000  +2100,00    22,00");
  EXPECT_EQ(shown[1], MakeEntryRow({"LATE", "d", "1", "1"}).row);  // past the 99th row
  EXPECT_TRUE(h_.fakes.messages.shown.empty());
}

TEST_F(PortfolioCommandTest, ASecondCopyOrAFolderThatTakesNoFileOpensNothing) {
  // Another copy of the program holds usaic.tmp in the same WorkDir.
  std::unique_ptr<HeldFile> held = test::HeldByAnotherCopy(h_.dir.file("usaic.tmp"));
  ASSERT_TRUE(held);
  EXPECT_FALSE(runPortfolio("depot.dep", QStringLiteral("pw"), [](CDepRun&) {}));
  ASSERT_EQ(h_.fakes.messages.shown.size(), 2u);
  EXPECT_NE(h_.fakes.messages.shown[1].text.find("Another copy of Pellwick"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(h_.dir.file("depot.dep")));
  // Frees usaic.tmp; otherwise the second half would meet the same refusal and never reach the
  // creation that is set to fail.
  held.reset();

  // A read-only folder: the new portfolio cannot be made there.
  const std::string path = h_.dir.file("depot.dep");
  // The fake fails the creation of this one path with the error of a read-only file system; the
  // folder itself stays writable.
  h_.fakes.files.fail(Op::kCreate, path, EROFS);
  h_.fakes.messages.shown.clear();
  EXPECT_FALSE(runPortfolio(path.c_str(), QStringLiteral("pw"), [](CDepRun&) {}));
  ASSERT_EQ(h_.fakes.messages.shown.size(), 2u);
  EXPECT_NE(h_.fakes.messages.shown[1].text.find(path), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(plainExists());
}

}  // namespace
}  // namespace pw
