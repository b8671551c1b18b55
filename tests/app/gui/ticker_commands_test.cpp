#include "app/gui/ticker_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/add_ticker_dialog.h"
#include "app/gui/main_window.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/list_lines.h"
#include "platform/gui/text.h"
#include "support/gui/main_window_fixture.h"

namespace pw {
namespace {

using test::Lines;
using test::MainWindowHarness;
using test::ReadFile;
using test::SelectRows;
using test::ShellCall;
using test::ShownMessage;
using test::WriteFile;
using Shown = std::vector<ShownMessage>;
using Strings = std::vector<std::string>;

std::string TickerCaption(CBrantorDlg& w) {
  return FromQString(w.caption(kIdTickerCaption)->text());
}

// Ends every ticker with CR LF, the last one too: {"A", "B"} gives "A\r\nB\r\n", and no tickers
// give an empty file.
std::string TickerListFile(const Strings& tickers) {
  std::string file;
  for (const std::string& t : tickers) file += t + "\r\n";
  return file;
}

// One run of the Add ticker dialog: what is typed, and how it is closed.
struct Round {
  enum How { kOkButton, kEnterKey, kCancelButton, kEscapeKey };
  std::string typed;
  How how;
};

// What was on screen at each opening of the dialog, taken before the round types anything. Entry i
// of both vectors belongs to round i.
struct RoundLog {
  std::vector<QString> fieldOnOpen;
  Strings captionOnOpen;
};

// Answers the dialog's runs one after the other, re-arming for each.
void AnswerRounds(CBrantorDlg& w, std::shared_ptr<std::deque<Round>> rounds, RoundLog& log) {
  test::WhenDialogOpens([&w, rounds, &log](QDialog* d) {
    auto* add = qobject_cast<CAddTick*>(d);
    // A different dialog, or one more run than planned, is rejected after the failure is noted, so
    // it does not stay open waiting for input.
    if (!add || rounds->empty()) {
      ADD_FAILURE() << "unexpected dialog";
      d->reject();
      return;
    }
    log.fieldOnOpen.push_back(add->edit()->text());
    log.captionOnOpen.push_back(TickerCaption(w));
    // Copied, since pop_front destroys the element that front() refers to.
    const Round r = rounds->front();
    rounds->pop_front();
    add->edit()->setText(ToQString(r.typed));
    // Armed before this run is closed, because closing it lets the command go on to open the next
    // dialog. The last round arms nothing.
    if (!rounds->empty()) AnswerRounds(w, rounds, log);
    auto key = [add](Qt::Key k) {
      QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
      QApplication::sendEvent(add->edit(), &e);
    };
    switch (r.how) {
      case Round::kOkButton: add->okButton()->click(); break;
      case Round::kEnterKey: key(Qt::Key_Return); break;
      case Round::kCancelButton: add->cancelButton()->click(); break;
      case Round::kEscapeKey: key(Qt::Key_Escape); break;
    }
  });
}

// The callbacks write into the local log, so this relies on the click returning only when the
// command's dialog runs are over. Rounds left in the queue then mean that the command stopped
// asking too early.
RoundLog RunAddTicker(CBrantorDlg& w, std::deque<Round> rounds) {
  RoundLog log;
  auto queue = std::make_shared<std::deque<Round>>(std::move(rounds));
  AnswerRounds(w, queue, log);
  w.button(kIdAddTicker)->click();
  EXPECT_TRUE(queue->empty()) << "the dialog ran fewer times than expected";
  return log;
}

TEST(AddTickerDialog, TemplateAndHandOver) {
  std::string handOver = "old";
  test::FakeMessageBoxes messages;
  CAddTick d(handOver, messages);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Add ticker"));
  const DialogUnits u(d.font());
  EXPECT_EQ(d.size(), u.size(141, 50));
  EXPECT_EQ(d.edit()->objectName(), QStringLiteral("edit1025"));
  EXPECT_EQ(d.edit()->geometry(), u.rect(9, 7, 57, 14));
  EXPECT_EQ(d.okButton()->text(), QStringLiteral("OK"));
  EXPECT_TRUE(d.okButton()->isDefault());
  EXPECT_EQ(d.cancelButton()->geometry(), u.rect(79, 24, 50, 14));

  d.edit()->setText(QStringLiteral("X"));
  d.cancelButton()->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(handOver, "old");
  d.edit()->setText(QString(QChar(0xE9)) + QStringLiteral(" B "));
  d.okButton()->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(handOver, "\xE9 B ");
}

TEST(AddTickerDialog, TextOutsideWindows1252IsRefusedNamingItsCharacters) {
  std::string handOver = "old";
  test::FakeMessageBoxes messages;
  CAddTick d(handOver, messages);
  d.show();
  struct Case {
    const char* typed;  // UTF-8
    const char* named;  // in the message
  } cases[] = {
      {"\xD0\x96\xD1\x83\xD0\xBA",  // Жук
       "\"\xD0\x96\" (U+0416), \"\xD1\x83\" (U+0443), \"\xD0\xBA\" (U+043A)"},
      {"A\xC4\x80\xC4\x80 \xF0\x9F\x94\x91",
       "\"\xC4\x80\" (U+0100), \"\xF0\x9F\x94\x91\" (U+1F511)"},
      {"IBM\xE2\x80\x8B", "\"\xE2\x80\x8B\" (U+200B)"},  // an invisible zero-width space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    messages.shown.clear();
    d.edit()->setText(QString::fromUtf8(c.typed));
    d.okButton()->click();
    EXPECT_TRUE(d.isVisible());  // to be mended or cancelled
    EXPECT_EQ(d.edit()->text(), QString::fromUtf8(c.typed));
    EXPECT_EQ(handOver, "old");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, ShownMessage::kStop);
    EXPECT_NE(messages.shown[0].text.find(c.named), std::string::npos) << messages.shown[0].text;
    EXPECT_NE(messages.shown[0].text.find("ticker list"), std::string::npos);
  }
  // Every letter and sign of the code page goes through as its byte.
  d.edit()->setText(QString::fromUtf8("J\xC3\xBCrg \xE2\x82\xAC\xC5\x93"));  // Jürg €œ
  d.okButton()->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(handOver, "J\xFCrg \x80\x9C");
}

TEST(AddTicker, AddsCaseVariantsAndBlanksButNoExactDuplicateUntilCancel) {
  MainWindowHarness h;
  h.seed("t_list.txt", "IBM\r\n");
  CBrantorDlg& w = h.start();
  // Selected up front, so that the empty selection checked at the end shows that adding cleared
  // it.
  SelectRows(w.tickers().widget(), {0});
  // The count goes from 1 to 2 with "ibm" and to 3 with " MSFT "; the exact duplicate and the
  // empty text leave it at 3 but still bring the dialog back. Cancel ends the series without
  // adding "ZZZ".
  const RoundLog log = RunAddTicker(w, {{"ibm", Round::kOkButton},
                                        {" MSFT ", Round::kEnterKey},
                                        {"IBM", Round::kOkButton},
                                        {"", Round::kOkButton},
                                        {"ZZZ", Round::kCancelButton}});
  // The order is by byte value: the blank comes before capitals, and capitals before small
  // letters.
  EXPECT_EQ(Lines(w.tickers().widget()), (Strings{" MSFT ", "IBM", "ibm"}));
  // Every run starts empty, and the caption follows each round.
  EXPECT_EQ(log.fieldOnOpen, std::vector<QString>(5));
  EXPECT_EQ(log.captionOnOpen,
            (Strings{"Tickerlist [1]:   ", "Tickerlist [2]:   ", "Tickerlist [3]:   ",
                     "Tickerlist [3]:   ", "Tickerlist [3]:   "}));
  EXPECT_EQ(TickerCaption(w), "Tickerlist [3]:   ");
  EXPECT_TRUE(w.tickers().selectedRows().empty());
  // Neither the last added ticker nor the cancelled "ZZZ" may remain in the state.
  EXPECT_EQ(h.state().newTickerText, "");
  EXPECT_TRUE(h.fakes.messages.shown.empty());  // a duplicate is dropped quietly
}

TEST(AddTicker, EscapeEndsWithoutAdding) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  RunAddTicker(w, {{"NEW", Round::kEscapeKey}});
  EXPECT_EQ(w.tickers().widget()->count(), 0);
  EXPECT_EQ(TickerCaption(w), "Tickerlist [0]:   ");
  EXPECT_EQ(h.state().newTickerText, "");
}

TEST(IsNewTicker, WholeLinesByteForByte) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  TickerCommands commands(w);
  EXPECT_TRUE(commands.IsNewTicker("IBM"));  // empty list
  w.tickers().addSorted("IBM");
  EXPECT_FALSE(commands.IsNewTicker("IBM"));
  // These would count as duplicates if the comparison ignored case, trimmed blanks or accepted a
  // prefix. The empty text also counts as new here, so refusing it in the dialog run is not this
  // method's work.
  for (const char* other : {"ibm", "IBM ", " IBM", "IB", ""})
    EXPECT_TRUE(commands.IsNewTicker(other)) << other;
}

// A Tickerlist whose every line has its stored page.
struct TickerWindow {
  // The pages are written after start() because page() takes its folder from the running window's
  // workspace.
  explicit TickerWindow(const Strings& tickers) {
    h.seed("t_list.txt", TickerListFile(tickers));
    h.start();
    for (const std::string& t : tickers) WriteFile(page(t), "<html>" + t);
  }
  CBrantorDlg& w() { return h.window(); }
  std::string page(const std::string& t) { return h.window().workspace().tickerDir + t + ".html"; }
  Shown& shown() { return h.fakes.messages.shown; }
  MainWindowHarness h;
};

// Gives distinct lines whose number equals their row, so row 5000 holds T05000. Distinctness
// matters because deleting a line can also take lines equal to it.
Strings Numbered(int count) {
  Strings tickers;
  char buffer[16];
  for (int i = 0; i < count; ++i) {
    std::snprintf(buffer, sizeof buffer, "T%05d", i);
    tickers.push_back(buffer);
  }
  return tickers;
}

TEST(DeleteTicker, NothingSelectedAsksNoQuestion) {
  TickerWindow f({"IBM"});
  f.w().button(kIdDeleteTicker)->click();
  EXPECT_EQ(f.shown(), (Shown{{ShownMessage::kStop, "No ticker selected to delete!"}}));
  EXPECT_EQ(f.w().tickers().widget()->count(), 1);
}

TEST(DeleteTicker, CancelChangesNothing) {
  TickerWindow f({"IBM", "MSFT"});
  SelectRows(f.w().tickers().widget(), {1});
  // Queued before the command runs; false answers the question with a refusal.
  f.h.fakes.messages.answers = {false};
  f.w().runCommand(kIdDeleteTicker);
  EXPECT_EQ(f.shown(), (Shown{{ShownMessage::kQuestion, "Do you really want to delete ?"}}));
  EXPECT_EQ(Lines(f.w().tickers().widget()), (Strings{"IBM", "MSFT"}));
  EXPECT_EQ(f.w().tickers().selectedRows(), (std::vector<int>{1}));
  EXPECT_TRUE(test::FileExists(f.page("MSFT")));
}

TEST(DeleteTicker, AtMostAHundredPerRunWithTheirPages) {
  const Strings tickers = Numbered(102);
  TickerWindow f(tickers);
  std::vector<int> rows;
  // Rows 0 to 100 make 101 selected rows, one over the limit, while row 101 is never selected.
  for (int r = 0; r <= 100; ++r) rows.push_back(r);
  SelectRows(f.w().tickers().widget(), rows);
  f.w().runCommand(kIdDeleteTicker);
  EXPECT_EQ(f.shown(),
            (Shown{{ShownMessage::kQuestion, "Do you really want to delete ?"},
                   {ShownMessage::kInformation, "You can only delete a max of 100 tickers!"}}));
  EXPECT_EQ(Lines(f.w().tickers().widget()), (Strings{"T00100", "T00101"}));
  // T00100 was selected but fell beyond the limit, so its page must stay along with its line.
  // Pages 0 to 99 must be gone.
  for (std::size_t i = 0; i < tickers.size(); ++i)
    EXPECT_EQ(test::FileExists(f.page(tickers[i])), i >= 100) << i;
  EXPECT_TRUE(f.w().tickers().selectedRows().empty());
  EXPECT_EQ(TickerCaption(f.w()), "Tickerlist [2]:   ");
}

TEST(DeleteTicker, EqualLinesGoExceptTheOneThatMovedUp) {
  TickerWindow f({"A", "A", "A", "B"});
  // One selected line also takes lines with equal text. The result fits a scan that steps on after
  // each removal: row 0 goes, the second A moves up into row 0 and is passed over, then the third
  // A, now in row 1, goes.
  SelectRows(f.w().tickers().widget(), {0});
  f.w().runCommand(kIdDeleteTicker);
  EXPECT_EQ(Lines(f.w().tickers().widget()), (Strings{"A", "B"}));
  EXPECT_FALSE(test::FileExists(f.page("A")));
  EXPECT_TRUE(test::FileExists(f.page("B")));
  EXPECT_EQ(TickerCaption(f.w()), "Tickerlist [2]:   ");
}

TEST(DeleteTicker, PagesGoWithTheLeftoversOfTheirRewrites) {
  TickerWindow f({"ABC", "ABCD"});
  const std::string dir = f.w().workspace().tickerDir;
  // The first two names are the ticker's page name plus .tmp and eight hex digits, and both must
  // go. The other two are near misses, a longer ticker and an extra suffix, which catch a match
  // that looks only at the start of the name.
  WriteFile(dir + "ABC.html.tmp0123abcd", "half a page");
  WriteFile(dir + "ABC.html.tmp89abcdef", "half a page");
  WriteFile(dir + "ABCD.html.tmp0123abcd", "keep");
  WriteFile(dir + "ABC.html.tmp0123abcd.mine", "keep");
  SelectRows(f.w().tickers().widget(), {0});
  f.w().runCommand(kIdDeleteTicker);
  EXPECT_EQ(Lines(f.w().tickers().widget()), (Strings{"ABCD"}));
  EXPECT_FALSE(test::PathExists(f.page("ABC")));
  EXPECT_FALSE(test::PathExists(dir + "ABC.html.tmp0123abcd"));
  EXPECT_FALSE(test::PathExists(dir + "ABC.html.tmp89abcdef"));
  EXPECT_EQ(ReadFile(dir + "ABCD.html.tmp0123abcd"), "keep");
  EXPECT_EQ(ReadFile(dir + "ABC.html.tmp0123abcd.mine"), "keep");
  EXPECT_TRUE(test::FileExists(f.page("ABCD")));
}

TEST(DeleteTicker, AFewOfTenThousandLines) {
  const Strings tickers = Numbered(10000);
  MainWindowHarness h;
  h.seed("t_list.txt", TickerListFile(tickers));
  CBrantorDlg& w = h.start();
  const std::string dir = w.workspace().tickerDir;
  // Only the rows to be deleted get pages, which spares the test thousands of files.
  for (int r : {0, 5000, 9999})
    WriteFile(dir + tickers[static_cast<std::size_t>(r)] + ".html", "x");
  SelectRows(w.tickers().widget(), {0, 5000, 9999});
  w.runCommand(kIdDeleteTicker);
  ASSERT_EQ(w.tickers().widget()->count(), 9997);
  // Rows close up after the deletion: T05001 moves from 5001 to 4999 and T09998 from 9998 to 9996,
  // each having lost two rows above it.
  EXPECT_EQ(LineText(w.tickers().widget(), 0), "T00001");
  EXPECT_EQ(LineText(w.tickers().widget(), 4999), "T05001");
  EXPECT_EQ(LineText(w.tickers().widget(), 9996), "T09998");
  for (int r : {0, 5000, 9999})
    EXPECT_FALSE(test::FileExists(dir + tickers[static_cast<std::size_t>(r)] + ".html"));
  EXPECT_EQ(TickerCaption(w), "Tickerlist [9997]:   ");
}

// Lines whose page name would leave TickerDir: no file is deleted or
// opened for them, and the lines still go on delete.
TEST(TickerPages, NamesLeavingTickerDirAreNeverTouched) {
  MainWindowHarness h;
  h.seed("t_list.html", "keep");  // where "../t_list" would point
  h.seed("t_list.txt", TickerListFile({"../t_list", "a/b", "IBM"}));
  CBrantorDlg& w = h.start();
  // mkdir makes one level only, so the ticker folder must already exist at this point.
  ASSERT_EQ(::mkdir(h.dir.file("ticker/a").c_str(), 0777), 0);
  // The file is really there, so the "File not found." for "a/b" comes from refusing the name, not
  // from a missing page.
  WriteFile(h.dir.file("ticker/a/b.html"), "keep");
  ASSERT_EQ(Lines(w.tickers().widget()), (Strings{"../t_list", "a/b", "IBM"}));

  SelectRows(w.tickers().widget(), {0, 1, 2});
  w.runCommand(kIdOpenTicker);
  // IBM has no page on disk and still reaches the shell, so a missing page is left for the shell's
  // result to report. The two refused names never get that far and give one message each.
  EXPECT_EQ(h.fakes.shell.calls,
            (std::vector<ShellCall>{{"open", w.workspace().tickerDir + "IBM.html"}}));
  EXPECT_EQ(h.fakes.messages.shown, Shown(2, {ShownMessage::kStop, "File not found."}));

  SelectRows(w.tickers().widget(), {0, 1});
  w.runCommand(kIdDeleteTicker);
  EXPECT_EQ(Lines(w.tickers().widget()), (Strings{"IBM"}));
  EXPECT_EQ(ReadFile(h.dir.file("t_list.html")), "keep");
  EXPECT_EQ(ReadFile(h.dir.file("ticker/a/b.html")), "keep");
}

TEST(OpenTicker, OpensEachSelectedPageThenClearsTheSelection) {
  TickerWindow f({"IBM", "MSFT", "SAP"});
  SelectRows(f.w().tickers().widget(), {0, 2});
  f.h.fakes.shell.results = {{2}, {kShellSuccess}};
  f.w().runCommand(kIdOpenTicker);
  EXPECT_EQ(f.h.fakes.shell.calls,
            (std::vector<ShellCall>{{"open", f.page("IBM")}, {"open", f.page("SAP")}}));
  EXPECT_EQ(f.shown(), (Shown{{ShownMessage::kStop, "File not found."}}));
  EXPECT_TRUE(f.w().tickers().selectedRows().empty());
}

TEST(OpenTicker, AndDeleteTickerFindThePageOfALatinTickerUnderItsUtf8Name) {
  TickerWindow f({"CAF\xC9"});  // CAFÉ, in the ticker list's Windows-1252
  const std::string page = f.w().workspace().tickerDir + "CAF\xC3\x89.html";
  WriteFile(page, "<html>");
  SelectRows(f.w().tickers().widget(), {0});
  f.w().runCommand(kIdOpenTicker);
  EXPECT_EQ(f.h.fakes.shell.calls, (std::vector<ShellCall>{{"open", page}}));
  SelectRows(f.w().tickers().widget(), {0});
  f.w().runCommand(kIdDeleteTicker);
  EXPECT_FALSE(test::FileExists(page));
  EXPECT_EQ(f.w().tickers().widget()->count(), 0);
}

TEST(OpenTicker, NothingToOpen) {
  TickerWindow f({"IBM"});
  f.w().runCommand(kIdOpenTicker);
  // Appended straight to the widget, because loading a list file skips empty lines.
  AppendLine(f.w().tickers().widget(), "");
  SelectRows(f.w().tickers().widget(), {1});  // only an empty line
  f.w().runCommand(kIdOpenTicker);
  EXPECT_EQ(f.shown(), Shown(2, {ShownMessage::kStop, "No ticker selected to open!"}));
  EXPECT_TRUE(f.h.fakes.shell.calls.empty());
  // With nothing opened the selection stays, unlike after a run that reached the shell.
  EXPECT_EQ(f.w().tickers().selectedRows(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

TEST(DeleteTicker, EveryStoredAnswerAndItsNoteGoWithThePage) {
  TickerWindow f({"ABC", "ABCD"});
  const std::string dir = f.w().workspace().tickerDir;
  for (const char* suffix : {".csv", ".json", ".xml", ".source"}) {
    test::WriteFile(dir + "ABC" + suffix, "x");
    test::WriteFile(dir + "ABCD" + suffix, "x");
  }
  test::WriteFile(dir + "ABC.json.tmp0badf00d", "cut short");
  SelectRows(f.w().tickers().widget(), {0});
  f.w().runCommand(kIdDeleteTicker);
  EXPECT_EQ(test::FilesIn(dir), (Strings{"ABCD.csv", "ABCD.html", "ABCD.json", "ABCD.source",
                                         "ABCD.xml"}));
}

TEST(OpenTicker, OpensTheQuoteAnswerItsNoteNames) {
  TickerWindow f({"ABC", "XYZ"});
  const std::string dir = f.w().workspace().tickerDir;
  test::WriteFile(dir + "XYZ.json", "{}");
  test::WriteFile(dir + "XYZ.source", "quotes json api\n");
  SelectRows(f.w().tickers().widget(), {0, 1});
  f.w().runCommand(kIdOpenTicker);
  EXPECT_EQ(f.h.fakes.shell.calls,
            (std::vector<ShellCall>{{"open", dir + "ABC.html"}, {"open", dir + "XYZ.json"}}));
}

}  // namespace
}  // namespace pw
