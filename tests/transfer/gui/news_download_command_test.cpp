/*
 * Drives the news download through the main window: headlines pointing at local servers are listed
 * and selected, the get-news button is clicked, and the requests, news rows, stored files and
 * messages are compared with what the run should leave. The click returns only when the run is
 * over, so the checks can follow it directly. Whatever has to happen in the middle of a run is
 * therefore planted beforehand, in the Ctrl key's query hook or in a server's handler. Settings
 * and a replacement key are given to the harness before start().
 */
#include "transfer/gui/news_download_command.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>

#include "archive/article_rewrite.h"
#include "support/gui/main_window_fixture.h"
#include "support/gui/posted_ctrl_key.h"
#include "support/raw_http_server.h"
#include "support/tls_test_server.h"
#include "transfer/gui/transfer_gui_support.h"
#include "transfer/gui/transfer_texts.h"
#include "transfer/news_download.h"

namespace pw {
namespace {

using test::AddHeadline;
using test::AddNews;
using test::MainWindowHarness;
using test::ModalAnswers;
using test::NewsRows;
using test::RawHttpServer;
using test::RawResponse;
using test::ReadFile;

// A stored body without markup: the page's policy, then the body.
std::string Stored(const std::string& body) {
  return std::string(kStoredPagePolicy) + body;
}
using test::RequestLine;
using test::RequestLines;
using test::SelectRows;
using test::ShownMessage;
using test::WriteFile;
using Rows = std::vector<std::pair<std::string, std::string>>;
using Messages = std::vector<ShownMessage>;

// A run that is neither refused nor ended by exit closes with kCompleted or kCanceled. kDuplicate
// comes once for each refused headline, so it can appear several times before that.
const ShownMessage kCompleted{ShownMessage::kInformation, kNewsCompletedText};
const ShownMessage kCanceled{ShownMessage::kInformation, kTransmissionCanceledText};
const ShownMessage kDuplicate{ShownMessage::kStop, kNewsDuplicateText};

std::string NewsCaption(CBrantorDlg& w) {
  return FromQString(w.caption(kIdNewsCaption)->text());
}

// Takes the rows present at the moment of the call, so it belongs after the last AddHeadline; a
// headline added later stays unselected.
void SelectAllHeadlines(CBrantorDlg& w) {
  std::vector<int> rows;
  for (int i = 0; i < w.headlines().widget()->count(); ++i) rows.push_back(i);
  SelectRows(w.headlines().widget(), rows);
}

// Holds after completed, canceled and refused runs alike: both download buttons usable again, the
// bar back at zero and the status text reset.
void ExpectIdle(CBrantorDlg& w) {
  EXPECT_TRUE(w.button(kIdGetNews)->isEnabled());
  EXPECT_TRUE(w.button(kIdGetTickerPages)->isEnabled());
  EXPECT_EQ(test::ProgressBar(w)->value(), 0);
  EXPECT_EQ(w.statusText(1), "...");
}

TEST(GetNewsTest, CtrlDuringTheThirdOfFiveCompletesItAndFetchesNoMore) {
  MainWindowHarness h;
  RawHttpServer server;
  CBrantorDlg& w = h.start();
  for (int i = 1; i <= 5; ++i) {
    server.enqueue(RawResponse::Ok("article " + std::to_string(i)));
    AddHeadline(w, "Story " + std::to_string(i), server.url("/a" + std::to_string(i) + ".html"));
  }
  AddHeadline(w, "Not chosen", server.url("/not.html"));
  SelectRows(w.headlines().widget(), {0, 1, 2, 3, 4});

  // Five headlines are selected, so each finished one adds 100 / 5 = 20. Three give 20, 40, 60,
  // and the end of the run sets the bar back to 0.
  std::vector<int> progress;
  // Context object of the connection. Declared after progress, it is destroyed first, which
  // disconnects the lambda before the vector it writes to is gone.
  QObject probe;
  QObject::connect(test::ProgressBar(w), &QProgressBar::valueChanged, &probe,
                   [&](int v) { progress.push_back(v); });
  // Stays true only if both buttons are disabled at each query. It would also stay true if the
  // hook never ran, but then no press would cancel the run and the checks below would fail.
  bool downloadButtonsOff = true;
  h.fakes.ctrlKey.onQuery = [&](int query) {
    downloadButtonsOff = downloadButtonsOff && !w.button(kIdGetTickerPages)->isEnabled() &&
                         !w.button(kIdGetNews)->isEnabled();
    if (query == 1) w.runCommand(kIdGetTickerPages);  // must not start inside the run
    // Query 3 follows the third headline.
    if (query == 3) h.fakes.ctrlKey.press();
  };
  ModalAnswers dialogs;
  w.button(kIdGetNews)->click();

  // The press at query 3 comes when the third article is already done, so three requests were made
  // and the fourth is not begun. The sixth headline was never selected.
  EXPECT_EQ(RequestLines(server),
            (std::vector<std::string>{"GET /a1.html HTTP/1.1", "GET /a2.html HTTP/1.1",
                                      "GET /a3.html HTTP/1.1"}));
  EXPECT_EQ(
      NewsRows(w),
      (Rows{{"Story 1", "news0.html"}, {"Story 2", "news1.html"}, {"Story 3", "news2.html"}}));
  EXPECT_EQ(ReadFile(w.workspace().newsDir + "news2.html"), Stored("article 3"));
  EXPECT_EQ(h.fakes.messages.shown, (Messages{kCanceled}));
  EXPECT_EQ(progress, (std::vector<int>{20, 40, 60, 0}));
  EXPECT_EQ(NewsCaption(w), "Newslist [3]:    ");
  EXPECT_TRUE(downloadButtonsOff);
  EXPECT_TRUE(dialogs.seen.empty());
  ExpectIdle(w);
}

// The press arrives as a key event while an article is on its way, and
// is delivered only when the run handles its events.
TEST(GetNewsTest, CtrlTappedDuringAnArticleStopsTheRunAfterIt) {
  // The second case taps during the only article. Nothing is left to skip, yet the run must still
  // report itself canceled, not completed.
  struct Case {
    int headlines;
    int tappedDuring;
  } cases[] = {{5, 3}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tappedDuring) + " of " + std::to_string(c.headlines));
    // Declared before the harness, which keeps a pointer to it, so that it outlives the window.
    test::PostedCtrlKey ctrl;
    MainWindowHarness h;
    h.ctrlKey = &ctrl;
    RawHttpServer server;
    const std::string tapped = "/a" + std::to_string(c.tappedDuring) + ".html";
    server.setHandler([&](const test::RawRequest& request) {
      // Posted before the answer is returned, so the key event is already waiting while the client
      // still waits for the article.
      if (request.target == tapped) ctrl.postPress();
      return RawResponse::Ok("article");
    });
    CBrantorDlg& w = h.start();
    for (int i = 1; i <= c.headlines; ++i)
      AddHeadline(w, "Story " + std::to_string(i), server.url("/a" + std::to_string(i) + ".html"));
    SelectAllHeadlines(w);
    w.button(kIdGetNews)->click();
    // The article being fetched at the tap is finished and listed, so requests and rows both equal
    // tappedDuring: 3 of 5, then 1 of 1.
    EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(c.tappedDuring));
    EXPECT_EQ(w.news().widget()->count(), c.tappedDuring);
    EXPECT_EQ(h.fakes.messages.shown, (Messages{kCanceled}));
    ExpectIdle(w);
  }
}

TEST(GetNewsTest, ArticleTakesTheLowestFreeNumber) {
  MainWindowHarness h;
  RawHttpServer server;
  CBrantorDlg& w = h.start();
  const std::string dir = w.workspace().newsDir;
  // Files 0 to 5 exist and 3 is then removed. The first article fills the gap at 3; the second
  // finds 4 and 5 taken and gets 6.
  for (int j = 0; j < 6; ++j) WriteFile(dir + NewsFileName(j), "kept");
  std::remove((dir + "news3.html").c_str());
  AddHeadline(w, "First", server.url("/1.html"));
  AddHeadline(w, "Second", server.url("/2.html"));
  SelectAllHeadlines(w);
  w.button(kIdGetNews)->click();
  EXPECT_EQ(NewsRows(w), (Rows{{"First", "news3.html"}, {"Second", "news6.html"}}));
  // No answer was queued, so "ok" is what the test server sends by itself.
  EXPECT_EQ(ReadFile(dir + "news3.html"), Stored("ok"));
  EXPECT_EQ(ReadFile(dir + "news5.html"), "kept");
  EXPECT_EQ(h.fakes.messages.shown, (Messages{kCompleted}));
  EXPECT_EQ(NewsCaption(w), "Newslist [2]:    ");
}

TEST(GetNewsTest, HeadlineAlreadyListedInAnyCaseIsRefusedAndTheRunGoesOn) {
  MainWindowHarness h;
  RawHttpServer server;
  CBrantorDlg& w = h.start();
  // The listed title covers the shorter "big news today" in another case, so that headline is
  // refused. The reverse does not hold: the fourth headline is longer than the listed title and is
  // fetched.
  AddNews(w, "Big News Today (Reuters)", "news0.html");
  WriteFile(w.workspace().newsDir + "news0.html", "older article");
  AddHeadline(w, "big news today", server.url("/dup.html"));
  AddHeadline(w, "Fresh story", server.url("/fresh.html"));
  // Equal to the headline just before it, which is listed by the time this one is looked at: the
  // check also sees entries added during the same run.
  AddHeadline(w, "Fresh story", server.url("/fresh-again.html"));
  AddHeadline(w, "BIG NEWS TODAY (REUTERS) and more", server.url("/longer.html"));
  SelectAllHeadlines(w);
  w.button(kIdGetNews)->click();
  // Neither refused headline appears here, so the duplicate check comes before the request.
  EXPECT_EQ(RequestLines(server),
            (std::vector<std::string>{"GET /fresh.html HTTP/1.1", "GET /longer.html HTTP/1.1"}));
  EXPECT_EQ(NewsRows(w), (Rows{{"Big News Today (Reuters)", "news0.html"},
                               {"Fresh story", "news1.html"},
                               {"BIG NEWS TODAY (REUTERS) and more", "news2.html"}}));
  EXPECT_EQ(h.fakes.messages.shown, (Messages{kDuplicate, kDuplicate, kCompleted}));
  ExpectIdle(w);
}

TEST(GetNewsTest, AnArticleComesWithItsPicturesWithoutItsScriptsAndIsFoundBySearch) {
  MainWindowHarness h;
  RawHttpServer server;
  // The picture addresses are relative and resolve against the article's own: "p.png" in
  // /a/story.html is asked for as /a/p.png. The one that is missing falls through to the 404.
  server.setHandler([](const test::RawRequest& r) {
    if (r.target == "/a/story.html")
      return RawResponse::Ok(
          "<p onclick=\"steal()\">Acme merger</p><script>steal()</script>"
          "<img src=\"p.png\"><img src=\"gone.png\">");
    if (r.target == "/a/p.png") return RawResponse::Ok("PNG");
    return RawResponse::WithStatus(404, "Not Found", "no");
  });
  CBrantorDlg& w = h.start();
  AddHeadline(w, "Acme merger", server.url("/a/story.html"));
  SelectAllHeadlines(w);
  ModalAnswers dialogs;
  w.button(kIdGetNews)->click();
  EXPECT_EQ(NewsRows(w), (Rows{{"Acme merger", "news0.html"}}));
  const std::string dir = w.workspace().newsDir;
  // The script element is gone, and "<p >" keeps the space that stood before the removed onclick.
  // The fetched picture now points to its local copy, while the missing one keeps its source as
  // written.
  EXPECT_EQ(ReadFile(dir + "news0.html"),
            Stored("<p >Acme merger</p><img src=\"news0_files/0.png\"><img src=\"gone.png\">"));
  EXPECT_EQ(ReadFile(dir + "news0_files/0.png"), "PNG");
  // A missing picture does not make the run fail: the completed message still comes first, and a
  // second one names the article's file, the picture's address and the reason.
  ASSERT_EQ(h.fakes.messages.shown.size(), 2u);
  EXPECT_EQ(h.fakes.messages.shown[0], kCompleted);
  EXPECT_NE(h.fakes.messages.shown[1].text.find("news0.html: " + server.url("/a/gone.png") +
                                                ": the server answered 404"),
            std::string::npos)
      << h.fakes.messages.shown[1].text;
}

TEST(GetNewsTest, FailingArticlesAreSkippedAndNamedAfterTheRunAndDoNotStopTheOthers) {
  MainWindowHarness h;
  RawHttpServer server;
  // Answers are used in the order of the requests. Only four of the six headlines reach this
  // server, so these go to /1, /reset, /cut and /2; the refused port and the ftp address use up
  // none.
  server.enqueue(RawResponse::Ok("body 1"));
  server.enqueue(RawResponse().reset());
  server.enqueue(RawResponse::ResetMidBody(std::string(1500, 'c')));
  server.enqueue(RawResponse::Ok("body 2"));
  CBrantorDlg& w = h.start();
  AddHeadline(w, "Fine", server.url("/1.html"));
  const std::string refused = "127.0.0.1:" + std::to_string(test::RefusedPort());
  AddHeadline(w, "Refused", "http://" + refused + "/r.html");
  AddHeadline(w, "Reset", server.url("/reset.html"));
  AddHeadline(w, "Not the web", "ftp://127.0.0.1/f.html");
  AddHeadline(w, "Cut short", server.url("/cut.html"));
  AddHeadline(w, "Also fine", server.url("/2.html"));
  SelectAllHeadlines(w);
  w.button(kIdGetNews)->click();
  // The design's result first, then each article that did not come whole,
  // in the order of the run, with why.
  ASSERT_EQ(h.fakes.messages.shown.size(), 2u);
  EXPECT_EQ(h.fakes.messages.shown[0], kCompleted);
  const ShownMessage& failed = h.fakes.messages.shown[1];
  EXPECT_EQ(failed.kind, ShownMessage::kStop);
  // Each part stops where the reason for the network failure begins, so the test does not depend
  // on its wording.
  const std::vector<std::string> parts = {
      "These articles could not be fetched whole:\nCannot download http://" + refused +
          "/r.html: " + refused + ": ",
      "\nCannot download " + server.url("/reset.html") + ": " + server.hostPort() + ": ",
      "\nNot an http address: ftp://127.0.0.1/f.html",
      "\nOnly the start of " + server.url("/cut.html") +
          " came (kept as news1.html): " + server.hostPort() + ": ",
  };
  // Each search starts at the previous match, so the parts must appear in the order of the run,
  // not merely somewhere in the text.
  std::size_t at = 0;
  for (const std::string& part : parts) {
    at = failed.text.find(part, at);
    ASSERT_NE(at, std::string::npos) << part << "\nin\n" << failed.text;
  }
  // One line break before each of the four failures, so no further article is named.
  EXPECT_EQ(std::count(failed.text.begin(), failed.text.end(), '\n'), 4) << failed.text;
  EXPECT_EQ(server.requests().size(), 4u);
  // An article cut short keeps its entry and what arrived.
  EXPECT_EQ(
      NewsRows(w),
      (Rows{{"Fine", "news0.html"}, {"Cut short", "news1.html"}, {"Also fine", "news2.html"}}));
  const std::string dir = w.workspace().newsDir;
  EXPECT_EQ(ReadFile(dir + "news1.html"), Stored(std::string(1500, 'c')));
  EXPECT_EQ(ReadFile(dir + "news2.html"), Stored("body 2"));
  EXPECT_FALSE(test::FileExists(dir + "news3.html"));
  ExpectIdle(w);
}

TEST(GetNewsTest, HttpsArticlesAreVerifiedAndOneThatFailsIsNamedAfterTheRun) {
  // Each server has an authority of its own and only this one's is put in the settings, so the
  // other's certificate is well formed but has no trusted issuer.
  test::TlsTestServer trusted;
  test::TlsTestServer untrusted;
  RawHttpServer plain;
  MainWindowHarness h;
  h.settings.caFile = trusted.caFile();
  CBrantorDlg& w = h.start();
  AddHeadline(w, "Secure", trusted.url("/s.html"));
  AddHeadline(w, "Not trusted", untrusted.url("/u.html"));
  AddHeadline(w, "Plain", plain.url("/p.html"));
  SelectAllHeadlines(w);
  w.button(kIdGetNews)->click();

  EXPECT_EQ(NewsRows(w), (Rows{{"Secure", "news0.html"}, {"Plain", "news1.html"}}));
  EXPECT_EQ(ReadFile(w.workspace().newsDir + "news0.html"), Stored("secure /s.html"));
  ASSERT_EQ(h.fakes.messages.shown.size(), 2u);
  EXPECT_EQ(h.fakes.messages.shown[0], kCompleted);
  const ShownMessage& failed = h.fakes.messages.shown[1];
  EXPECT_EQ(failed.kind, ShownMessage::kStop);
  const std::string head = "These articles could not be fetched whole:\nCannot download " +
                           untrusted.url("/u.html") + ": " + untrusted.hostPort() +
                           ": The server's certificate could not be verified: ";
  // rfind with position 0 can match only at the start, so this checks that the text begins with
  // head.
  EXPECT_EQ(failed.text.rfind(head, 0), 0u) << failed.text;
  // No line break after head means that this is the only article named.
  EXPECT_EQ(failed.text.find('\n', head.size()), std::string::npos) << failed.text;
  // The handshake fails before any http is sent, so the address asked for never reaches a server
  // that was not verified.
  EXPECT_TRUE(untrusted.requests().empty());
  ExpectIdle(w);
}

TEST(GetNewsTest, ArticlePastTheSizeLimitIsSkippedAndNamedLikeOneThatCannotBeFetched) {
  MainWindowHarness h;
  // The limit is inclusive: 20001 bytes are refused and exactly 20000 are kept. The endless answer
  // shows that the count is taken while bytes arrive, since waiting for its end would hang the
  // run.
  h.settings.maxPageBytes = 20000;
  RawHttpServer server;
  server.enqueue(RawResponse::Ok(std::string(20001, 'a')));
  server.enqueue(RawResponse::Trickle(std::string(1000, 'b'), 1));  // never ends
  server.enqueue(RawResponse::Ok(std::string(20000, 'c')));
  CBrantorDlg& w = h.start();
  AddHeadline(w, "One byte too many", server.url("/1.html"));
  AddHeadline(w, "Endless", server.url("/2.html"));
  AddHeadline(w, "Just fits", server.url("/3.html"));
  SelectAllHeadlines(w);
  w.button(kIdGetNews)->click();
  EXPECT_EQ(server.requests().size(), 3u);
  EXPECT_EQ(NewsRows(w), (Rows{{"Just fits", "news0.html"}}));
  const std::string dir = w.workspace().newsDir;
  EXPECT_EQ(ReadFile(dir + "news0.html"), Stored(std::string(20000, 'c')));
  // A single entry in the folder: the two refused articles leave no partial file, unlike an
  // article cut short by the connection, whose beginning is kept.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                          std::filesystem::directory_iterator()),
            1);
  const std::string tooLong =
      server.hostPort() + ": The answer is longer than the limit of 20000 bytes.";
  EXPECT_EQ(h.fakes.messages.shown,
            (Messages{kCompleted,
                      {ShownMessage::kStop,
                       "These articles could not be fetched whole:"
                       "\nCannot download " +
                           server.url("/1.html") + ": " + tooLong + "\nCannot download " +
                           server.url("/2.html") + ": " + tooLong}}));
  ExpectIdle(w);
}

TEST(GetNewsTest, ArticleFileThatCannotBeCreatedTakesItsEntryBackAndStops) {
  MainWindowHarness h;
  RawHttpServer server;
  CBrantorDlg& w = h.start();
  AddNews(w, "Older", "news7.html");
  AddHeadline(w, "First", server.url("/1.html"));
  AddHeadline(w, "Second", server.url("/2.html"));
  SelectAllHeadlines(w);
  // Removed only after the window has started and the headlines are selected, so the failure comes
  // when the first article's file is to be created.
  std::filesystem::remove_all(w.workspace().newsDir);
  w.button(kIdGetNews)->click();

  // Unlike a failed download, a file that cannot be created ends the run: the second headline is
  // never asked for.
  EXPECT_EQ(server.requests().size(), 1u);
  // The entry for "First" is taken back, so no row is left pointing to a file that does not exist.
  // The older row stays.
  EXPECT_EQ(NewsRows(w), (Rows{{"Older", "news7.html"}}));
  ASSERT_EQ(h.fakes.messages.shown.size(), 2u);
  EXPECT_EQ(h.fakes.messages.shown[0].kind, ShownMessage::kStop);
  EXPECT_NE(h.fakes.messages.shown[0].text.find(w.workspace().newsDir + "news0.html"),
            std::string::npos)
      << h.fakes.messages.shown[0].text;
  EXPECT_EQ(h.fakes.messages.shown[1], kCanceled);
  EXPECT_EQ(NewsCaption(w), "Newslist [1]:    ");
  ExpectIdle(w);
}

// Two separate limits: the first case fills the list, the second fills the folder with empty files
// so that no number is free. Either must stop the run before a request is made.
TEST(GetNewsTest, FullNewslistOrUsedUpFileNumbersStopBeforeAnyRequest) {
  struct Case {
    const char* name;
    void (*fill)(CBrantorDlg&);
    const char* notice;
  } cases[] = {
      {"1000 entries",
       [](CBrantorDlg& w) {
         for (int k = 0; k < kNewsCapacity; ++k)
           AddNews(w, "n" + std::to_string(k), NewsFileName(k));
       },
       kNewsListFullText},
      {"1000 files",
       [](CBrantorDlg& w) {
         for (int j = 0; j < kNewsFileNumbers; ++j)
           WriteFile(w.workspace().newsDir + NewsFileName(j), "");
       },
       kNewsNumbersUsedText},
  };
  for (const Case& c : cases) {
    MainWindowHarness h;
    RawHttpServer server;
    CBrantorDlg& w = h.start();
    c.fill(w);
    // Counted after the fill, so the later check shows that the run itself added no row.
    const int before = w.news().widget()->count();
    AddHeadline(w, "Fresh", server.url("/1.html"));
    AddHeadline(w, "Fresher", server.url("/2.html"));
    SelectAllHeadlines(w);
    w.button(kIdGetNews)->click();
    EXPECT_TRUE(server.requests().empty()) << c.name;
    EXPECT_EQ(w.news().widget()->count(), before) << c.name;
    // Two headlines are selected but the notice comes once: the run stops at the first instead of
    // repeating it for the second.
    EXPECT_EQ(h.fakes.messages.shown, (Messages{{ShownMessage::kInformation, c.notice}, kCanceled}))
        << c.name;
    ExpectIdle(w);
  }
}

TEST(GetNewsTest, NothingToFetchIsRefusedBeforeAnythingStarts) {
  MainWindowHarness h;
  CBrantorDlg& w = h.start();
  // The list is still empty here. The second click finds a headline but no selection, and so gets
  // a different message.
  w.button(kIdGetNews)->click();
  AddHeadline(w, "Unselected", "http://127.0.0.1:1/a.html");
  w.button(kIdGetNews)->click();
  EXPECT_EQ(h.fakes.messages.shown,
            (Messages{{ShownMessage::kStop, "No entries found in headlines list!"},
                      {ShownMessage::kStop, "No headline selected!"}}));
  // The key is asked about during a run, so zero queries show that neither click got that far.
  EXPECT_EQ(h.fakes.ctrlKey.queries, 0);
  // Two spaces before the bracket, where the captions after a run have one: a refused click leaves
  // the starting caption alone.
  EXPECT_EQ(NewsCaption(w), "Newslist  [0]:    ");
  ExpectIdle(w);
}

TEST(GetNewsTest, ExitDuringTheRunCancelsItAndThenExitsWithTheNewEntriesSaved) {
  MainWindowHarness h;
  RawHttpServer server;
  CBrantorDlg& w = h.start();
  // Shown so that isVisible() can tell a postponed close from one that was carried out.
  w.show();
  AddHeadline(w, "One", server.url("/1.html"));
  AddHeadline(w, "Two", server.url("/2.html"));
  SelectAllHeadlines(w);
  h.fakes.ctrlKey.onQuery = [&](int query) {
    if (query != 1) return;
    // Closing in the middle of a run only asks it to stop. The window must still be there inside
    // the hook, and goes away once the run has unwound.
    w.close();
    EXPECT_TRUE(w.isVisible());
  };
  w.button(kIdGetNews)->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(server.requests().size(), 1u);
  // A run ended by exit shows no canceled message, which would otherwise stand in the way of
  // closing.
  EXPECT_TRUE(h.fakes.messages.shown.empty());
  // The article finished before the exit is saved as two lines, title and file name, each ended by
  // CR LF.
  EXPECT_EQ(ReadFile(h.dir.file("n_list.txt")), "One\r\nnews0.html\r\n");
}

}  // namespace
}  // namespace pw
