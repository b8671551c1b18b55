/*
 * Drives the portfolio manager against a real temporary folder, with faked services for messages,
 * answers and file errors. Opening reads the portfolio, or starts a new one, values its rows
 * against the quotes table and lists them with a total row last. New, Delete and typing change
 * what the window holds; the portfolio file changes when OK saves, and leaving by Cancel, Escape
 * or the close box keeps its bytes. While the manager is open a file usaic.tmp exists beside the
 * portfolio, gone again after a save or a cancel but kept when a save fails.
 */
#include "portfolio/gui/manager_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "history/gui/chart_dialog.h"
#include "history/gui/chart_view.h"
#include "history/history_record.h"
#include "platform/gui/text.h"
#include "portfolio/entry_row.h"
#include "portfolio/gui/entry_dialog.h"
#include "portfolio/portfolio_texts.h"
#include "portfolio/row_list.h"
#include "portfolio_gui_support.h"
#include "support/fake_services.h"
#include "support/gui/main_window_fixture.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ShownMessage;
using Op = test::FaultyFileSystem::Op;
using Rows = std::vector<std::string>;
using Shown = std::vector<ShownMessage>;

const std::string kAlq = MakeEntryRow({"ALQ", "01.02.1998", "100", "12,5"}).row;
// Valued at 22: (22 - 12,5) / 12,5 = 76 % and 100 x 22 = 2200.
const std::string kAlqValued = "ALQ       01.02.1998  100     12,500    22,000  +76,00    2200,00";
const std::string kQuotes =
    "Ticker  Time     Quote      Change    Rel.[%]  Volume\r\n"
    "ALQ     4:01PM   22         +3/8      +1.73%   950,500\r\n";

class ManagerDialogTest : public ::testing::Test {
 protected:
  // The portfolio and the quotes table are named here but not written; a test that wants them on
  // disk creates them before open().
  ManagerDialogTest() { selection_ = {dir_.file("depot.dep"), "pw", dir_.file("K.txt")}; }

  // The manager on the selection, opened; false when it did not open.
  bool open() {
    manager_ = std::make_unique<CDepRun>(selection_, dir_.path(), fakes_.services);
    // OnInitDialog is called by hand because its result tells whether the portfolio opened; on
    // false the window is not shown.
    if (!manager_->OnInitDialog()) return false;
    manager_->show();
    QApplication::setActiveWindow(manager_.get());
    return true;
  }
  void savePortfolio(const std::string& personalData, const Rows& rows) {
    test::SavePortfolio(fakes_.files, dir_.path(), selection_.portfolioPath, "pw", personalData,
                        rows);
  }
  // What the file holds, opened as the next run would.
  PortfolioOpening reopen() {
    // Uses a session of its own, so the result shows what is on disk and not what the manager
    // holds. The opening is returned by value and stays usable after discard().
    PortfolioSession session(fakes_.files);
    PortfolioOpening o = session.open(dir_.path(), selection_.portfolioPath, "pw", {});
    session.discard();
    return o;
  }
  Rows listed() const {
    Rows rows;
    for (int i = 0; i < manager_->entries()->count(); ++i)
      rows.push_back(FromQString(manager_->entries()->item(i)->text()));
    return rows;
  }
  // The working file that exists as long as the portfolio is open; the tests use it to tell a
  // finished session from one still going.
  bool plainExists() const { return std::filesystem::exists(dir_.file("usaic.tmp")); }
  void press(int id) { manager_->button(id)->click(); }
  void select(const std::vector<int>& rows) { test::SelectRows(manager_->entries(), rows); }

  // The order matters: members are destroyed from the last up, so the manager goes first, while
  // the services it was given and the folder still exist.
  test::ScopedTempDir dir_;
  test::FakeServices fakes_;
  PortfolioSelection selection_;
  std::unique_ptr<CDepRun> manager_;
};

TEST_F(ManagerDialogTest, ANewPortfolioOpensWithItsNameAndTheTotalRowAndTheFieldsInTableOrder) {
  ASSERT_TRUE(open());
  // A missing quotes table is reported but doesn't keep the manager from opening; its message
  // comes before the notice of the new portfolio.
  EXPECT_EQ(fakes_.messages.shown,
            (Shown{{ShownMessage::kStop, NoQuoteTableText(selection_.quoteTablePath)},
                   {ShownMessage::kInformation, NewPortfolioText(selection_.portfolioPath)}}));
  EXPECT_EQ(manager_->windowTitle(), QStringLiteral("Portfolio Manager"));
  EXPECT_EQ(manager_->personalData()->toPlainText(),
            ToQString("Name:         " + selection_.portfolioPath + "\n"));
  EXPECT_EQ(listed(), Rows{TotalRow(0)});
  EXPECT_EQ(listed(), manager_->rows());
  EXPECT_EQ(manager_->entries()->selectionMode(), QAbstractItemView::MultiSelection);
  EXPECT_TRUE(manager_->font().fixedPitch() || QFontInfo(manager_->font()).fixedPitch());
  EXPECT_TRUE(plainExists());

  manager_->hide();
  EXPECT_EQ(test::TabWalk(*manager_, 7),
            (std::vector<std::string>{"edit1036", "list1038", "button1039", "button1041",
                                      "button1100", "button1", "button2", "edit1036"}));
  // Typing goes on after the text; Return starts a new line and does not
  // press OK.
  QTest::keyClicks(manager_->personalData(), QStringLiteral("Street 1"));
  test::PressKey(Qt::Key_Return);
  QTest::keyClicks(manager_->personalData(), QStringLiteral("Town"));
  EXPECT_TRUE(manager_->isVisible());
  EXPECT_EQ(FromQString(manager_->personalData()->toPlainText()),
            "Name:         " + selection_.portfolioPath + "\nStreet 1\nTown");
}

TEST_F(ManagerDialogTest, OpensValuedAgainstTheQuotesTableWithThePersonalDataAsStored) {
  test::WriteFile(selection_.quoteTablePath, kQuotes);
  savePortfolio("Jo Doe\r\nStreet 1\r\n", {kAlq, TotalRow(1250)});
  ASSERT_TRUE(open());
  EXPECT_TRUE(fakes_.messages.shown.empty());
  EXPECT_EQ(manager_->personalData()->toPlainText(), QStringLiteral("Jo Doe\nStreet 1\n"));
  EXPECT_EQ(listed(), (Rows{kAlqValued, TotalRow(2200)}));
  EXPECT_EQ(manager_->entries()->font().family(), manager_->font().family());
}

TEST_F(ManagerDialogTest, NewAddsTheRowInOrderWithTheTotalAndCancelAddsNothing) {
  savePortfolio("", {kAlq, TotalRow(1250)});
  ASSERT_TRUE(open());
  // Cancel comes first, then OK with the same input. A single new row at the end shows that the
  // cancelled round added nothing.
  for (bool ok : {false, true}) {
    // Set up before the press, because the press is what opens the entry dialog. A failed ASSERT
    // in here leaves the lambda, not the test.
    test::WhenDialogOpens([&](QDialog* d) {
      auto* entry = qobject_cast<CDepAdd*>(d);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->field(CDepAdd::kIdBuyDate)->text(), QStringLiteral("08.06.1998"));
      entry->field(CDepAdd::kIdTicker)->setText(QStringLiteral("abc"));
      entry->field(CDepAdd::kIdPieces)->setText(QStringLiteral("10"));
      entry->field(CDepAdd::kIdQuote)->setText(QStringLiteral("2"));
      entry->button(ok ? CDepAdd::kIdOk : CDepAdd::kIdCancel)->click();
    });
    press(CDepRun::kIdNew);
  }
  const std::string abc = MakeEntryRow({"abc", "08.06.1998", "10", "2"}).row;
  // abc stands before ALQ though lower-case letters follow capitals in byte order, so the order
  // ignores case. The total is 1250 + 10 x 2 = 1270.
  EXPECT_EQ(listed(), (Rows{abc, kAlq, TotalRow(1270)}));
  EXPECT_EQ(listed(), manager_->rows());
  EXPECT_EQ(fakes_.messages.shown.size(), 1u);  // only the missing quotes table
}

TEST_F(ManagerDialogTest, DeleteAsksFirstKeepsTheTotalRowAndTakesAtMostAHundred) {
  Rows rows;
  // Starting at 1000 gives the numbers four digits throughout, so the rows are already in text
  // order: T1000 to T1104, worth 1 each.
  for (int i = 0; i < 105; ++i)
    rows.push_back(MakeEntryRow({"T" + std::to_string(1000 + i), "d", "1", "1"}).row);
  rows.push_back(TotalRow(105));
  savePortfolio("", rows);
  // With a quotes table there is no message on opening to disturb the checks below. Its one ticker
  // matches none of these rows, so they stay unvalued.
  test::WriteFile(selection_.quoteTablePath, kQuotes);
  ASSERT_TRUE(open());
  ASSERT_EQ(listed(), rows);

  press(CDepRun::kIdDelete);
  EXPECT_EQ(fakes_.messages.shown, (Shown{{ShownMessage::kStop, kNoEntrySelected}}));
  fakes_.messages.shown.clear();

  select({0, 105});  // an entry and the total row
  fakes_.messages.answers = {false};
  press(CDepRun::kIdDelete);
  EXPECT_EQ(fakes_.messages.shown,
            (Shown{{ShownMessage::kQuestion, "Do you really want to delete ?"}}));
  EXPECT_EQ(listed(), rows);  // Cancel changes nothing
  fakes_.messages.shown.clear();

  press(CDepRun::kIdDelete);  // the selection is still there; OK this time
  Rows left(rows.begin() + 1, rows.end() - 1);
  left.push_back(TotalRow(104));
  EXPECT_EQ(listed(), left);

  std::vector<int> all;
  for (int i = 0; i < manager_->entries()->count(); ++i) all.push_back(i);
  select(all);  // 104 entries and the total row: five past the limit
  fakes_.messages.shown.clear();
  press(CDepRun::kIdDelete);
  Shown expected{{ShownMessage::kQuestion, "Do you really want to delete ?"}};
  // 105 rows are selected and 100 are taken; the 5 left over, total row included, bring one notice
  // each.
  for (int i = 0; i < 5; ++i) expected.push_back({ShownMessage::kInformation, kDeleteLimitReached});
  EXPECT_EQ(fakes_.messages.shown, expected);
  // rows[0] went before, so the hundred taken now are rows[1] to rows[100].
  EXPECT_EQ(listed(), (Rows{rows[101], rows[102], rows[103], rows[104], TotalRow(4)}));
  EXPECT_EQ(listed(), manager_->rows());
}

TEST_F(ManagerDialogTest, OkSavesAndAFailedSaveKeepsTheManagerOpenAndTheFileAsItWas) {
  savePortfolio("Jo\r\n", {kAlq, TotalRow(1250)});
  const std::string before = test::ReadFile(selection_.portfolioPath);
  ASSERT_TRUE(open());
  // The empty line in the middle is dropped by the save: Jo and Street 1 are read back as
  // adjoining lines.
  manager_->personalData()->setPlainText(QStringLiteral("Jo\n\nStreet 1\n"));
  select({0});
  press(CDepRun::kIdDelete);

  // A folder that takes no new file (read-only), then a disk that fills up.
  for (Op op : {Op::kCreate, Op::kWrite}) {
    SCOPED_TRACE(static_cast<int>(op));
    fakes_.messages.shown.clear();
    fakes_.files.fail(op, selection_.portfolioPath, op == Op::kCreate ? EACCES : ENOSPC);
    press(CDepRun::kIdOk);
    ASSERT_EQ(fakes_.messages.shown.size(), 1u);
    EXPECT_EQ(fakes_.messages.shown[0].kind, ShownMessage::kStop);
    EXPECT_NE(fakes_.messages.shown[0].text.find(selection_.portfolioPath), std::string::npos)
        << fakes_.messages.shown[0].text;
    EXPECT_TRUE(manager_->isVisible());
    EXPECT_EQ(manager_->personalData()->toPlainText(), QStringLiteral("Jo\n\nStreet 1\n"));
    EXPECT_EQ(listed(), Rows{TotalRow(0)});
    EXPECT_EQ(test::ReadFile(selection_.portfolioPath), before);
    // The working file has to survive a failed save, since the manager is still open and OK is
    // pressed again below.
    EXPECT_TRUE(plainExists());
    fakes_.files.fail(op, selection_.portfolioPath, 0);
  }

  press(CDepRun::kIdOk);  // room again
  EXPECT_FALSE(manager_->isVisible());
  EXPECT_EQ(manager_->result(), QDialog::Accepted);
  EXPECT_FALSE(plainExists());
  PortfolioOpening o = reopen();
  ASSERT_TRUE(o.status.ok()) << o.status.message();
  EXPECT_EQ(o.personalData, "Jo\r\nStreet 1\r\n");
  EXPECT_EQ(o.rows, Rows{TotalRow(0)});
}

TEST_F(ManagerDialogTest, PersonalDataOutsideWindows1252IsRefusedAndNothingIsSaved) {
  savePortfolio("Jo\r\n", {kAlq, TotalRow(1250)});
  const std::string before = test::ReadFile(selection_.portfolioPath);
  ASSERT_TRUE(open());
  fakes_.messages.shown.clear();  // no quotes table
  const QString typed =
      QString::fromUtf8("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD M\xC3\xBCller");  // Иван Müller
  manager_->personalData()->setPlainText(typed);
  press(CDepRun::kIdOk);
  EXPECT_TRUE(manager_->isVisible());
  EXPECT_EQ(manager_->personalData()->toPlainText(), typed);
  ASSERT_EQ(fakes_.messages.shown.size(), 1u);
  EXPECT_EQ(fakes_.messages.shown[0].kind, ShownMessage::kStop);
  // The four Cyrillic letters are named in the order typed; ü is not, as Windows-1252 has it.
  EXPECT_NE(fakes_.messages.shown[0].text.find(
                "\"\xD0\x98\" (U+0418), \"\xD0\xB2\" (U+0432), \"\xD0\xB0\" (U+0430), "
                "\"\xD0\xBD\" (U+043D)."),
            std::string::npos)
      << fakes_.messages.shown[0].text;
  EXPECT_EQ(test::ReadFile(selection_.portfolioPath), before);
  EXPECT_TRUE(plainExists());

  // Mended, it is saved in the file's Windows-1252.
  manager_->personalData()->setPlainText(QString::fromUtf8("Ivan M\xC3\xBCller"));
  press(CDepRun::kIdOk);
  EXPECT_FALSE(manager_->isVisible());
  PortfolioOpening o = reopen();
  ASSERT_TRUE(o.status.ok()) << o.status.message();
  // ü is the single byte FC in the file, and the last line gains a line end it did not have in the
  // field.
  EXPECT_EQ(o.personalData, "Ivan M\xFCller\r\n");
}

TEST_F(ManagerDialogTest, CancelEscapeAndTheCloseBoxLeaveTheFileAsItWas) {
  savePortfolio("Jo\r\n", {kAlq, TotalRow(1250)});
  const std::string before = test::ReadFile(selection_.portfolioPath);
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(open());
    manager_->personalData()->setPlainText(QStringLiteral("changed"));
    select({0});
    press(CDepRun::kIdDelete);
    // Puts the focus in the text field, so that Escape has to close the window from there too.
    manager_->personalData()->setFocus();
    if (how == 0) press(CDepRun::kIdCancel);
    if (how == 1) test::PressKey(Qt::Key_Escape);
    if (how == 2) manager_->close();
    EXPECT_FALSE(manager_->isVisible());
    EXPECT_EQ(manager_->result(), QDialog::Rejected);
    EXPECT_FALSE(plainExists());
    EXPECT_EQ(test::ReadFile(selection_.portfolioPath), before);
  }
}

TEST_F(ManagerDialogTest, ValueOverTimeChartsTheTotalFromThePriceHistories) {
  // Bought on the 3rd, a day after its one recorded price, at a buy quote of 50 that the chart has
  // to leave aside for the recorded 48.
  const std::string xyz = MakeEntryRow({"XYZ", "03.06.1998", "10", "50"}).row;
  savePortfolio("", {kAlq, xyz, TotalRow(1750)});
  ASSERT_TRUE(open());
  fakes_.messages.shown.clear();
  press(CDepRun::kIdValueOverTime);
  EXPECT_EQ(fakes_.messages.shown,
            (Shown{{ShownMessage::kInformation,
                    "None of the portfolio's tickers has a price history yet: Get ... adds a "
                    "record whenever a stored page yields a quote."}}));
  fakes_.messages.shown.clear();

  std::filesystem::create_directories(dir_.file("history"));
  const std::string header = std::string(kHistoryHeader) + "\n";
  test::WriteFile(dir_.file("history/ALQ.csv"), header +
                                                    "1998-06-01,4:01PM,20,0,0,1,classic\n"
                                                    "1998-06-04,4:01PM,22,0,0,1,classic\n");
  test::WriteFile(dir_.file("history/XYZ.csv"), header + "1998-06-02,4:01PM,48,0,0,1,classic\n");
  // The chart's days are those with a record for some ticker, so the 3rd has no point. On the 2nd
  // XYZ has a price but isn't owned yet: 100 x 20 = 2000. On the 4th the total is 100 x 22 + 10 x
  // 48 = 2680.
  std::vector<std::pair<std::string, std::string>> totals;
  QString title;
  // Rejects whatever dialog opens, so that it doesn't stay up; if it were no chart, totals would
  // stay empty and fail the comparison.
  test::WhenDialogOpens([&](QDialog* d) {
    title = d->windowTitle();
    if (auto* chart = qobject_cast<ChartDialog*>(d))
      for (const ChartSample& sample : chart->view()->data().samples)
        totals.emplace_back(IsoDateText(sample.date), sample.valueText);
    d->reject();
  });
  press(CDepRun::kIdValueOverTime);
  EXPECT_TRUE(fakes_.messages.shown.empty());
  EXPECT_EQ(title, QStringLiteral("Value over time"));
  // 100 ALQ throughout; 10 XYZ from the 3rd, at its last quote, 48.
  EXPECT_EQ(totals,
            (std::vector<std::pair<std::string, std::string>>{
                {"1998-06-01", "2000.00"}, {"1998-06-02", "2000.00"}, {"1998-06-04", "2680.00"}}));
  EXPECT_TRUE(manager_->isVisible());
}

}  // namespace
}  // namespace pw
