/*
 * Runs the headline filter through the main window and checks what it leaves behind: list rows,
 * headline table, filter key, caption and messages. Each test stores quote pages in a temporary
 * ticker folder, registers an answer for the modal dialog and triggers the command. Pages are read
 * when the filter runs, so a test can rewrite them between two runs. The list and the table must
 * agree row by row, since a row's address is found under the same index.
 */
#include "extract/gui/headline_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "extract/gui/filter_dialog_driver.h"
#include "platform/gui/list_lines.h"
#include "support/gui/main_window_fixture.h"

namespace pw {
namespace {

using test::FilterAll;
using test::FilterHeadlines;
using test::Lines;
using test::MainWindowHarness;
using test::ShownMessage;
using test::WriteFile;
using Strings = std::vector<std::string>;

// Compared as a whole with the recorded message, so the wording must match exactly.
const char kLimit[] = "You can only get up to 1000 headlines!";

std::string Link(const std::string& url, const std::string& text) {
  return "<a href=\"" + url + "\">" + text + "</a>";
}

std::string NewsLink(const std::string& path, const std::string& text) {
  return Link("http://news.example/n/" + path, text);
}

// A stored quote page: the given lines between the time-stamp line and the
// copyright line, and a link on each side of that stretch.
std::string Page(const Strings& lines) {
  std::string page = "<html>\n" + NewsLink("980608/before.html", "Before") + "\n";
  page += "<!-- Yahoo TimeStamp 897300000 -->\n";
  for (const std::string& l : lines) page += l + "\n";
  page += "Copyright 1998 Yahoo! Inc.\n" + NewsLink("980608/after.html", "After") + "\n</html>\n";
  return page;
}

// Tickerlist ACME, BETA, ZED; BETA has no stored page.
struct ThreeTickers {
  // The list file is written unsorted on purpose, while the window shows ACME, BETA, ZED as rows
  // 0, 1, 2. It has to be seeded before start; the pages can follow later.
  ThreeTickers() {
    h.seed("t_list.txt", "ZED\r\nACME\r\nBETA\r\n");
    h.start();
    writePage("ACME",
              Page({NewsLink("981208/a1.html", "Acme one"), NewsLink("980607/a2.html", "Acme two"),
                    NewsLink("x.html", "Old news of 980607")}));
    writePage("ZED", Page({NewsLink("980608/z1.html", "Zed one")}));
  }
  void writePage(const std::string& ticker, const std::string& bytes) {
    WriteFile(h.dir.file("ticker/" + ticker + ".html"), bytes);
  }
  CBrantorDlg& w() { return h.window(); }
  std::string caption() { return FromQString(w().caption(kIdHeadlinesCaption)->text()); }
  // The records in use, as display texts, for comparing with the list.
  Strings tableTexts() {
    Strings texts;
    // The table has a fixed capacity, so headlineCount decides which records belong to the last
    // run.
    for (int i = 0; i < h.state().headlineCount; ++i)
      texts.push_back(h.state().headlineTable[static_cast<std::size_t>(i)].text);
    return texts;
  }

  MainWindowHarness h;
};

const Strings kAllLines = {"981208: ACME - Acme one", "980607: ACME - Acme two",
                           "??????: ACME - Old news of 980607", "980608: ZED - Zed one"};

TEST(FilterHeadlines, AllMessagesFillsListAndTableInTickerlistOrder) {
  // The button, and the call the quote download job makes after a transfer.
  for (bool viaButton : {true, false}) {
    ThreeTickers t;
    // The answer is registered before the command, because the command does not return until the
    // modal dialog has closed.
    test::WhenDialogOpens([](QDialog* d) { test::PressOk(d); });
    if (viaButton)
      t.w().button(kIdFilterHeadlines)->click();
    else
      t.w().runCommand(kIdFilterHeadlines);
    EXPECT_EQ(Lines(t.w().headlines().widget()), kAllLines) << viaButton;
    EXPECT_EQ(t.h.state().headlineCount, 4);
    EXPECT_EQ(t.tableTexts(), kAllLines);
    // Rows 0 and 3 come from different pages, which shows that address and text stay paired across
    // tickers.
    EXPECT_EQ(t.h.state().headlineTable[0].url, "http://news.example/n/981208/a1.html");
    EXPECT_EQ(t.h.state().headlineTable[3].url, "http://news.example/n/980608/z1.html");
    EXPECT_EQ(t.h.state().headlineFilter, "Alle");
    EXPECT_EQ(t.caption(), "Headlines [4]:    ");
    EXPECT_TRUE(t.h.fakes.messages.shown.empty());
  }
}

TEST(FilterHeadlines, CompleteListBoxOrSelectionChoosesTheTickers) {
  struct Case {
    bool completeList;
    std::vector<int> selected;  // rows of ACME 0, BETA 1, ZED 2
    Strings expected;
  };
  const Case cases[] = {
      {true, {}, kAllLines},
      {true, {2}, kAllLines},  // the selection is ignored
      {false, {0}, {kAllLines[0], kAllLines[1], kAllLines[2]}},
      {false, {1, 2}, {kAllLines[3]}},  // BETA was never fetched
      {false, {1}, {}},
  };
  for (const Case& c : cases) {
    ThreeTickers t;
    test::CompleteListBox(t.w())->setChecked(c.completeList);
    // With the complete-list box checked the selection has no effect; unchecked, just the selected
    // rows are scanned. A ticker without a stored page is passed over without a message.
    test::SelectRows(t.w().tickers().widget(), c.selected);
    FilterAll(t.w());
    EXPECT_EQ(Lines(t.w().headlines().widget()), c.expected) << c.completeList << c.selected.size();
    EXPECT_EQ(t.tableTexts(), c.expected);
    EXPECT_TRUE(t.h.fakes.messages.shown.empty());
  }
}

TEST(FilterHeadlines, EmptyTickerAndNamesOutsideTheTickerFolderAreSkipped) {
  ThreeTickers t;
  // Pages that such names would reach if they were taken as file names.
  t.writePage("", Page({NewsLink("980608/e.html", "Empty name")}));
  WriteFile(t.h.dir.file("OUT.html"), Page({NewsLink("980608/o.html", "Outside")}));
  InsertLine(t.w().tickers().widget(), 0, "");
  // Taken as a file name inside the ticker folder, this would reach the OUT.html written above it.
  t.w().tickers().addSorted("../OUT");
  FilterAll(t.w());
  EXPECT_EQ(Lines(t.w().headlines().widget()), kAllLines);
  EXPECT_TRUE(t.h.fakes.messages.shown.empty());
}

TEST(FilterHeadlines, NothingChosenSaysSoAndChangesNothing) {
  ThreeTickers t;
  // Fills the list first, so that "changes nothing" can be told apart from "was empty anyway".
  FilterAll(t.w());
  test::CompleteListBox(t.w())->setChecked(false);
  t.w().tickers().widget()->clearSelection();
  // Empties ZED's page, so a run that went ahead in spite of the message would lose ZED's row.
  t.writePage("ZED", Page({}));
  {
    // The watch lives for this block alone; it would cancel a dialog that opened by mistake
    // instead of letting the test hang.
    test::DialogWatch watch;
    t.w().button(kIdFilterHeadlines)->click();
    EXPECT_EQ(watch.opened, 0);
  }
  EXPECT_EQ(t.h.fakes.messages.shown,
            (std::vector<ShownMessage>{{ShownMessage::kStop, "No ticker selected to filter!"}}));
  EXPECT_EQ(Lines(t.w().headlines().widget()), kAllLines);
  EXPECT_EQ(t.tableTexts(), kAllLines);
  EXPECT_EQ(t.h.state().headlineFilter, "Alle");
}

TEST(FilterHeadlines, CancelEscapeAndCloseBoxChangeNothing) {
  const std::function<void(QDialog*)> ways[] = {
      [](QDialog* d) { test::PressCancel(d); },
      [](QDialog* d) {
        // The key event goes straight to the dialog, so the result does not depend on which window
        // has the focus.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &esc);
      },
      [](QDialog* d) { d->close(); },
  };
  int way = 0;
  for (const auto& cancel : ways) {
    ThreeTickers t;
    // Sets a day filter first. The later dialog opens with all messages checked, so a cancel that
    // still took its value over would show as "Alle".
    FilterHeadlines(t.w(), [](QDialog* d) {
      test::ChooseDay(d, "07", "06", "1998");
      test::PressOk(d);
    });
    const Strings before = Lines(t.w().headlines().widget());
    ASSERT_EQ(before.size(), 2u) << way;
    // This headline matches the active day and would become a third row if cancelling started a
    // run.
    t.writePage("ZED", Page({NewsLink("980607/z2.html", "Zed two")}));
    // The box opens checked; leaving must not turn the filter into "Alle".
    FilterHeadlines(t.w(), cancel);
    EXPECT_EQ(Lines(t.w().headlines().widget()), before) << way;
    EXPECT_EQ(t.tableTexts(), before) << way;
    EXPECT_EQ(t.h.state().headlineFilter, "980607") << way;
    EXPECT_EQ(t.caption(), "Headlines [2]:    ") << way;
    ++way;
  }
}

TEST(FilterHeadlines, ChosenDayTakesLinesHoldingTheKeyAndShowsItAsTheDate) {
  ThreeTickers t;
  FilterHeadlines(t.w(), [](QDialog* d) {
    test::ChooseDay(d, "07", "06", "1998");
    test::PressOk(d);
  });
  EXPECT_EQ(t.h.state().headlineFilter, "980607");
  // The key may stand anywhere in the line, the link text included.
  const Strings expected = {"980607: ACME - Acme two", "980607: ACME - Old news of 980607"};
  EXPECT_EQ(Lines(t.w().headlines().widget()), expected);
  EXPECT_EQ(t.tableTexts(), expected);
  EXPECT_EQ(t.h.state().headlineTable[1].url, "http://news.example/n/x.html");
  EXPECT_EQ(t.caption(), "Headlines [2]:    ");
}

TEST(FilterHeadlines, RefusedDateKeepsDialogOpenWithoutAWord) {
  ThreeTickers t;
  FilterAll(t.w());
  struct Entry {
    const char* day;
    const char* month;
    const char* year;
  };
  const Entry refused[] = {{"0", "06", "1998"},  {"32", "06", "1998"}, {"08", "0", "1998"},
                           {"08", "13", "1998"}, {"08", "06", "1996"}, {"08", "06", "1999"},
                           {"08", "06", "98"},   {"", "", ""},         {"x", "06", "1998"}};
  // Counts the entries tried, because the checks inside the callback would pass unnoticed if it
  // never ran.
  int checked = 0;
  FilterHeadlines(t.w(), [&](QDialog* d) {
    for (const Entry& e : refused) {
      test::ChooseDay(d, e.day, e.month, e.year);
      test::PressOk(d);
      EXPECT_TRUE(d->isVisible()) << e.day << "." << e.month << "." << e.year;
      // The typed text must survive the refusal, so that the user can correct it.
      EXPECT_EQ(FromQString(test::FilterField(d, kIdFilterDay)->text()), e.day);
      ++checked;
    }
    // The refused dates leave the dialog open, and the command returns after it closes.
    test::PressCancel(d);
  });
  EXPECT_EQ(checked, 9);
  EXPECT_TRUE(t.h.fakes.messages.shown.empty());
  EXPECT_EQ(t.h.state().headlineFilter, "Alle");
  EXPECT_EQ(Lines(t.w().headlines().widget()), kAllLines);
}

TEST(FilterHeadlines, EveryRunStartsFromAnEmptyList) {
  ThreeTickers t;
  FilterAll(t.w());
  ASSERT_EQ(t.h.state().headlineCount, 4);
  FilterHeadlines(t.w(), [](QDialog* d) {
    test::ChooseDay(d, "08", "06", "1998");
    test::PressOk(d);
  });
  EXPECT_EQ(Lines(t.w().headlines().widget()), Strings{"980608: ZED - Zed one"});
  EXPECT_EQ(t.h.state().headlineCount, 1);
  EXPECT_EQ(t.tableTexts(), Strings{"980608: ZED - Zed one"});
  // Record 0 held the first run's first entry; both its strings are new.
  EXPECT_EQ(t.h.state().headlineTable[0].url, "http://news.example/n/980608/z1.html");
  EXPECT_EQ(t.caption(), "Headlines [1]:    ");
  // A run that finds nothing empties the list all the same.
  FilterHeadlines(t.w(), [](QDialog* d) {
    // A day that the dialog accepts (key 970101) but that stands on none of the pages.
    test::ChooseDay(d, "01", "01", "1997");
    test::PressOk(d);
  });
  EXPECT_TRUE(Lines(t.w().headlines().widget()).empty());
  EXPECT_EQ(t.h.state().headlineCount, 0);
  EXPECT_EQ(t.caption(), "Headlines [0]:    ");
}

// One message is expected for the page whose headline is the thousandth, and one for each later
// page that has a headline. With 700, 700, 1 and 0 links, T0 adds 700 and T1 adds its news 0 to
// 299 and reports; T2 adds nothing and reports; T3 has no headline and stays silent, which makes
// two messages.
TEST(FilterHeadlines, ThousandEntriesAtMostWithOneMessagePerPageThatWouldAddMore) {
  struct Case {
    std::vector<int> linksPerPage;  // tickers T0, T1, ... in list order
    int messages;
    std::string lastLine;
  };
  const Case cases[] = {
      {{1000, 1}, 2, "980608: T0 - news 999"},
      {{700, 700, 1, 0}, 2, "980608: T1 - news 299"},
      {{999, 1}, 1, "980608: T1 - news 0"},
      {{1000, 0}, 1, "980608: T0 - news 999"},
  };
  for (const Case& c : cases) {
    MainWindowHarness h;
    std::string list;
    for (std::size_t p = 0; p < c.linksPerPage.size(); ++p)
      list += "T" + std::to_string(p) + "\r\n";
    h.seed("t_list.txt", list);
    // The ticker list must be stored before the window starts, while the pages are written
    // afterwards and read by the filter.
    CBrantorDlg& w = h.start();
    for (std::size_t p = 0; p < c.linksPerPage.size(); ++p) {
      Strings links;
      for (int i = 0; i < c.linksPerPage[p]; ++i)
        links.push_back(
            NewsLink("980608/" + std::to_string(i) + ".html", "news " + std::to_string(i)));
      WriteFile(h.dir.file("ticker/T" + std::to_string(p) + ".html"), Page(links));
    }
    FilterAll(w);
    const Strings lines = Lines(w.headlines().widget());
    ASSERT_EQ(lines.size(), 1000u) << c.lastLine;
    EXPECT_EQ(lines.back(), c.lastLine);
    EXPECT_EQ(h.state().headlineCount, 1000);
    // Record 999 is the last one allowed; it must hold the same text as the last row.
    EXPECT_EQ(h.state().headlineTable[999].text, c.lastLine);
    EXPECT_EQ(h.fakes.messages.shown,
              std::vector<ShownMessage>(static_cast<std::size_t>(c.messages),
                                        ShownMessage{ShownMessage::kStop, kLimit}))
        << c.lastLine;
    EXPECT_EQ(FromQString(w.caption(kIdHeadlinesCaption)->text()), "Headlines [1000]:    ");
  }
}

TEST(FilterHeadlines, UnreadablePageEndsTheRunNamingItAndKeepsEarlierEntries) {
  ThreeTickers t;
  // A first full run puts ZED's row into the list, so its absence after the second run shows that
  // the list was rebuilt and the scan stopped at BETA.
  FilterAll(t.w());
  ASSERT_EQ(Lines(t.w().headlines().widget()).size(), 4u);
  // BETA's page is there but is a folder; ZED after it is not scanned.
  const std::string beta = t.h.dir.file("ticker/BETA.html");
  // A missing page is skipped quietly, but one that exists and cannot be read is an error; a
  // folder under the page's name produces that case.
  ASSERT_EQ(::mkdir(beta.c_str(), 0777), 0);
  FilterAll(t.w());
  const Strings acme = {kAllLines[0], kAllLines[1], kAllLines[2]};
  EXPECT_EQ(Lines(t.w().headlines().widget()), acme);
  EXPECT_EQ(t.tableTexts(), acme);
  ASSERT_EQ(t.h.fakes.messages.shown.size(), 1u);
  EXPECT_EQ(t.h.fakes.messages.shown[0].kind, ShownMessage::kStop);
  EXPECT_NE(t.h.fakes.messages.shown[0].text.find(beta), std::string::npos)
      << t.h.fakes.messages.shown[0].text;
  // The caption counts what stays in the list.
  EXPECT_EQ(t.caption(), "Headlines [3]:    ");
}

TEST(FilterHeadlines, PageThatFailsOnReadingNamesIt) {
  ThreeTickers t;
  // Opens, then fails at the first read, whoever runs the test.
  const std::string acme = t.h.dir.file("ticker/ACME.html");
  // symlink fails if the name is already taken, so the stored page has to go first.
  std::remove(acme.c_str());
  ASSERT_EQ(::symlink("/proc/self/mem", acme.c_str()), 0);
  FilterAll(t.w());
  // ACME is the first ticker scanned, so there are no earlier entries to keep and the list ends up
  // empty.
  EXPECT_TRUE(Lines(t.w().headlines().widget()).empty());
  ASSERT_EQ(t.h.fakes.messages.shown.size(), 1u);
  EXPECT_NE(t.h.fakes.messages.shown[0].text.find(acme), std::string::npos);
  EXPECT_EQ(t.caption(), "Headlines [0]:    ");
}

TEST(FilterHeadlines, BinaryAndCarriageReturnOnlyPages) {
  ThreeTickers t;
  std::string binary = "Yahoo TimeStamp\n";
  // Puts each byte value once between the marks, zero, CR and LF among them; none of it may end
  // the scan or produce a row.
  for (int b = 0; b < 256; ++b) binary += static_cast<char>(b);
  // The explicit length 5 keeps the zero byte in the link text; without it the string would end
  // after "x".
  binary += "\n" + NewsLink("980608/b.html", std::string("x\0y\x01\xFF", 5)) + "\n";
  binary += std::string("\0\0\xFF\xFE http: A>\0", 14);
  t.writePage("ACME", binary);
  // With lone CRs the page is one line holding both marks: nothing.
  t.writePage("BETA", "Yahoo TimeStamp\r" + NewsLink("980608/c.html", "CR") + "\rCopyright\r");
  FilterAll(t.w());
  // The length 20 is the 15 characters of "980608: ACME - " plus the five bytes of the link text.
  const Strings expected = {std::string("980608: ACME - x\0y\x01\xFF", 20), "??????: ACME - ",
                            kAllLines[3]};
  EXPECT_EQ(Lines(t.w().headlines().widget()), expected);
  EXPECT_EQ(t.tableTexts(), expected);
}

TEST(FilterHeadlines, HighBytesReachTheListUnchangedAndShowAsTheirCharacters) {
  ThreeTickers t;
  // Mixes bytes whose Windows-1252 meaning equals their Unicode number, such as 0xE9, with some
  // where it differs, such as 0x80 for the euro sign U+20AC.
  const std::string text = "Caf\xE9 \x80 \x93Zitat\x94 \xDF\xFF";
  t.writePage("ZED", Page({NewsLink("980608/\xE4.html", text)}));
  FilterAll(t.w());
  const std::string line = "980608: ZED - " + text;
  ASSERT_EQ(Lines(t.w().headlines().widget()).back(), line);
  // The table keeps the page's raw bytes, in the text as in the address; the conversion to Unicode
  // shows in the widget's item text checked below.
  EXPECT_EQ(t.h.state().headlineTable[3].text, line);
  EXPECT_EQ(t.h.state().headlineTable[3].url, "http://news.example/n/980608/\xE4.html");
  EXPECT_EQ(t.w().headlines().widget()->item(3)->text(),
            QString::fromUtf16(u"980608: ZED - Caf\u00E9 \u20AC \u201CZitat\u201D \u00DF\u00FF"));
}

}  // namespace
}  // namespace pw
