// The commands print what the window shows and saves for the same pages:
// the Quotes table's saved files byte for byte, the Headlines list's lines.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <ctime>
#include <filesystem>

#include "cli/cli_fixture.h"
#include "extract/gui/filter_dialog_driver.h"
#include "quotes/gui/quotes_dialog.h"
#include "support/gui/main_window_fixture.h"

namespace pw {
namespace {

using test::Lines;
using test::MainWindowHarness;
using test::ProgramEnd;
using test::StockPage;

// The local day with the time set to noon. tm_year counts from 1900 and tm_mon from 0, so 98 and 5
// become 1998 and 6.
LocalDateTime Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 12, 0, 0};
}

class WindowAgreementTest : public ::testing::Test {
 protected:
  // Puts the pages and the Tickerlist in place before a test calls start(), so the window and the
  // command read the same files.
  WindowAgreementTest() {
    char key[16];
    const LocalDateTime today = Today();
    // The key has the form of the dates in the links: 8 June 1998 gives 98, 06 and 08, so 980608.
    std::snprintf(key, sizeof key, "%02d%02d%02d", today.year % 100, today.month, today.day);
    std::filesystem::create_directories(h_.dir.file("ticker"));
    // Odd cells and bytes: a long quote that shifts its line, a tab, a
    // quote mark, Windows-1252 letters.
    h_.seed("ticker/ABC.html",
            StockPage("ABC", "12 1/2",
                      {{std::string("http://n.example/") + key + "/a.html", "Up"},
                       {"http://n.example/980608/b.html", "Caf\xE9 \"news\""}}));
    // The ticker is Windows-1252 text; its page's name is in UTF-8.
    h_.seed("ticker/\xC3\x89T.html", StockPage("\xC9T", "1234567890123 \t",
                                               {{"http://n.example/980608/c.html", "\xC9t\xE9"}}));
    h_.seed("ticker/Z.html", StockPage("Z", "\"3\""));
    // The list is unsorted, names a ticker without a page and holds ABC twice; window and command
    // have to treat all of that alike.
    h_.seed("t_list.txt", "Z\r\nNOPAGE\r\n\xC9T\r\nDateiListe:\r\nABC\r\nABC\r\n");
    // The window's idea of this year decides which dates show, as the
    // command's does.
    h_.fakes.clock.date = Today();
  }

  // Runs the command on the window's folder. The tests call it while the window is still open.
  ProgramEnd pellwick(const std::vector<std::string>& args) {
    std::vector<std::string> all{test::kPellwick, "--workdir", h_.dir.path()};
    all.insert(all.end(), args.begin(), args.end());
    return test::RunProgram(all, test::PlainEnvironment());
  }

  MainWindowHarness h_;
};

TEST_F(WindowAgreementTest, QuotesPrintsTheFilesTheQuotesTableSaves) {
  CBrantorDlg& w = h_.start();
  // The two saves take these names in order: the plain table first, then the one saved with the
  // import format checked.
  h_.fakes.fileDialogs.picks = {h_.dir.file("plain.txt"), h_.dir.file("csv.txt")};
  // The handler is set before the click that opens the table. It saves twice, with the format box
  // checked in between, and then rejects the dialog to close it.
  test::WhenDialogOpens([](QDialog* d) {
    auto* table = qobject_cast<CKursDlg*>(d);
    ASSERT_NE(table, nullptr);
    table->button(CKursDlg::kIdSave)->click();
    table->importFormatBox()->setChecked(true);
    table->button(CKursDlg::kIdSave)->click();
    table->reject();
  });
  w.button(kIdQuotes)->click();
  const std::string plain = test::ReadFile(h_.dir.file("plain.txt"));
  const std::string csv = test::ReadFile(h_.dir.file("csv.txt"));
  // Guards the comparisons below: the saved file must really hold the long quote, so two empty
  // texts cannot pass as equal.
  ASSERT_NE(plain.find("1234567890123"), std::string::npos);

  const ProgramEnd plainRun = pellwick({"quotes"});
  EXPECT_EQ(plainRun.exitCode, 0) << plainRun.err;
  EXPECT_EQ(plainRun.out, plain);
  const ProgramEnd csvRun = pellwick({"quotes", "--csv"});
  EXPECT_EQ(csvRun.exitCode, 0) << csvRun.err;
  EXPECT_EQ(csvRun.out, csv);
}

TEST_F(WindowAgreementTest, HeadlinesPrintsTheHeadlinesListsLines) {
  CBrantorDlg& w = h_.start();
  struct Case {
    std::vector<std::string> args;
    std::function<void(QDialog*)> answer;
  } cases[] = {
      {{"headlines"}, [](QDialog* d) { test::PressOk(d); }},
      {{"headlines", "--day", "08.06.1998"},
       [](QDialog* d) {
         // The same day as the command's --day 08.06.1998, given to the dialog in parts.
         test::ChooseDay(d, "08", "06", "1998");
         test::PressOk(d);
       }},
  };
  for (const Case& c : cases) {
    // The count of arguments tells the cases apart in a failure: 1 without a day, 3 with one.
    SCOPED_TRACE(c.args.size());
    test::FilterHeadlines(w, c.answer);
    std::string shown;
    for (const std::string& line : Lines(w.headlines().widget())) shown += line + "\n";
    // An empty list would match an empty output. On the chosen day the 980608 links of the ABC and
    // \xC9T pages already make two lines.
    ASSERT_GE(w.headlines().widget()->count(), 2);
    const ProgramEnd run = pellwick(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, shown);
  }
}

}  // namespace
}  // namespace pw
