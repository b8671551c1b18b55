// History ... in the window, and the records Get ... keeps.
#include "history/gui/history_command.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "history/gui/chart_dialog.h"
#include "history/gui/chart_view.h"
#include "history/history_record.h"
#include "history/history_recorder.h"
#include "support/gui/main_window_fixture.h"
#include "support/raw_http_server.h"
#include "transfer/gui/transfer_gui_support.h"

namespace pw {
namespace {

using test::MainWindowHarness;
using test::ReadFile;
using test::ShownMessage;

const std::string kHeader = std::string(kHistoryHeader) + "\n";

// A quote page with a single row for the ticker. The change -1/8, the percentage -1.00% and the
// volume 2,000 are written as a page shows them; the records expected below hold them as -0.125,
// -1 and 2000.
std::string Page(const std::string& ticker, const std::string& quote) {
  return "<table><tr><th>Symbol</th><th>More Info</th></tr>\n<tr><td>" + ticker +
         "</td><td>4:01PM</td><td><b>" + quote +
         "</b></td>\n<td>-1/8</td><td>-1.00%</td><td>2,000</td>\n"
         "<td><a href=\"/q?s=" +
         ticker + "&d=c\">Chart</a></td></tr></table>\n";
}

// The title of the chart dialog that opens while run runs, and the
// records it shows; the dialog is closed.
std::pair<QString, std::uint64_t> OpenedChart(const std::function<void()>& run) {
  std::pair<QString, std::uint64_t> seen;
  // The callback is registered before run is called, because the dialog opens during run. It fills
  // seen by reference and closes the dialog with reject. A dialog that is not a ChartDialog leaves
  // the count at 0.
  test::WhenDialogOpens([&](QDialog* d) {
    seen.first = d->windowTitle();
    if (auto* chart = qobject_cast<ChartDialog*>(d)) seen.second = chart->view()->data().records;
    d->reject();
  });
  run();
  return seen;
}

// Lists three tickers but gives only ABC and XYZ a history, with two records and one, so NEW
// stands for a ticker without a file. The history folder is created before the files are seeded
// into it.
void SeedHistories(MainWindowHarness& h) {
  h.seed("t_list.txt", "ABC\r\nNEW\r\nXYZ\r\n");
  std::filesystem::create_directories(h.dir.file("history"));
  h.seed("history/ABC.csv", kHeader +
                                "1998-06-01,4:01PM,11,0,0,1,classic\n"
                                "1998-06-02,4:01PM,12,0,0,1,classic\n");
  h.seed("history/XYZ.csv", kHeader + "1998-06-02,4:01PM,5,0,0,1,classic\n");
}

class HistoryWindowTest : public testing::Test {
 protected:
  void SetUp() override { SeedHistories(h_); }
  MainWindowHarness h_;
};

TEST_F(HistoryWindowTest, ADoubleClickOnALineShowsItsHistory) {
  CBrantorDlg& w = h_.start();
  w.show();
  QListWidget* list = w.tickers().widget();
  const QRect xyz = list->visualItemRect(list->item(2));
  const auto [title, records] = OpenedChart([&] {
    // A double click by a user begins with an ordinary click, so one is sent first. The row must
    // still be selected after both.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, xyz.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, xyz.center());
  });
  EXPECT_EQ(title, QStringLiteral("History of XYZ"));
  EXPECT_EQ(records, 1u);
  EXPECT_TRUE(list->item(2)->isSelected());
  EXPECT_TRUE(h_.fakes.messages.shown.empty());
}

TEST_F(HistoryWindowTest, TheWindowMenusItemShowsTheSelectedTickersHistory) {
  CBrantorDlg& w = h_.start();
  QAction* history = test::SystemMenu(w)->findChild<QAction*>(QStringLiteral("historyAction"));
  ASSERT_TRUE(history);
  history->trigger();
  EXPECT_EQ(h_.fakes.messages.shown,
            (std::vector<ShownMessage>{{ShownMessage::kStop, "No ticker selected!"}}));
  // The fake keeps the messages it has been shown, so they are cleared for the count of 1 further
  // down to cover only what comes later.
  h_.fakes.messages.shown.clear();

  test::SelectRows(w.tickers().widget(), {0});
  EXPECT_EQ(OpenedChart([&] { history->trigger(); }),
            (std::pair<QString, std::uint64_t>{QStringLiteral("History of ABC"), 2}));

  // Row 1 is NEW, which has no history file. That is reported as information, unlike the stop
  // message for a missing selection.
  test::SelectRows(w.tickers().widget(), {1});
  w.tickers().widget()->setCurrentRow(1, QItemSelectionModel::Select);
  history->trigger();
  ASSERT_EQ(h_.fakes.messages.shown.size(), 1u);
  EXPECT_EQ(h_.fakes.messages.shown[0].kind, ShownMessage::kInformation);
  // rfind with position 0 can match only at the start, so this tests how the message begins and
  // leaves the rest open.
  EXPECT_EQ(h_.fakes.messages.shown[0].text.rfind("No price history of NEW yet", 0), 0u)
      << h_.fakes.messages.shown[0].text;
}

TEST(HistoryOfGetTest, GetKeepsARecordOfEveryPageWhoseQuoteIsNewOverOneOrFourConnections) {
  test::RawHttpServer server;
  server.setHandler([](const test::RawRequest& r) {
    // The ticker is what stands between s= and the next &, so a target with s=ABC&d=c gives ABC.
    const std::size_t s = r.target.find("s=") + 2;
    const std::string ticker = r.target.substr(s, r.target.find('&') - s);
    // XYZ gets a quote that is no number, so each run has one ticker that fails beside two that
    // succeed.
    return test::RawResponse::Ok(Page(ticker, ticker == "XYZ" ? "N/A" : "12 1/8"));
  });
  for (int connections : {1, 4}) {
    SCOPED_TRACE(connections);
    // A new harness for each connection count starts again from the seeded files; otherwise the
    // records of the first pass would already be there in the second.
    MainWindowHarness h;
    SeedHistories(h);
    h.settings.quoteHost = server.hostPort();
    h.settings.connections = connections;
    CBrantorDlg& w = h.start();
    for (int run = 0; run < 2; ++run) {
      // Made anew for each run and before the click, so that it is in place while the click is
      // handled.
      test::ModalAnswers dialogs;
      w.button(kIdGetTickerPages)->click();
    }
    // The second run's pages show the same quotes: no new records.
    EXPECT_EQ(ReadFile(h.dir.file("history/ABC.csv")),
              kHeader +
                  "1998-06-01,4:01PM,11,0,0,1,classic\n"
                  "1998-06-02,4:01PM,12,0,0,1,classic\n"
                  "1998-06-08,4:01PM,12.125,-0.125,-1,2000,classic\n");
    // NEW had no file before, so the first record also creates the file with its header. The quote
    // 12 1/8 is kept as 12.125.
    EXPECT_EQ(ReadFile(h.dir.file("history/NEW.csv")),
              kHeader + "1998-06-08,4:01PM,12.125,-0.125,-1,2000,classic\n");
    // The page without a usable quote leaves the history of XYZ exactly as it was seeded.
    EXPECT_EQ(ReadFile(h.dir.file("history/XYZ.csv")),
              kHeader + "1998-06-02,4:01PM,5,0,0,1,classic\n");
    const std::string problem =
        HistoryProblemsText({"XYZ: no record: the quote \"N/A\" is not a number"});
    // Both runs meet the same unusable quote, so the message is expected twice, once for each run.
    EXPECT_EQ(h.fakes.messages.shown, (std::vector<ShownMessage>{{ShownMessage::kStop, problem},
                                                                 {ShownMessage::kStop, problem}}));
  }
}

}  // namespace
}  // namespace pw
