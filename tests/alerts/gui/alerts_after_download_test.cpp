// The price alerts in the window: after Get ..., before the headline
// filter, one message with the rules that fired, or a notification.
#include "alerts/gui/alerts_after_download.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "support/gui/main_window_fixture.h"
#include "support/raw_http_server.h"
#include "transfer/gui/transfer_gui_support.h"
#include "transfer/gui/transfer_texts.h"

namespace pw {
namespace {

using test::MainWindowHarness;
using test::ModalAnswers;
using test::RawHttpServer;
using test::RawResponse;
using test::ShownMessage;
using Seen = ModalAnswers::Seen;

// A quote page whose row is ticker, 4:01PM, quote, +1/4, +2.04%, 1,234,500.
std::string Page(const std::string& ticker, const std::string& quote) {
  return "<table><tr><th>More Info</th></tr>\n<tr><td>" + ticker + "</td><td>4:01PM</td><td>" +
         quote + "</td>\n<td>+1/4</td><td>+2.04%</td><td>1,234,500</td>\n<td>Chart</td></tr>\n";
}

// The three responses are queued in the order of the tickers in the list, since a page is served
// by its place in the queue and not by the ticker asked for. One run of Get ... uses them up; a
// test that runs it again has to queue three more.
class AlertsAfterDownloadTest : public ::testing::Test {
 protected:
  AlertsAfterDownloadTest() {
    // The list, the pages and the host are put in place before getPages starts the window. A test
    // adds its rule file and its own settings before that call too.
    h_.seed("t_list.txt", "IBM\r\nMSFT\r\nZED\r\n");
    server_.enqueue(RawResponse::Ok(Page("IBM", "151 1/4")));
    server_.enqueue(RawResponse::Ok(Page("MSFT", "N/A")));
    server_.enqueue(RawResponse::Ok(Page("ZED", "3")));
    h_.settings.quoteHost = server_.hostPort();
  }

  // Get ... over the whole list; what was shown, and how many modal
  // dialogs had opened when each message came.
  std::vector<std::pair<ShownMessage, std::size_t>> getPages(ModalAnswers& dialogs) {
    CBrantorDlg& w = h_.start();
    std::vector<std::pair<ShownMessage, std::size_t>> shown;
    // The hook notes each message at the moment it is shown. That is the only time at which its
    // place among the dialogs can be read.
    h_.fakes.messages.onShow = [&](const ShownMessage& m) {
      // MSFT's N/A is no quote for the price history either; that message
      // is the history's own.
      if (m.text.rfind("These quotes were not added to the price history", 0) == 0) return;
      // The count tells the order: 1 means the completion message had come and the filter dialog
      // had not.
      shown.emplace_back(m, dialogs.seen.size());
    };
    // The messages are collected as soon as click() returns, so the download and its dialogs have
    // to be finished within it.
    w.button(kIdGetTickerPages)->click();
    // The hook refers to shown and dialogs, which do not outlive the call and its caller. It is
    // removed here so that a later click on the same window does not write through dead
    // references.
    h_.fakes.messages.onShow = nullptr;
    return shown;
  }

  MainWindowHarness h_;
  RawHttpServer server_;
};

// What ModalAnswers should have seen, as the dialog's class name and its text. The filter dialog
// is expected with an empty text.
const Seen kCompleted{"CMessage", kQuoteCompletedText};
const Seen kFilterDialog{"pw::CNewsDlg", {}};

TEST_F(AlertsAfterDownloadTest, TheRulesThatFireAreOneMessageBeforeTheFilterDialog) {
  h_.seed("alerts.txt", "IBM quote > 150\n* change% >= 2\nMSFT quote < 1\nIBM volume < 1\n");
  ModalAnswers dialogs;
  const auto shown = getPages(dialogs);
  EXPECT_EQ(dialogs.seen, (std::vector<Seen>{kCompleted, kFilterDialog}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first,
            (ShownMessage{ShownMessage::kInformation,
                          "These price alerts fired:\n"
                          "IBM quote 151 1/4 > 150\n"
                          "IBM change% +2.04% >= 2\n"
                          "MSFT change% +2.04% >= 2\n"
                          "ZED change% +2.04% >= 2\n\n"
                          "Not checked:\n"
                          "MSFT: quote \"N/A\" is no number; not checked: the rule of line 3"}));
  // After the result message, before the filter.
  EXPECT_EQ(shown[0].second, 1u);
  // notify is left off here, so nothing may go to the desktop as well.
  EXPECT_TRUE(h_.fakes.notifier.sent.empty());
}

// The summary carries the count and the body one line for each rule. ZED's quote of 3 fires <= 3
// exactly at its limit.
TEST_F(AlertsAfterDownloadTest, WithNotifyTheyAreANotificationInstead) {
  h_.seed("alerts.txt", "IBM quote > 150\nZED quote <= 3\n");
  h_.settings.notify = true;
  ModalAnswers dialogs;
  const auto shown = getPages(dialogs);
  EXPECT_TRUE(shown.empty());
  // Exactly one notification for both rules, and the check has to stop the test here because the
  // next lines read the first entry.
  ASSERT_EQ(h_.fakes.notifier.sent.size(), 1u);
  EXPECT_EQ(h_.fakes.notifier.sent[0].summary, "2 price alerts fired");
  EXPECT_EQ(h_.fakes.notifier.sent[0].body, "IBM quote 151 1/4 > 150\nZED quote 3 <= 3");
  EXPECT_EQ(dialogs.seen, (std::vector<Seen>{kCompleted, kFilterDialog}));
}

// Fired alerts must not be lost when the desktop cannot show them, so they fall back to the
// message, with the reason added at the end.
TEST_F(AlertsAfterDownloadTest, ANotificationThatCannotBeSentIsTheMessageWithWhy) {
  h_.seed("alerts.txt", "IBM quote > 150\n");
  h_.settings.notify = true;
  h_.fakes.notifier.failure = Status::Error("there is no session bus");
  ModalAnswers dialogs;
  const auto shown = getPages(dialogs);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first.text,
            "These price alerts fired:\nIBM quote 151 1/4 > 150\n\n"
            "The desktop notification was not sent: there is no session bus.");
}

// Three runs in one window with the rule file changed in between: none, one whose rule does not
// fire, and one with a mistake. The file therefore has to be read again for each download. Each
// run has its own ModalAnswers, so the dialogs seen start from nothing.
TEST_F(AlertsAfterDownloadTest, NoRuleFileOrNoRuleFiredSaysNothingAndABadRuleIsNamed) {
  {
    ModalAnswers dialogs;
    EXPECT_TRUE(getPages(dialogs).empty());
    EXPECT_EQ(dialogs.seen, (std::vector<Seen>{kCompleted, kFilterDialog}));
  }
  h_.fakes.messages.shown.clear();  // the price history's word on MSFT's N/A
  h_.seed("alerts.txt", "IBM quote > 1000\n");
  // The first run used up the pages of the constructor. A quote of 1 is far from 1000, so the rule
  // cannot fire.
  for (int i = 0; i < 3; ++i) server_.enqueue(RawResponse::Ok(Page("X", "1")));
  {
    ModalAnswers dialogs;
    // The window is already running, so it is reached with window() and not started again.
    // getPages is not used here, and the messages are read from the fake's own list.
    h_.window().button(kIdGetTickerPages)->click();
    EXPECT_TRUE(h_.fakes.messages.shown.empty());
  }
  h_.seed("alerts.txt", "IBM quote > 1\nIBM quote == 1\n");
  for (int i = 0; i < 3; ++i) server_.enqueue(RawResponse::Ok(Page("X", "1")));
  {
    ModalAnswers dialogs;
    h_.window().button(kIdGetTickerPages)->click();
    ASSERT_EQ(h_.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(h_.fakes.messages.shown[0],
              (ShownMessage{ShownMessage::kStop, "The price alerts were not checked:\n" +
                                                     h_.dir.file("alerts.txt") +
                                                     " line 2: \"==\" is no operator: <, <=, > "
                                                     "or >="}));
    // A mistake in the rules does not hold up the download: the filter dialog still follows.
    EXPECT_EQ(dialogs.seen, (std::vector<Seen>{kCompleted, kFilterDialog}));
  }
}

// A missing alerts.txt is silent because having no rules is normal. A file named in the settings
// is one the user counts on, so its absence is an error that gives the full path.
TEST_F(AlertsAfterDownloadTest, ARuleFileTheSettingsNameMustBeThere) {
  h_.settings.alertsFile = "mine.txt";
  ModalAnswers dialogs;
  const auto shown = getPages(dialogs);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first.kind, ShownMessage::kStop);
  EXPECT_NE(shown[0].first.text.find(h_.dir.file("mine.txt")), std::string::npos)
      << shown[0].first.text;
}

// 25 alerts give a heading, the first 20 lines (0 to 19) and a line for the other 5. That is 22
// lines with 21 line feeds between them and none at the end. With nothing fired and nothing
// unchecked the text is empty, which is how a caller knows there is nothing to show.
TEST(FiredAlertsTextTest, LongListsAreCut) {
  std::vector<std::string> fired;
  for (int i = 0; i < 25; ++i) fired.push_back("T quote " + std::to_string(i) + " > 0");
  const std::string text = FiredAlertsText(fired, {});
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
  EXPECT_TRUE(text.ends_with("T quote 19 > 0\n... and 5 more.")) << text;
  EXPECT_EQ(FiredAlertsText({}, {}), "");
}

}  // namespace
}  // namespace pw
