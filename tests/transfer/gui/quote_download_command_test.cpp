/*
 * Runs the quote page download through a whole main window against local HTTP and TLS servers,
 * then checks the requests, stored pages, progress, status texts, messages and dialogs. A test
 * sets its settings and seeds the ticker list before h.start(), and creates ModalAnswers before
 * the click, because the click returns only once the job and its modal dialogs are over. What
 * happens inside a running job is reached through the fake Ctrl key: its onQuery hook is called
 * from the job's loop, where a test reads the window, moves the fake clock on or presses the key.
 * The clock matters because progress reports are held back by its time, not by real time.
 */
#include "transfer/gui/quote_download_command.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>

#include "support/gui/main_window_fixture.h"
#include "support/raw_http_server.h"
#include "support/tls_test_server.h"
#include "transfer/gui/transfer_commands.h"
#include "transfer/gui/transfer_gui_support.h"
#include "transfer/gui/transfer_texts.h"

namespace pw {
namespace {

using test::MainWindowHarness;
using test::ModalAnswers;
using test::RawHttpServer;
using test::RawResponse;
using test::ReadFile;
using test::RequestLine;
using test::RequestLines;
using test::SelectRows;
using test::ShownMessage;
using test::WriteFile;
using Seen = ModalAnswers::Seen;

const Seen kCompleted{"CMessage", kQuoteCompletedText};
const Seen kCanceled{"CMessage", kTransmissionCanceledText};
// The text stays empty because ModalAnswers notes only the class name for a dialog that is not a
// CMessage. Seen compares both members, so a text here would make every comparison with this entry
// fail.
const Seen kFilterDialog{"pw::CNewsDlg", {}};

// The request line expected for one ticker. The ticker goes in unescaped, so this fits only names
// that need no escaping in a URL. Quote pages are asked for with HTTP/1.0, whereas news articles
// use HTTP/1.1.
std::string QuoteLine(const std::string& ticker) {
  return "GET /q?s=" + ticker + "&d=v1 HTTP/1.0";
}

// Files in TickerDir, temporaries included.
std::vector<std::string> TickerDirFiles(CBrantorDlg& w) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(w.workspace().tickerDir))
    names.push_back(e.path().filename().string());
  // directory_iterator gives the names in no defined order, so they are sorted to be comparable
  // with a written list. A temporary left behind by a job would show up here as an extra name.
  std::sort(names.begin(), names.end());
  return names;
}

// Everything a finished command leaves as it was before.
void ExpectIdle(CBrantorDlg& w) {
  EXPECT_TRUE(w.button(kIdGetTickerPages)->isEnabled());
  EXPECT_TRUE(w.button(kIdGetNews)->isEnabled());
  EXPECT_EQ(test::ProgressBar(w)->value(), 0);
  // Three dots are the idle text of both status parts. The tests also rely on this in their hooks,
  // where "..." means that no ticker has been reported yet.
  EXPECT_EQ(w.statusText(0), "...");
  EXPECT_EQ(w.statusText(1), "...");
}

// Follows one complete run from click to idle. Rows 0, 2 and 3 of four are selected, so BBB must
// appear in no request, status text or file.
TEST(GetTickerPagesTest, ThreeTickersShowStatusTimeAndProgressThenCompleteAndFilter) {
  MainWindowHarness h;
  RawHttpServer server;
  // Slow enough answers that the window sees every ticker start.
  for (const char* body : {"page A", "page C", "page D"})
    server.enqueue(RawResponse::Slow({body}, 100));
  h.settings.quoteHost = server.hostPort();
  h.seed("t_list.txt", "AAA\r\nBBB\r\nCCC\r\nDDD\r\n");
  CBrantorDlg& w = h.start();
  // With the box checked the whole list would be fetched, whatever is selected; it has to be off
  // for the selection to count.
  test::CompleteListBox(w)->setChecked(false);
  SelectRows(w.tickers().widget(), {0, 2, 3});
  // A press from before the job does not cancel it.
  h.fakes.ctrlKey.press();

  // value, and "now" where status part 1 shows the clock's time then
  std::vector<std::pair<int, std::string>> progress;
  // The probe is the context of the connection and is declared after the vector the lambda fills.
  // It is therefore destroyed first and takes the connection with it, so a value change during the
  // window's teardown cannot reach a dead vector.
  QObject probe;
  QObject::connect(test::ProgressBar(w), &QProgressBar::valueChanged, &probe, [&](int v) {
    char now[32];
    // Formats the fake clock as the window is expected to, so 3456 ms gives "3.5 sec.". Comparing
    // inside valueChanged requires the time text to be written before the bar moves.
    std::snprintf(now, sizeof now, "%3.1f sec.", static_cast<double>(h.fakes.clock.ms) * 0.001);
    progress.emplace_back(v, w.statusText(1) == now ? "now" : w.statusText(1));
  });
  std::vector<std::string> tickerStatus;
  bool downloadButtonsOff = true;
  h.fakes.ctrlKey.onQuery = [&](int query) {
    // The clock runs 25 ms a pass of the loop, so a report waits a pass
    // when it comes right after another.
    if (query == 0) {
      // Query 0 is made before the loop begins, with the time part already at "Start". Setting the
      // clock here gives the job a starting time other than zero, and returning keeps this query
      // out of the checks for a running job.
      EXPECT_EQ(w.statusText(1), "Start");
      h.fakes.clock.ms = 3456;
      return;
    }
    const std::string status = w.statusText(0);
    // The first passes may come before the worker has taken up a ticker.
    if (status != "..." && (tickerStatus.empty() || tickerStatus.back() != status))
      tickerStatus.push_back(status);
    h.fakes.clock.ms += 25;
    // The flag is and-ed over all passes, so a single pass that finds either button enabled turns
    // it false for good.
    downloadButtonsOff = downloadButtonsOff && !w.button(kIdGetTickerPages)->isEnabled() &&
                         !w.button(kIdGetNews)->isEnabled();
    // Neither download can start inside the running one.
    if (query == 2) {
      // Runs the commands directly, past the disabled buttons. If the nested quote download
      // started, the request lines and the dialogs checked below would hold more entries; a
      // refusal with a message would show up in messages.shown.
      w.runCommand(kIdGetNews);
      w.runCommand(kIdGetTickerPages);
    }
  };
  // Must exist before the click. The completion dialogs are modal and hold up the click until
  // something closes them, which this object's timer does from inside their event loops.
  ModalAnswers dialogs;
  w.button(kIdGetTickerPages)->click();

  EXPECT_EQ(RequestLines(server),
            (std::vector<std::string>{QuoteLine("AAA"), QuoteLine("CCC"), QuoteLine("DDD")}));
  // Percentages are cut to whole numbers: 1 of 3 is 33, 2 of 3 is 66. The closing 0 still comes
  // with the clock's time, so the bar is reset before the time part goes back to three dots.
  EXPECT_EQ(progress, (std::vector<std::pair<int, std::string>>{
                          {33, "now"}, {66, "now"}, {100, "now"}, {0, "now"}}));
  EXPECT_EQ(tickerStatus, (std::vector<std::string>{"Get AAA ...", "Get CCC ...", "Get DDD ..."}));
  EXPECT_TRUE(downloadButtonsOff);
  EXPECT_EQ(dialogs.seen, (std::vector<Seen>{kCompleted, kFilterDialog}));
  EXPECT_EQ(h.state().messageText, kQuoteCompletedText);
  EXPECT_TRUE(h.fakes.messages.shown.empty());
  EXPECT_EQ(ReadFile(w.workspace().tickerDir + "AAA.html"), "page A");
  EXPECT_EQ(ReadFile(w.workspace().tickerDir + "DDD.html"), "page D");
  EXPECT_EQ(TickerDirFiles(w), (std::vector<std::string>{"AAA.html", "CCC.html", "DDD.html"}));
  ExpectIdle(w);
}

// Covers the throttle on reports: a held report may delay what is painted, but no finished page
// may be lost from the count. The hook never moves the clock, so the 50 ms a later report needs
// never pass.
TEST(GetTickerPagesTest, ReportsWaitForFiftyMillisecondsOfTheClock) {
  MainWindowHarness h;
  RawHttpServer server;
  // The delay of each answer keeps the job in its loop for some passes, which gives the hook a
  // chance to see a ticker status if one were painted too early.
  for (int i = 0; i < 6; ++i) server.enqueue(RawResponse::Slow({"page"}, 30));
  h.settings.quoteHost = server.hostPort();
  h.seed("t_list.txt", "A1\r\nA2\r\nA3\r\nA4\r\nA5\r\nA6\r\n");
  CBrantorDlg& w = h.start();
  std::vector<int> progress;
  QObject probe;
  QObject::connect(test::ProgressBar(w), &QProgressBar::valueChanged, &probe,
                   [&](int v) { progress.push_back(v); });
  // The clock stands still: after the first report, nothing is painted
  // before the job ends, and then every page still counts.
  std::vector<std::string> tickerStatus;
  h.fakes.ctrlKey.onQuery = [&](int) {
    const std::string status = w.statusText(0);
    if (status != "..." && (tickerStatus.empty() || tickerStatus.back() != status))
      tickerStatus.push_back(status);
  };
  ModalAnswers dialogs;
  w.button(kIdGetTickerPages)->click();
  EXPECT_EQ(server.requests().size(), 6u);
  EXPECT_LE(tickerStatus.size(), 1u);
  // All six steps arrive although they were held back: 100 / 6 is 16, 200 / 6 is 33, and so on up
  // to 100, followed by the reset to 0. Skipping straight to the last value would fail here.
  EXPECT_EQ(progress, (std::vector<int>{16, 33, 50, 66, 83, 100, 0}));
}

// Two jobs in one window. The first has more tickers than a job takes, the second only two, which
// shows whether anything of the longer batch survives into the shorter one.
TEST(GetTickerPagesTest, AtMost100TickersAndALaterShorterJobTakesOnlyItsOwn) {
  MainWindowHarness h;
  RawHttpServer server;
  h.settings.quoteHost = server.hostPort();
  std::string list;
  std::vector<std::string> expected;
  for (int i = 0; i < 150; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "T%03d", i);
    list += std::string(name) + "\r\n";
    // Only T000 to T099 are expected; T100 to T149 are in the list but lie past the limit of 100
    // tickers.
    if (i < 100) expected.push_back(QuoteLine(name));
  }
  h.seed("t_list.txt", list);
  CBrantorDlg& w = h.start();
  std::vector<int> progress;
  QObject probe;
  QObject::connect(test::ProgressBar(w), &QProgressBar::valueChanged, &probe,
                   [&](int v) { progress.push_back(v); });
  ModalAnswers dialogs;

  ASSERT_TRUE(test::CompleteListBox(w)->isChecked());
  w.button(kIdGetTickerPages)->click();
  EXPECT_EQ(RequestLines(server), expected);
  // With 100 tickers each page is worth exactly one percent, so no two steps share a value and
  // valueChanged fires for each: 1 to 100, and then the reset to 0.
  ASSERT_EQ(progress.size(), 101u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(progress[static_cast<std::size_t>(i)], i + 1);
  EXPECT_EQ(progress.back(), 0);
  EXPECT_EQ(h.state().tickerBatch[99], "T099");

  progress.clear();
  test::CompleteListBox(w)->setChecked(false);
  // Selected in reverse on purpose. The requests must follow the order of the list, T005 before
  // T007, not the order of selection.
  SelectRows(w.tickers().widget(), {7, 5});
  w.button(kIdGetTickerPages)->click();
  const std::vector<std::string> lines = RequestLines(server);
  // The server keeps the requests of both jobs, so the second job's two lines follow the first
  // hundred, at indexes 100 and 101.
  ASSERT_EQ(lines.size(), 102u);
  EXPECT_EQ(lines[100], QuoteLine("T005"));
  EXPECT_EQ(lines[101], QuoteLine("T007"));
  EXPECT_EQ(progress, (std::vector<int>{50, 100, 0}));
  EXPECT_EQ(h.state().tickerBatch[1], "T007");
  // The slots behind the second job's two tickers must be empty again. Otherwise T002 and the
  // names after it would remain from the first job.
  for (int i = 2; i < kTickerBatchSize; ++i)
    EXPECT_EQ(h.state().tickerBatch[static_cast<std::size_t>(i)], "");
  EXPECT_EQ(dialogs.seen,
            (std::vector<Seen>{kCompleted, kFilterDialog, kCompleted, kFilterDialog}));
  ExpectIdle(w);
}

// Cancels while the second of three pages is half received. AAA is done and keeps its new page,
// BBB must not be replaced by a partial one, and CCC must not be asked for at all.
TEST(GetTickerPagesTest, CtrlMidJobCancelsAndKeepsEarlierPagesAndThePreviousPageInFlight) {
  MainWindowHarness h;
  RawHttpServer server;
  server.enqueue(RawResponse::Ok("new AAA"));
  // Announces 5000 bytes, sends a few and then stalls, so BBB stays in flight until the key is
  // pressed.
  server.enqueue(RawResponse::Hang("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nhalf of BBB"));
  h.settings.quoteHost = server.hostPort();
  h.seed("t_list.txt", "AAA\r\nBBB\r\nCCC\r\n");
  CBrantorDlg& w = h.start();
  const std::string dir = w.workspace().tickerDir;
  WriteFile(dir + "BBB.html", "old BBB");
  WriteFile(dir + "CCC.html", "old CCC");
  // A headline from before the job. The canceled job must not go on to the step that follows a
  // completed one, so this line has to be the only one left in the list afterwards.
  w.headlines().append({"", "an earlier headline"});
  std::vector<int> progress;
  QObject probe;
  QObject::connect(test::ProgressBar(w), &QProgressBar::valueChanged, &probe,
                   [&](int v) { progress.push_back(v); });
  // Ctrl once BBB has been asked for, while its body is still coming.
  bool pressed = false;
  h.fakes.ctrlKey.onQuery = [&](int query) {
    // Time for the next report to be painted.
    h.fakes.clock.ms += 50;
    // Waits for two things: the second request shows that BBB is under way, and a bar at 33 (1 of
    // 3) shows that AAA is finished and painted. Pressing sooner could cancel AAA too and make the
    // expected files depend on timing.
    if (query > 0 && !pressed && server.requests().size() == 2 &&
        progress == std::vector<int>{33}) {
      pressed = true;
      h.fakes.ctrlKey.press();
    }
  };
  ModalAnswers dialogs;
  w.button(kIdGetTickerPages)->click();

  // Ended by the Ctrl key, not by the stall of BBB's body.
  EXPECT_TRUE(pressed);
  EXPECT_EQ(dialogs.seen, (std::vector<Seen>{kCanceled}));
  // The user's own cancel needs no reason.
  EXPECT_TRUE(h.fakes.messages.shown.empty());
  EXPECT_EQ(h.state().messageText, kTransmissionCanceledText);
  EXPECT_EQ(RequestLines(server), (std::vector<std::string>{QuoteLine("AAA"), QuoteLine("BBB")}));
  EXPECT_EQ(ReadFile(dir + "AAA.html"), "new AAA");
  EXPECT_EQ(ReadFile(dir + "BBB.html"), "old BBB");
  EXPECT_EQ(ReadFile(dir + "CCC.html"), "old CCC");
  // Just the three page names: the half of BBB that had arrived leaves no temporary file behind.
  EXPECT_EQ(TickerDirFiles(w), (std::vector<std::string>{"AAA.html", "BBB.html", "CCC.html"}));
  EXPECT_EQ(test::Lines(w.headlines().widget()), (std::vector<std::string>{"an earlier headline"}));
  EXPECT_EQ(progress, (std::vector<int>{33, 0}));
  ExpectIdle(w);
}

// The same cancel with several connections open. Each request in flight has to be ended, and none
// of them may touch the page stored earlier.
TEST(GetTickerPagesTest, CtrlWithFourInFlightEndsThemAllAndTheyKeepTheirPreviousPages) {
  MainWindowHarness h;
  RawHttpServer server;
  // AAA and BBB answer at once; every other page sends half its body and
  // then nothing, so four stay in flight.
  server.setHandler([](const test::RawRequest& r) {
    // The answer is chosen by the ticker in the target and not from a queue, because with four
    // connections the order in which requests arrive is not fixed.
    for (const char* fast : {"AAA", "BBB"})
      if (r.target.find(fast) != std::string::npos)
        return RawResponse::Ok(std::string("new ") + fast);
    return RawResponse::Hang("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nhalf a page");
  });
  h.settings.quoteHost = server.hostPort();
  h.settings.connections = 4;
  const std::vector<std::string> tickers = {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH"};
  std::string list;
  for (const std::string& t : tickers) list += t + "\r\n";
  h.seed("t_list.txt", list);
  CBrantorDlg& w = h.start();
  const std::string dir = w.workspace().tickerDir;
  for (const std::string& t : tickers) WriteFile(dir + t + ".html", "old " + t);
  std::vector<int> progress;
  QObject probe;
  QObject::connect(test::ProgressBar(w), &QProgressBar::valueChanged, &probe,
                   [&](int v) { progress.push_back(v); });
  bool pressed = false;
  // The moment to press is exact: six requests are the two answered ones plus the four that fill
  // the connections, and a bar at 25 means 2 of 8 pages done. Ctrl then meets four half received
  // pages.
  h.fakes.ctrlKey.onQuery = [&](int query) {
    // Time for the next report to be painted.
    h.fakes.clock.ms += 50;
    // Both fast pages done and the four after them asked for.
    if (query > 0 && !pressed && server.requests().size() == 6 && !progress.empty() &&
        progress.back() == 25) {
      pressed = true;
      h.fakes.ctrlKey.press();
    }
  };
  ModalAnswers dialogs;
  w.button(kIdGetTickerPages)->click();

  EXPECT_TRUE(pressed);
  EXPECT_EQ(dialogs.seen, (std::vector<Seen>{kCanceled}));
  EXPECT_TRUE(h.fakes.messages.shown.empty());
  // Still six after the cancel. The connections freed by ending CCC to FFF must not be used to ask
  // for GGG and HHH.
  EXPECT_EQ(server.requests().size(), 6u);
  EXPECT_EQ(ReadFile(dir + "AAA.html"), "new AAA");
  EXPECT_EQ(ReadFile(dir + "BBB.html"), "new BBB");
  for (std::size_t i = 2; i < tickers.size(); ++i)
    EXPECT_EQ(ReadFile(dir + tickers[i] + ".html"), "old " + tickers[i]);
  EXPECT_EQ(TickerDirFiles(w).size(), tickers.size());  // no temporary left
  EXPECT_EQ(progress.back(), 0);
  ExpectIdle(w);
}

// Four quote hosts, each run in a window of its own: one verified, one whose certificate is not
// accepted, one that speaks no TLS, and one with an unreadable certificate file. The last fails
// before the job begins, so it has a message but no dialog.
TEST(GetTickerPagesTest, HttpsQuoteHostIsVerifiedAndAFailureShowsItsReason) {
  // The servers live outside the loop since their request counts are checked after all the cases
  // have run.
  test::TlsTestServer trusted;
  test::TlsTestServer untrusted;
  test::TlsTestServer plain{test::TlsTestServer::PlainHttp{}};
  const std::string missing = "/nonexistent/pellwick-ca.pem";
  struct Case {
    const char* name;
    std::string quoteHost;
    std::string caFile;
    std::vector<Seen> dialogs;
    // The beginning of the one stop message ("" for none), and a part of it.
    std::string stopMessage, reason;
  } cases[] = {
      {"trusted",
       "https://" + trusted.hostPort(),
       trusted.caFile(),
       {kCompleted, kFilterDialog},
       "",
       ""},
      {"not trusted",
       "https://" + untrusted.hostPort(),
       "",
       {kCanceled},
       "The quote page of ",
       untrusted.hostPort() + ": The server's certificate could not be verified: "},
      {"plain http",
       "HTTPS://" + plain.hostPort(),
       "",
       {kCanceled},
       "The quote page of ",
       plain.hostPort() + ": The secure connection could not be made: "},
      {"no certificate file",
       "https://" + trusted.hostPort(),
       missing,
       {},
       "Cannot open an internet session.\n",
       "Cannot read the certificate file " + missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness h;
    h.settings.quoteHost = c.quoteHost;
    h.settings.caFile = c.caFile;
    // Both tickers are in flight together, which is why the stop message may name either of them,
    // yet still only one message may be shown.
    h.settings.connections = 2;
    h.seed("t_list.txt", "AAA\r\nBBB\r\n");
    CBrantorDlg& w = h.start();
    WriteFile(w.workspace().tickerDir + "AAA.html", "old AAA");
    ModalAnswers dialogs;
    w.button(kIdGetTickerPages)->click();
    EXPECT_EQ(dialogs.seen, c.dialogs);
    if (c.stopMessage.empty()) {
      EXPECT_TRUE(h.fakes.messages.shown.empty());
      EXPECT_EQ(ReadFile(w.workspace().tickerDir + "AAA.html"), "secure /q?s=AAA&d=v1");
      EXPECT_EQ(ReadFile(w.workspace().tickerDir + "BBB.html"), "secure /q?s=BBB&d=v1");
    } else {
      ASSERT_EQ(h.fakes.messages.shown.size(), 1u);
      const ShownMessage& m = h.fakes.messages.shown[0];
      EXPECT_EQ(m.kind, ShownMessage::kStop);
      // rfind with position 0 can match only at the very start, so a result of 0 means that the
      // message begins with this text.
      EXPECT_EQ(m.text.rfind(c.stopMessage, 0), 0u) << m.text;
      EXPECT_NE(m.text.find(c.reason), std::string::npos) << m.text;
      // The ticker whose page failed first: either of the two in flight.
      if (c.dialogs == std::vector<Seen>{kCanceled}) {
        EXPECT_TRUE(m.text.find("AAA could not be fetched.\n") != std::string::npos ||
                    m.text.find("BBB could not be fetched.\n") != std::string::npos)
            << m.text;
      }
      EXPECT_EQ(ReadFile(w.workspace().tickerDir + "AAA.html"), "old AAA");
    }
    ExpectIdle(w);
  }
  // Over https the Referer names the scheme in use.
  const std::vector<test::TlsRequest> seen = trusted.requests();
  // Both requests come from the first case. The last case names the same server, but its session
  // never opens, so it adds none.
  ASSERT_EQ(seen.size(), 2u);
  for (const test::TlsRequest& r : seen) {
    EXPECT_NE(std::find(r.headers.begin(), r.headers.end(),
                        "Referer: https://" + trusted.hostPort() + "/"),
              r.headers.end());
    EXPECT_EQ(r.line.substr(r.line.size() - 8), "HTTP/1.0");
  }
  // The certificate is checked before anything is sent, so this server never gets to see a
  // request.
  EXPECT_TRUE(untrusted.requests().empty());
}

// An answer that never ends is stopped by the page limit. The job then ends as canceled, but
// unlike a cancel by the user it gives its reason in a stop message.
TEST(GetTickerPagesTest, PagePastTheSizeLimitEndsCanceledAndThePreviousPageStays) {
  MainWindowHarness h;
  RawHttpServer server;
  server.enqueue(RawResponse::Ok("new AAA"));
  server.enqueue(RawResponse::Trickle(std::string(1000, 'b'), 1));  // never ends
  h.settings.quoteHost = server.hostPort();
  // Small enough to be passed quickly: the answer comes in pieces of 1000 bytes, so the limit is
  // exceeded after about twenty of them.
  h.settings.maxPageBytes = 20000;
  h.seed("t_list.txt", "AAA\r\nBBB\r\nCCC\r\n");
  CBrantorDlg& w = h.start();
  const std::string dir = w.workspace().tickerDir;
  WriteFile(dir + "BBB.html", "old BBB");
  ModalAnswers dialogs;
  w.button(kIdGetTickerPages)->click();
  EXPECT_EQ(dialogs.seen, (std::vector<Seen>{kCanceled}));
  ASSERT_EQ(h.fakes.messages.shown.size(), 1u);
  EXPECT_EQ(h.fakes.messages.shown[0].text.rfind("The quote page of BBB could not be fetched.\n" +
                                                     server.hostPort() +
                                                     ": The answer is longer than the limit of "
                                                     "20000 bytes.",
                                                 0),
            0u)
      << h.fakes.messages.shown[0].text;
  // A failed page ends the whole job, so CCC is not asked for. AAA was finished before that and
  // keeps its new page.
  EXPECT_EQ(RequestLines(server), (std::vector<std::string>{QuoteLine("AAA"), QuoteLine("BBB")}));
  EXPECT_EQ(ReadFile(dir + "AAA.html"), "new AAA");
  EXPECT_EQ(ReadFile(dir + "BBB.html"), "old BBB");
  EXPECT_EQ(TickerDirFiles(w), (std::vector<std::string>{"AAA.html", "BBB.html"}));
  ExpectIdle(w);
}

TEST(GetTickerPagesTest, UnreachableQuoteHostEndsCanceledNamingTheTickerAndWhy) {
  struct Case {
    std::string quoteHost;
    std::string reason;  // a part of it
  } cases[] = {
      {"127.0.0.1:" + std::to_string(test::RefusedPort()), "onnect"},
      {"quote.invalid", "resolve"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoteHost);
    MainWindowHarness h;
    h.settings.quoteHost = c.quoteHost;
    h.seed("t_list.txt", "AAA\r\nBBB\r\n");
    CBrantorDlg& w = h.start();
    WriteFile(w.workspace().tickerDir + "AAA.html", "old AAA");
    ModalAnswers dialogs;
    w.button(kIdGetTickerPages)->click();
    // The design's result first, then why, as the command line says it.
    EXPECT_EQ(dialogs.seen, (std::vector<Seen>{kCanceled}));
    ASSERT_EQ(h.fakes.messages.shown.size(), 1u);
    const ShownMessage& m = h.fakes.messages.shown[0];
    EXPECT_EQ(m.kind, ShownMessage::kStop);
    const std::string head = "The quote page of AAA could not be fetched.\n" + c.quoteHost + ": ";
    EXPECT_EQ(m.text.rfind(head, 0), 0u) << m.text;
    EXPECT_NE(m.text.find(c.reason), std::string::npos) << m.text;
    EXPECT_EQ(ReadFile(w.workspace().tickerDir + "AAA.html"), "old AAA");
    EXPECT_EQ(TickerDirFiles(w), (std::vector<std::string>{"AAA.html"}));
    ExpectIdle(w);
  }
}

// An empty list is a valid job of no tickers: it ends as completed and still opens the filter
// dialog.
TEST(GetTickerPagesTest, CompleteListBoxWithEmptyTickerlistCompletesAndFilters) {
  MainWindowHarness h;
  // Nothing listens on this port. Any request would fail and end the job as canceled, so the
  // completed dialog also shows that none was made.
  h.settings.quoteHost = "127.0.0.1:" + std::to_string(test::RefusedPort());
  CBrantorDlg& w = h.start();
  ASSERT_TRUE(test::CompleteListBox(w)->isChecked());
  ModalAnswers dialogs;
  w.button(kIdGetTickerPages)->click();
  EXPECT_EQ(dialogs.seen, (std::vector<Seen>{kCompleted, kFilterDialog}));
  EXPECT_EQ(h.state().tickerBatch[0], "");
  ExpectIdle(w);
}

TEST(GetTickerPagesTest, NothingSelectedIsRefusedBeforeAnythingStarts) {
  MainWindowHarness h;
  h.seed("t_list.txt", "AAA\r\n");
  CBrantorDlg& w = h.start();
  test::CompleteListBox(w)->setChecked(false);
  // A marker to show that the refusal comes before the batch is filled; even clearing the batch
  // would remove it.
  h.state().tickerBatch[0] = "untouched";
  ModalAnswers dialogs;
  w.button(kIdGetTickerPages)->click();
  EXPECT_EQ(h.fakes.messages.shown,
            (std::vector<ShownMessage>{{ShownMessage::kStop, "No ticker selected!"}}));
  EXPECT_TRUE(dialogs.seen.empty());
  EXPECT_EQ(h.state().tickerBatch[0], "untouched");
  // Not even query 0 was made, the one that comes before the job's loop.
  EXPECT_EQ(h.fakes.ctrlKey.queries, 0);
  ExpectIdle(w);
}

TEST(GetTickerPagesTest, TrailingBlankIsDroppedAndAnUnusableNameIsSkippedAndReported) {
  MainWindowHarness h;
  RawHttpServer server;
  h.settings.quoteHost = server.hostPort();
  // The unusable name stands first, so the test also shows that skipping it does not keep the
  // tickers behind it from being fetched.
  h.seed("t_list.txt", "A/B\r\nIBM \r\nMSFT\r\n");
  CBrantorDlg& w = h.start();
  ModalAnswers dialogs;
  w.button(kIdGetTickerPages)->click();
  EXPECT_EQ(RequestLines(server), (std::vector<std::string>{QuoteLine("IBM"), QuoteLine("MSFT")}));
  EXPECT_EQ(TickerDirFiles(w), (std::vector<std::string>{"IBM.html", "MSFT.html"}));
  EXPECT_EQ(h.state().tickerBatch[1], "IBM ");  // the batch keeps the list line
  // A skipped ticker is reported with a stop message, yet it does not cancel the job: the
  // completed and filter dialogs below still come.
  EXPECT_EQ(h.fakes.messages.shown,
            (std::vector<ShownMessage>{{ShownMessage::kStop,
                                        "These quote pages were not stored:\n"
                                        "A/B: The ticker cannot be a file name."}}));
  EXPECT_EQ(dialogs.seen, (std::vector<Seen>{kCompleted, kFilterDialog}));
  ExpectIdle(w);
}

TEST(GetTickerPagesTest, ExitDuringTheJobCancelsItAndThenExits) {
  MainWindowHarness h;
  RawHttpServer server;
  server.enqueue(RawResponse::Hang("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nhalf"));
  h.settings.quoteHost = server.hostPort();
  h.seed("t_list.txt", "AAA\r\nBBB\r\n");
  CBrantorDlg& w = h.start();
  // The window has to be shown first, or the visibility checks before and after the close would
  // say nothing.
  w.show();
  bool closed = false;
  h.fakes.ctrlKey.onQuery = [&](int query) {
    // Closes once only, and not before the server has the request, so the close really meets a
    // page in flight.
    if (query == 0 || closed || server.requests().empty()) return;
    closed = true;
    w.close();  // as the close box does
    // The close is put off while the job runs: the window stays up here and is gone only after the
    // click has returned.
    EXPECT_TRUE(w.isVisible());
  };
  ModalAnswers dialogs;
  w.button(kIdGetTickerPages)->click();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(w.isVisible());
  // Leaving the program cancels without the usual canceled dialog, which would otherwise stand in
  // the way of the exit.
  EXPECT_TRUE(dialogs.seen.empty());
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(test::FileExists(w.workspace().tickerDir + "AAA.html"));
  EXPECT_EQ(ReadFile(h.dir.file("t_list.txt")), "AAA\r\nBBB\r\n");
}

TEST(DownloadCommandsTest, SessionThatCannotBeOpenedIsReportedAndTheButtonsStayUsable) {
  MainWindowHarness h;
  h.seed("t_list.txt", "AAA\r\n");
  CBrantorDlg& w = h.start();
  test::AddHeadline(w, "A headline", "http://127.0.0.1:1/a.html");
  SelectRows(w.headlines().widget(), {0});
  // A second set of commands on the same window, whose session opener always fails. The null
  // session comes with an error status, and the text of that status must reach the user.
  TransferCommands failing(w, [] {
    return HttpSessionOpen{nullptr, Status::Error("no network stack")};
  });
  ModalAnswers dialogs;
  failing.quoteDownload().OnGetTickerPages();
  failing.newsDownload().OnGetNews();
  // One expected message serves both commands: a fixed first line, then the reason from the status
  // on a line of its own.
  const ShownMessage cannot{ShownMessage::kStop,
                            "Cannot open an internet session.\nno network stack"};
  EXPECT_EQ(h.fakes.messages.shown, (std::vector<ShownMessage>{cannot, cannot}));
  EXPECT_TRUE(dialogs.seen.empty());
  EXPECT_EQ(w.news().widget()->count(), 0);
  ExpectIdle(w);
}

}  // namespace
}  // namespace pw
