// Get ... through a sources file in the window: the fallbacks and the
// tickers no entry served are told after the job, and the headlines of
// the fetched feeds fill the list.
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
using test::RawRequest;
using test::RawResponse;
using test::ShownMessage;
using Seen = ModalAnswers::Seen;

// An answer with every value of the quote row, which also makes a record
// of the price history.
const char kAnswer[] =
    R"({"price": 7, "time": "16:01", "change": 0.5, "pct": 7.69, "volume": 900})";
// Ties each value of the quote row to its place in kAnswer, "/pct" for the percentage for example.
// The text is appended to both quotes entries, and has to come before the next table header to
// belong to its entry.
const std::string kFields =
    "quote = \"/price\"\ntime = \"/time\"\nchange = \"/change\"\nchange_percent = \"/pct\"\n"
    "volume = \"/volume\"\n";

// AAA gets its quote from the second entry after a 404 from the first; BAD gets none from either,
// but still has its headlines.
TEST(GetTickerPagesWithSourcesTest, FallbacksAndTickersWithoutAQuoteRowAreTold) {
  RawHttpServer server;
  server.setHandler([](const RawRequest& r) {
    // The path is tested before the ticker, so BAD also gets the 404 from the first entry and its
    // feed is answered normally. Only the backup entry comes to the "{}" answer.
    if (r.target.starts_with("/primary")) return RawResponse::WithStatus(404, "Not Found", "");
    if (r.target.starts_with("/feed"))
      return RawResponse::Ok(
          "<rss><channel><item><title>Quarterly figures</title><link>http://n.example/q</link>"
          "<pubDate>Mon, 08 Jun 1998 10:00:00 GMT</pubDate></item></channel></rss>");
    if (r.target.find("s=BAD") != std::string::npos) return RawResponse::Ok("{}");
    return RawResponse::Ok(kAnswer);
  });
  const std::string host = server.hostPort();
  MainWindowHarness h;
  h.seed("t_list.txt", "AAA\r\nBAD\r\n");
  // The order of the quotes entries is the order in which they are tried: backup is asked after
  // primary has failed.
  h.seed("sources.toml", "[[quotes]]\nname = \"primary\"\nurl = \"http://" + host +
                             "/primary?s={ticker}\"\nformat = \"json\"\n" + kFields +
                             "\n"
                             "[[quotes]]\nname = \"backup\"\nurl = \"http://" +
                             host + "/backup?s={ticker}\"\nformat = \"json\"\n" + kFields +
                             "\n"
                             "[[headlines]]\nname = \"news\"\nurl = \"http://" +
                             host + "/feed?s={ticker}\"\nformat = \"feed\"\n");
  CBrantorDlg& w = h.start();
  ModalAnswers dialogs;
  w.button(kIdGetTickerPages)->click();

  EXPECT_EQ(dialogs.seen,
            (std::vector<Seen>{{"CMessage", kQuoteCompletedText}, {"pw::CNewsDlg", {}}}));
  // AAA appears only in the information and BAD only in the stop message, which lists the reason
  // of each entry tried.
  EXPECT_EQ(h.fakes.messages.shown,
            (std::vector<ShownMessage>{
                {ShownMessage::kInformation,
                 "These answers came from a later entry of the sources file:\n"
                 "AAA: quotes from backup (primary: HTTP 404)"},
                {ShownMessage::kStop,
                 "These tickers gave no quote row:\n"
                 "BAD: no quotes (primary: HTTP 404; backup: no quote)"},
            }));
  // The answer is stored byte for byte, with .json as its ending.
  EXPECT_EQ(test::ReadFile(w.workspace().tickerDir + "AAA.json"), kAnswer);
  // With no quote for BAD, only the headlines entry is recorded: its kind, its format and its
  // name.
  EXPECT_EQ(test::ReadFile(w.workspace().tickerDir + "BAD.source"), "headlines feed news\n");
  EXPECT_TRUE(w.button(kIdGetTickerPages)->isEnabled());
}

}  // namespace
}  // namespace pw
