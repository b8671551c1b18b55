/*
 * Drives the quotes table from the main window: tickers go into its list, stored pages into the
 * ticker folder, and a press on "Quotes" turns them into fixed-width lines that can be saved,
 * exported as csv or printed. The click returns only after the table has closed, so WithTable
 * registers its body first and the body runs while the table is open. The harness stands in for
 * file dialogs, messages, printing and the clock, and the tests read what it recorded. With a
 * sources.toml present, stored answers are read by its rules instead.
 */
#include "quotes/gui/quotes_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/list_lines.h"
#include "platform/gui/text.h"
#include "platform/line_reader.h"
#include "support/gui/main_window_fixture.h"
#include "support/pdf_text.h"
#include "support/real_files.h"

namespace pw {
namespace {

using test::Lines;
using test::MainWindowHarness;
using test::ReadFile;
using test::ShellCall;
using test::ShownMessage;
using namespace std::string_literals;

const std::string kHeader = "Ticker  Time     Quote      Change    Rel.[%]  Volume";
// A data line is filled up with blanks to 59 characters, its last column included, with columns
// starting at 0, 8, 17, 28, 38 and 47. The heading is not filled up and ends with its last letter.
const std::string kAbcLine = "ABC     4:01PM   12 1/2     +1/4      +2.04%   1,234,500   ";
const std::string kXyzLine = "XYZ     10:15AM  3 1/8      -1/16     -1.96%   20,000      ";

// A stored quote page as the quote service lays it out: the heading row
// ends in "More Info", the six cells follow on two lines, and the line
// with the chart link ends the row.
std::string QuotePage(const std::vector<std::string>& cells) {
  std::string page =
      "<html><body><table>\n"
      "<tr><th>Symbol</th><th>Last Trade</th><th>Volume</th><th>More Info</th></tr>\n<tr>";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i == 3) page += "\n";
    page += "<td>" + cells[i] + "</td>";
  }
  page += "\n<td><a href=\"/q?s=x&d=c\">Chart</a></td></tr>\n</table></body></html>\n";
  return page;
}

const std::string kAbcPage = QuotePage(
    {"<a href=\"/q?s=ABC\">ABC</a>", "4:01PM", "<b>12 1/2</b>", "+1/4", "+2.04%", "1,234,500"});
const std::string kXyzPage = QuotePage(
    {"<a href=\"/q?s=XYZ\">XYZ</a>", "10:15AM", "<b>3 1/8</b>", "-1/16", "-1.96%", "20,000"});

std::string PlainFile(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Everything under folder, as relative paths.
std::set<std::string> Tree(const std::string& folder) {
  // Only names are compared, so a file that appears or vanishes is noticed but one whose content
  // changed is not.
  std::set<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    names.insert(std::filesystem::relative(e.path(), folder).string());
  return names;
}

class QuotesTableTest : public ::testing::Test {
 protected:
  // Puts the ticker straight into the main window's list, so odd names such as "DateiListe:" get
  // in as they are.
  void AddTicker(const std::string& ticker) { AppendLine(w_.tickers().widget(), ticker); }
  void Page(const std::string& ticker, const std::string& page) {
    h_.seed("ticker/" + ticker + ".html", page);
  }
  std::string Path(const std::string& name) const { return h_.dir.file(name); }

  // Presses "Quotes" and runs body on the open table; a table that body
  // leaves open is closed with Esc afterwards.
  void WithTable(const std::function<void(CKursDlg&)>& body) {
    // Without this flag a click that opens nothing would skip body, and the test would pass
    // without having checked anything.
    bool opened = false;
    test::WhenDialogOpens([&](QDialog* d) {
      opened = true;
      if (auto* table = qobject_cast<CKursDlg*>(d))
        body(*table);
      else
        ADD_FAILURE() << "another dialog opened";
      // A table left open would keep the click from returning. One that body closed itself is no
      // longer visible and must keep its result, so it is not rejected on top.
      if (d->isVisible()) d->reject();
    });
    w_.button(kIdQuotes)->click();
    EXPECT_TRUE(opened);
  }

  static void Press(CKursDlg& table, int id) { table.button(id)->click(); }

  MainWindowHarness h_;
  // Starts the application while the fixture is built, so h_ must be declared first. Pages stored
  // later by a test body still count, because they are read when "Quotes" is pressed.
  CBrantorDlg& w_ = h_.start();
};

TEST_F(QuotesTableTest, ShowsHeaderAndOneAlignedLinePerTickerInListOrder) {
  Page("ABC", kAbcPage);
  Page("XYZ", kXyzPage);
  Page("DateiListe:", kAbcPage);
  // NOPAGE has no stored page, and "DateiListe:" gives no line although it has one; both are
  // passed over without a message. A ticker listed twice gets two lines.
  for (const char* t : {"XYZ", "ABC", "NOPAGE", "DateiListe:", "ABC"}) AddTicker(t);
  WithTable([&](CKursDlg& table) {
    EXPECT_EQ(Lines(table.table()),
              (std::vector<std::string>{kHeader, kXyzLine, kAbcLine, kAbcLine}));
    EXPECT_EQ(table.table()->item(1)->text(), ToQString(kXyzLine));
    EXPECT_TRUE(table.isVisible());
  });
  EXPECT_TRUE(h_.fakes.messages.shown.empty());
}

TEST_F(QuotesTableTest, WorksOnItsOwnBatchSoARunningDownloadKeepsItsOwn) {
  Page("ABC", kAbcPage);
  AddTicker("ABC");
  // These slots stand for a download in progress. The table must neither take its tickers from
  // them nor overwrite them.
  h_.state().tickerBatch[0] = "BUSY";
  h_.state().tickerBatch[1] = "JOB";
  WithTable([&](CKursDlg& table) {
    EXPECT_EQ(Lines(table.table()), (std::vector<std::string>{kHeader, kAbcLine}));
  });
  EXPECT_EQ(h_.state().tickerBatch[0], "BUSY");
  EXPECT_EQ(h_.state().tickerBatch[1], "JOB");
}

TEST_F(QuotesTableTest, EmptyTickerListGivesTheHeaderAloneInBothForms) {
  // The picks are handed out in order, one for each press of Save.
  h_.fakes.fileDialogs.picks = {Path("plain.txt"), Path("csv.txt")};
  WithTable([&](CKursDlg& table) {
    EXPECT_EQ(Lines(table.table()), std::vector<std::string>{kHeader});
    Press(table, CKursDlg::kIdSave);
    table.importFormatBox()->setChecked(true);
    Press(table, CKursDlg::kIdSave);
  });
  EXPECT_EQ(ReadFile(Path("plain.txt")), kHeader + "\r\n");
  EXPECT_EQ(ReadFile(Path("csv.txt")),
            "\"Ticker\",\"Time\",\"Quote\",\"Change\",\"Rel.[%]\",\"Volume\"\r\n");
}

TEST_F(QuotesTableTest, OnlyTheFirstHundredTickersReachTheTable) {
  for (int i = 0; i <= 100; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "T%03d", i);
    Page(name, QuotePage({name, "9:30AM", "1", "+0", "+0.00%", "100"}));
    AddTicker(name);
  }
  WithTable([&](CKursDlg& table) {
    const std::vector<std::string> lines = Lines(table.table());
    // The heading and 100 tickers make 101 lines, so index 100 holds T099, and T100, the 101st
    // ticker, is left out.
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[1].substr(0, 5), "T000 ");
    EXPECT_EQ(lines[100].substr(0, 5), "T099 ");
  });
}

TEST_F(QuotesTableTest, UnreadablePageIsNamedAndTheLinesBeforeItStay) {
  Page("ABC", kAbcPage);
  Page("XYZ", kXyzPage);
  // A folder under the page's name exists but cannot be read as a file, unlike a missing page,
  // which is passed over in silence. It fails for root too, whom missing permissions would not
  // stop.
  ASSERT_EQ(::mkdir(Path("ticker/DIR.html").c_str(), 0777), 0);
  for (const char* t : {"ABC", "DIR", "XYZ"}) AddTicker(t);
  WithTable([&](CKursDlg& table) {
    // XYZ has a good page but stands after the unreadable one, so it gets no line: reading ends at
    // the fault.
    EXPECT_EQ(Lines(table.table()), (std::vector<std::string>{kHeader, kAbcLine}));
  });
  ASSERT_EQ(h_.fakes.messages.shown.size(), 1u);
  EXPECT_EQ(h_.fakes.messages.shown[0].kind, ShownMessage::kStop);
  EXPECT_NE(h_.fakes.messages.shown[0].text.find("DIR.html"), std::string::npos)
      << h_.fakes.messages.shown[0].text;
}

TEST_F(QuotesTableTest, SavePlainWritesTheLinesWithCrLfAndReadsBackTheSame) {
  Page("ABC", kAbcPage);
  Page("XYZ", kXyzPage);
  AddTicker("ABC");
  AddTicker("XYZ");
  h_.fakes.fileDialogs.picks = {Path("K08061998.txt")};
  std::vector<std::string> shown;
  WithTable([&](CKursDlg& table) {
    shown = table.tableLines();
    Press(table, CKursDlg::kIdSave);
    EXPECT_TRUE(table.isVisible());
  });
  // The name proposed is made from the clock, day first: 08061998 is 8 June 1998.
  EXPECT_EQ(h_.fakes.fileDialogs.proposed, std::vector<std::string>{"K08061998.txt"});
  EXPECT_EQ(ReadFile(Path("K08061998.txt")), PlainFile({kHeader, kAbcLine, kXyzLine}));

  // The reader takes the line ends off again, so the lines must equal the shown ones down to their
  // closing blanks.
  LineReader reader;
  ASSERT_TRUE(reader.open(test::RealFiles(), Path("K08061998.txt")).ok());
  std::vector<std::string> readBack;
  for (std::string line; reader.next(line);) readBack.push_back(line);
  EXPECT_EQ(readBack, shown);
  EXPECT_TRUE(h_.fakes.messages.shown.empty());
}

TEST_F(QuotesTableTest, SaveFormFollowsTheBoxAtTheMomentSaveIsPressed) {
  Page("ABC", kAbcPage);
  AddTicker("ABC");
  // The names chosen say nothing about the form.
  h_.fakes.fileDialogs.picks = {Path("first.txt"), Path("second.txt")};
  WithTable([&](CKursDlg& table) {
    // The box and the clock both change while one table stays open, so each must be read at the
    // press of Save. A checked box also changes the first letter of the proposed name from K to I.
    table.importFormatBox()->setChecked(true);
    Press(table, CKursDlg::kIdSave);
    table.importFormatBox()->setChecked(false);
    h_.fakes.clock.date = {2001, 3, 5, 9, 0, 0};
    Press(table, CKursDlg::kIdSave);
  });
  EXPECT_EQ(h_.fakes.fileDialogs.proposed,
            (std::vector<std::string>{"I08061998.txt", "K05032001.txt"}));
  // In this form the cells lose their filling blanks and stand in quotes, which keeps the commas
  // of 1,234,500 inside one field.
  EXPECT_EQ(ReadFile(Path("first.txt")),
            "\"Ticker\",\"Time\",\"Quote\",\"Change\",\"Rel.[%]\",\"Volume\"\r\n"
            "\"ABC\",\"4:01PM\",\"12 1/2\",\"+1/4\",\"+2.04%\",\"1,234,500\"\r\n");
  EXPECT_EQ(ReadFile(Path("second.txt")), PlainFile({kHeader, kAbcLine}));
}

TEST_F(QuotesTableTest, CancelledSaveWritesNothing) {
  Page("ABC", kAbcPage);
  AddTicker("ABC");
  const std::set<std::string> before = Tree(h_.dir.path());
  WithTable([&](CKursDlg& table) {
    Press(table, CKursDlg::kIdSave);  // no pick queued: cancel
    EXPECT_TRUE(table.isVisible());
  });
  // The file dialog did appear once, so nothing was written because of the cancel and not because
  // the press had no effect.
  EXPECT_EQ(h_.fakes.fileDialogs.proposed.size(), 1u);
  EXPECT_EQ(Tree(h_.dir.path()), before);
  EXPECT_TRUE(h_.fakes.messages.shown.empty());
}

TEST_F(QuotesTableTest, SaveThatCannotBeWrittenSaysSoAndLeavesNothingBehind) {
  struct Case {
    const char* name;
    std::string path;
  };
  // The first path fails because a folder on the way is missing, the second because a plain file
  // stands where a folder is needed.
  const Case cases[] = {
      {"folder that does not exist", Path("missing/K08061998.txt")},
      {"file where a folder should be", Path("t_list.txt/K08061998.txt")},
  };
  Page("ABC", kAbcPage);
  AddTicker("ABC");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h_.fakes.messages.shown.clear();
    // The good.txt of the round before must go before the snapshot is taken. In the first round
    // there is none, and the failure to remove it does not matter.
    std::remove(Path("good.txt").c_str());
    const std::set<std::string> before = Tree(h_.dir.path());
    h_.fakes.fileDialogs.picks = {c.path, Path("good.txt")};
    WithTable([&](CKursDlg& table) {
      Press(table, CKursDlg::kIdSave);
      EXPECT_TRUE(table.isVisible());
      // A fatal assertion inside body leaves only the lambda, so WithTable still closes the table
      // and the click can return.
      ASSERT_EQ(h_.fakes.messages.shown.size(), 1u);
      EXPECT_EQ(h_.fakes.messages.shown[0].kind, ShownMessage::kStop);
      EXPECT_NE(h_.fakes.messages.shown[0].text.find(c.path), std::string::npos)
          << h_.fakes.messages.shown[0].text;
      EXPECT_EQ(Tree(h_.dir.path()), before);
      // Still usable: the next Save goes through.
      Press(table, CKursDlg::kIdSave);
    });
    EXPECT_EQ(ReadFile(Path("good.txt")), PlainFile({kHeader, kAbcLine}));
    // Still the one message from the failed save: the save that went through adds none.
    EXPECT_EQ(h_.fakes.messages.shown.size(), 1u);
  }
}

TEST_F(QuotesTableTest, SaveMovesTheProcessIntoTheChosenFolderOnceTheTableIsSaved) {
  Page("ABC", kAbcPage);
  AddTicker("ABC");
  const std::string folder = Path("\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0");  // Папка
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  // The first pick fails for want of its folder; the second is an existing folder with a name
  // beyond ASCII.
  h_.fakes.fileDialogs.picks = {Path("missing/K08061998.txt"), folder + "/K08061998.txt"};
  auto current = [] {
    char buffer[4096];
    return std::string(::getcwd(buffer, sizeof buffer));
  };
  WithTable([&](CKursDlg& table) {
    Press(table, CKursDlg::kIdSave);  // a folder that is not there: nothing moves
    EXPECT_EQ(current(), h_.dir.path());
    Press(table, CKursDlg::kIdSave);
    EXPECT_EQ(current(), folder);
    // The current directory belongs to the whole process, so it is put back to where the test
    // began.
    ASSERT_EQ(::chdir(h_.dir.path().c_str()), 0);
  });
  EXPECT_EQ(ReadFile(folder + "/K08061998.txt"), PlainFile({kHeader, kAbcLine}));
  EXPECT_EQ(h_.fakes.messages.shown.size(), 1u);  // the failed save
}

TEST_F(QuotesTableTest, RawBytesOfTheCellsReachTheFilesUnchanged) {
  // The s suffix keeps the zero byte; as a plain C string the ticker would end after N.
  const std::string ticker = "N\0L"s;
  // Windows-1252 assigns characters to 0x80 and 0x9F but none to 0x81, so a conversion that drops
  // or replaces unassigned bytes would show up here.
  const std::string time = "\x80\x81\x9F"s;
  const std::string quote = "\xFF\xE9"s;
  Page("RAW", QuotePage({ticker, time, quote, "+1", "+2%", "9"}));
  AddTicker("RAW");
  // Each cell and its blanks fill one column: 3 + 5 = 8, 3 + 6 = 9, 2 + 9 = 11, 2 + 8 = 10, 3 + 6
  // = 9 and 1 + 11 = 12, together 59. The zero byte counts as a character of its own.
  const std::string line = ticker + std::string(5, ' ') + time + std::string(6, ' ') + quote +
                           std::string(9, ' ') + "+1" + std::string(8, ' ') + "+2%" +
                           std::string(6, ' ') + "9" + std::string(11, ' ');
  ASSERT_EQ(line.size(), 59u);
  h_.fakes.fileDialogs.picks = {Path("raw.txt")};
  WithTable([&](CKursDlg& table) {
    EXPECT_EQ(Lines(table.table()), (std::vector<std::string>{kHeader, line}));
    EXPECT_EQ(table.table()->item(1)->text(), ToQString(line));
    Press(table, CKursDlg::kIdSave);
  });
  EXPECT_EQ(ReadFile(Path("raw.txt")), PlainFile({kHeader, line}));
}

TEST_F(QuotesTableTest, PrintSendsTheTableUnderATitleWithTheDateAndWritesNoFile) {
  Page("ABC", kAbcPage);
  Page("XYZ", kXyzPage);
  AddTicker("ABC");
  AddTicker("XYZ");
  h_.fakes.clock.date = {2024, 3, 5, 9, 30, 0};
  const std::set<std::string> before = Tree(h_.dir.path());
  int result = -1;
  WithTable([&](CKursDlg& table) {
    Press(table, CKursDlg::kIdPrint);
    EXPECT_TRUE(table.isVisible());
    // Checked while the table is still open, so that a print file left in the work folder would be
    // seen before closing could remove it.
    EXPECT_EQ(Tree(h_.dir.path()), before);
    Press(table, CKursDlg::kIdExitTable);
    // Read inside body, because the reference to the table is good only while body runs.
    result = table.result();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(h_.fakes.shell.calls, (std::vector<ShellCall>{{"print", "Quotestable"}}));
  ASSERT_EQ(h_.fakes.shell.printed.size(), 1u);
  ASSERT_TRUE(test::LooksLikePdf(h_.fakes.shell.printed[0]));
  // rfind() with position 0 can match only at the very start, so this tests for a prefix, and text
  // after the last line does not matter.
  EXPECT_EQ(test::PdfWords(h_.fakes.shell.printed[0])
                .rfind("Quotestable 05.03.2024\n"
                       "Ticker Time Quote Change Rel.[%] Volume\n"
                       "ABC 4:01PM 12 1/2 +1/4 +2.04% 1,234,500\n"
                       "XYZ 10:15AM 3 1/8 -1/16 -1.96% 20,000\n",
                       0),
            0u)
      << test::PdfText(h_.fakes.shell.printed[0]);
  EXPECT_EQ(Tree(h_.dir.path()), before);
  EXPECT_TRUE(h_.fakes.messages.shown.empty());
}

TEST_F(QuotesTableTest, FailingPrintShowsTheShellErrorAndTheTableStaysOpen) {
  struct Case {
    ShellResult result;
    const char* text;
  };
  // A bare code is turned into a sentence, and 5 gets the general one. With kShellProgramFailed
  // the text that came with it is shown unchanged.
  const Case cases[] = {
      {{31},
       "File has no linked program to process this action. Create a link in "
       "Explorer-Desktop-Options."},
      {{0}, "System is overloaded in memory or resources."},
      {{5}, "Unknown errorcode returned."},
      {{kShellProgramFailed, "lp: Error - No default destination."},
       "lp: Error - No default destination."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    h_.fakes.messages.shown.clear();
    // One result for the one press of Print in this round, set anew so that nothing is left over
    // from the round before.
    h_.fakes.shell.results = {c.result};
    WithTable([&](CKursDlg& table) {
      Press(table, CKursDlg::kIdPrint);
      EXPECT_TRUE(table.isVisible());
    });
    EXPECT_EQ(h_.fakes.messages.shown, (std::vector<ShownMessage>{{ShownMessage::kStop, c.text}}));
  }
}

TEST_F(QuotesTableTest, PrintThatFailsAfterTheTableHasClosedIsStillReported) {
  h_.fakes.shell.deferred = true;  // lp still runs when the table closes
  h_.fakes.shell.results = {{kShellProgramFailed, "lp: Error - No default destination."}};
  WithTable([&](CKursDlg& table) {
    Press(table, CKursDlg::kIdPrint);
    Press(table, CKursDlg::kIdExitTable);
  });
  EXPECT_TRUE(h_.fakes.messages.shown.empty());
  // The result arrives only here, after WithTable has returned, so reporting it may not depend on
  // the table still being there.
  h_.fakes.shell.finish();
  EXPECT_EQ(
      h_.fakes.messages.shown,
      (std::vector<ShownMessage>{{ShownMessage::kStop, "lp: Error - No default destination."}}));
}

TEST_F(QuotesTableTest, DialogFollowsItsTemplate) {
  // The 120 digits make this line wider than the list, which the check of the scroll bar at the
  // end needs.
  Page("LONG", QuotePage({"LONG", "9:30AM", "1", "+0", "+0.00%", std::string(120, '9')}));
  AddTicker("LONG");
  WithTable([&](CKursDlg& table) {
    EXPECT_EQ(table.windowTitle(), QStringLiteral("Quotestable"));
    EXPECT_TRUE(QFontInfo(table.font()).fixedPitch());
    // Dialog units scale with the font, so the expected sizes are worked out from the dialog's own
    // font and not given in pixels.
    const DialogUnits units(FixedDialogFont());
    EXPECT_EQ(table.size(), units.size(324, 141));
    EXPECT_EQ(table.table()->geometry(), units.rect(3, 4, 244, 131));
    EXPECT_EQ(table.table()->selectionMode(), QAbstractItemView::SingleSelection);
    // Sorting would move the heading away from the top and break the order of the ticker list.
    EXPECT_FALSE(table.table()->isSortingEnabled());

    struct Button {
      int id;
      const char* text;
      QRect where;
    };
    for (const Button& b : {Button{CKursDlg::kIdExitTable, "Exit", units.rect(261, 4, 54, 14)},
                            Button{CKursDlg::kIdSave, "Save", units.rect(261, 105, 54, 14)},
                            Button{CKursDlg::kIdPrint, "Print", units.rect(261, 121, 54, 14)}}) {
      EXPECT_EQ(table.button(b.id)->text(), QString::fromLatin1(b.text));
      EXPECT_EQ(table.button(b.id)->geometry(), b.where);
    }
    EXPECT_TRUE(table.button(CKursDlg::kIdExitTable)->isDefault());

    QCheckBox* box = table.importFormatBox();
    EXPECT_EQ(box->text(), QStringLiteral("ImportFormat    [csv]"));
    EXPECT_EQ(box->geometry(), units.rect(261, 81, 59, 21));
    EXPECT_FALSE(box->isChecked());
    // The second line of the wrapped text toggles the box too.
    const QPointF lowRight(box->width() - 3, box->height() - 3);
    // A real press and release are sent to a point 3 pixels inside the lower right corner, because
    // calling click() would not show whether the box reacts there.
    QMouseEvent press(QEvent::MouseButtonPress, lowRight, box->mapToGlobal(lowRight),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, lowRight, box->mapToGlobal(lowRight),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
    EXPECT_TRUE(box->isChecked());

    // The long line scrolls sideways.
    QCoreApplication::processEvents();
    // The range of the scroll bar is settled while the pending events are processed just before. A
    // maximum of 0 would mean that the line fits.
    EXPECT_GT(table.table()->horizontalScrollBar()->maximum(), 0);
  });
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

// One source that says where the quote and the volume stand in the answer. It names no place for
// the time or the changes.
constexpr char kJsonSources[] =
    "[[quotes]]\nname = \"api\"\nurl = \"https://api.example/q?s={ticker}\"\nformat = \"json\"\n"
    "quote = \"/price\"\nvolume = \"/volume\"\n";

TEST_F(QuotesTableTest, WithASourcesFileTheStoredAnswersAreReadAndOnesWithoutAQuoteNamed) {
  h_.seed("sources.toml", kJsonSources);
  h_.seed("ticker/ABC.json", R"({"price": 12.50, "volume": "1,200"})");
  h_.seed("ticker/BAD.json", R"({"price": "n/a"})");
  for (const char* t : {"ABC", "BAD"}) AddTicker(t);
  WithTable([&](CKursDlg& table) {
    // The quote stands at column 17 and the volume at 47, with blanks in the columns the source
    // does not name. 12.50 keeps its closing zero, so the number is shown as written in the answer
    // and not formatted anew.
    EXPECT_EQ(Lines(table.table()),
              (std::vector<std::string>{
                  kHeader, "ABC              12.50                         1,200       "}));
  });
  // BAD gets no line at all rather than one with an empty quote. The message names the ticker, the
  // text that was found and the source.
  ASSERT_EQ(h_.fakes.messages.shown.size(), 1u);
  EXPECT_EQ(h_.fakes.messages.shown[0].text,
            "These stored answers gave no line:\nBAD: the quote \"n/a\" is not a number in the "
            "answer of \"api\"");
}

TEST_F(QuotesTableTest, AWrongSourcesFileIsNamedAndNoTableOpens) {
  // The unknown format stands on the third line of this text, which is the line the message must
  // name.
  h_.seed("sources.toml", "[[quotes]]\nname = \"api\"\nformat = \"yaml\"\n");
  AddTicker("ABC");
  // No table opens: the click returns with the message alone.
  w_.button(kIdQuotes)->click();
  ASSERT_EQ(h_.fakes.messages.shown.size(), 1u);
  EXPECT_EQ(h_.fakes.messages.shown[0].kind, ShownMessage::kStop);
  EXPECT_EQ(h_.fakes.messages.shown[0].text,
            "sources.toml, line 3: unknown format \"yaml\" for [[quotes]] (classic, csv or json)\n"
            "The quotes table is not read until the sources file is mended.");
  // Mended, it counts at once.
  h_.seed("sources.toml", kJsonSources);
  h_.seed("ticker/ABC.json", R"({"price": 1})");
  // The heading and the line for ABC. The sources file is read again at each press of "Quotes", so
  // the same window recovers without a restart.
  WithTable([&](CKursDlg& table) { EXPECT_EQ(table.table()->count(), 2); });
}

}  // namespace
}  // namespace pw
