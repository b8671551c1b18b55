#include "charts/gui/chart_command.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "app/messages.h"
#include "demo/demo_service.h"
#include "support/gui/main_window_fixture.h"
#include "support/raw_http_server.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/tls_test_server.h"
#include "transfer/gui/transfer_gate.h"
#include "transfer/gui/transfer_gui_support.h"
#include "transfer/gui/transfer_texts.h"
#include "transfer/page_download.h"

namespace pw {
namespace {

using test::MainWindowHarness;
using test::RawHttpServer;
using test::RawRequest;
using test::RawResponse;
using test::ReadFile;
using test::RequestLines;
using test::SelectRows;
using test::ShellCall;
using test::ShownMessage;
using test::WriteFile;
using Lines = std::vector<std::string>;
using Messages = std::vector<ShownMessage>;

const ShownMessage kCompleted{ShownMessage::kInformation, kChartCompletedText};

// The ticker goes in unencoded, so this fits only tickers that are plain in a query. The result
// serves as route key and as expected request.
std::string PageTarget(const std::string& ticker) {
  return "/cgi-bin/chart.cgi?Submit=yes&symbol=" + ticker;
}

// Image bodies with bytes of every value, NUL included, different per name.
std::string ImageBytes(const std::string& name) {
  // AAABar.gif and AAAVol.gif have the same length and first letter, hence the same pattern below;
  // the name in the header is what tells them apart.
  std::string bytes = "GIF89a" + name;
  // 31 shares no factor with 256, so any 256 successive steps give every byte value once. For
  // AAABar.gif the first byte is (0 + 10 * 7 + 65) % 256 = 135, and the whole body has 6 + 10 +
  // 4000 + 1 = 4017 bytes.
  for (int i = 0; i < 4000; ++i)
    bytes += static_cast<char>((i * 31 + static_cast<int>(name.size()) * 7 + name[0]) % 256);
  return bytes + ";";
}

// Builds both the served page, with remote addresses, and the expected file, with local names.
// That works because the lines already end in CR LF and the sources are unquoted, as the rewriting
// needs.
std::string PageWith(const std::string& barSource, const std::string& volumeSource) {
  return "<html>\r\n<img src=" + barSource +
         " width=216>\r\n<p>Volume</p>\r\n<img src=" + volumeSource + " width=216>\r\n</html>\r\n";
}

// A chart service on a raw loopback server: answers by request target,
// everything else with a 404. Routes are set while no run is going on.
class ChartServer {
 public:
  ChartServer() {
    // The lambda holds this and looks in routes at each request. A route changed between runs
    // therefore takes effect without a new handler, and the object must not move while the server
    // lives.
    server.setHandler([this](const RawRequest& request) {
      auto it = routes.find(request.target);
      return it == routes.end() ? RawResponse::WithStatus(404, "Not Found", "none") : it->second;
    });
  }
  // Absolute, because the rewriting takes only sources that begin with http and the images are
  // fetched from the address found in the page.
  std::string imageUrl(const std::string& name) const { return server.url("/img/" + name); }
  // The page of ticker naming both its images on this server, and them.
  void serveChart(const std::string& ticker) {
    // Overwrites routes already set for the ticker, so a test that wants a failing answer sets it
    // after this call.
    routes[PageTarget(ticker)] =
        RawResponse::Ok(PageWith(imageUrl(ticker + "Bar.gif"), imageUrl(ticker + "Vol.gif")));
    for (const char* suffix : {"Bar.gif", "Vol.gif"})
      routes["/img/" + ticker + suffix] = RawResponse::Ok(ImageBytes(ticker + suffix));
  }

  std::map<std::string, RawResponse> routes;
  RawHttpServer server;  // after the routes it reads
};

// A window with every command offered and its chart host on server.
CBrantorDlg& StartWith(MainWindowHarness& h, const ChartServer& server, const std::string& list) {
  // The settings and the list file are in place before start. Without allCommands the Chart button
  // would be hidden.
  h.settings.allCommands = true;
  h.settings.chartHost = server.server.hostPort();
  h.seed("t_list.txt", list);
  return h.start();
}

// Turns tickers into row numbers by their place among the list's lines. Each ticker must be in the
// list: for a missing one find returns the end, and the row would lie one past the last.
void SelectTickers(CBrantorDlg& w, const Lines& tickers) {
  std::vector<int> rows;
  const Lines lines = w.tickers().lines();
  for (const std::string& t : tickers)
    rows.push_back(static_cast<int>(std::find(lines.begin(), lines.end(), t) - lines.begin()));
  SelectRows(w.tickers().widget(), rows);
}

std::vector<ShellCall> Opened(CBrantorDlg& w, const Lines& tickers) {
  std::vector<ShellCall> calls;
  for (const std::string& t : tickers)
    calls.push_back({"open", w.workspace().chartDir + t + ".html"});
  return calls;
}

std::vector<std::string> ChartFiles(CBrantorDlg& w) {
  return test::FilesIn(w.workspace().chartDir);
}

// Every path under the WorkDir but those in charts/.
std::set<std::string> OutsideCharts(const std::string& workDir) {
  std::set<std::string> paths;
  for (auto it = std::filesystem::recursive_directory_iterator(workDir);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    const std::string relative = std::filesystem::relative(it->path(), workDir).string();
    if (relative == "charts" && it->is_directory()) {
      // Keeps the iterator from descending into charts/; continue alone would skip only the
      // folder's own entry. A plain file named charts does not come here and stays in the set.
      it.disable_recursion_pending();
      continue;
    }
    paths.insert(relative);
  }
  return paths;
}

// The state a run must leave behind, whether it completed, failed or was refused. It fits only
// windows started with all commands, since it expects Chart enabled.
void ExpectIdle(CBrantorDlg& w) {
  for (int id : {kIdGetTickerPages, kIdGetNews, kIdChart})
    EXPECT_TRUE(w.button(id)->isEnabled()) << id;
  EXPECT_EQ(test::ProgressBar(w)->value(), 0);
  EXPECT_EQ(w.statusText(1), "...");
}

// Calls tick on the user-interface thread every few milliseconds while
// alive: what the window does while a run waits.
class UiTicker {
 public:
  // The timer fires only when events are handled, so tick runs on the test's own thread, inside
  // the click that started the run. It repeats until the object is destroyed: a tick meant to act
  // once needs its own flag, and what it captures must outlive the ticker.
  explicit UiTicker(std::function<void()> tick) {
    QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
    timer_.start(5);
  }

 private:
  QTimer timer_;
};

TEST(ChartCommandTest, TwoSelectedTickersGiveLocalPagesAndImagesAndOneOpenEach) {
  MainWindowHarness h;
  ChartServer charts;
  charts.serveChart("AAA");
  charts.serveChart("CCC");
  // The first page is answered only once the window has handled events
  // while it waited for it.
  std::atomic<bool> released{false};
  std::atomic<bool> answeredAfterEvents{false};
  RawResponse firstPage = charts.routes[PageTarget("AAA")];
  // Takes the place of the handler set by ChartServer's constructor, so the lookup in routes is
  // repeated for the other requests.
  charts.server.setHandler([&](const RawRequest& request) {
    if (request.target == PageTarget("AAA")) {
      // Waits at most 2000 * 5 ms = 10 s. If the window handles no events meanwhile, the page is
      // sent anyway and the test fails on answeredAfterEvents instead of hanging.
      for (int i = 0; i < 2000 && !released; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      answeredAfterEvents = released.load();
      return firstPage;
    }
    auto it = charts.routes.find(request.target);
    return it == charts.routes.end() ? RawResponse::WithStatus(404, "Not Found", "") : it->second;
  });
  CBrantorDlg& w = StartWith(h, charts, "AAA\r\nBBB\r\nCCC\r\n");
  SelectTickers(w, {"AAA", "CCC"});

  UiTicker ticker([&] {
    // Acts once, and only after a request has arrived, when the run is waiting for its first page.
    if (released || charts.server.requests().empty()) return;
    EXPECT_EQ(w.statusText(1), "Start");
    for (int id : {kIdGetTickerPages, kIdGetNews, kIdChart})
      EXPECT_FALSE(w.button(id)->isEnabled()) << id;
    // No other download starts inside this one.
    for (int id : {kIdGetTickerPages, kIdGetNews, kIdChart}) w.runCommand(id);
    // The test moves the fake clock only here, so the time shown is exactly 2.5 sec.
    h.fakes.clock.ms = 2500;
    released = true;
  });
  // Two selected tickers make steps of 50. The clock already stands at 2500 when the bar reaches
  // 50, yet the status still reads Start, because the time is written after the bar moves. At the
  // final 0 it still reads 2.5 sec., so the bar is cleared before the status goes back to its
  // dots.
  std::vector<std::pair<int, std::string>> progress;  // value, status part 1
  // Ends the connection with this scope: probe is destroyed before progress, while the window
  // lives on in h and could still emit.
  QObject probe;
  QObject::connect(test::ProgressBar(w), &QProgressBar::valueChanged, &probe,
                   [&](int v) { progress.emplace_back(v, w.statusText(1)); });
  w.button(kIdChart)->click();

  EXPECT_TRUE(answeredAfterEvents);
  const std::string dir = w.workspace().chartDir;
  for (const std::string t : {"AAA", "CCC"}) {
    EXPECT_EQ(ReadFile(dir + t + ".html"), PageWith(t + "Bar.gif", t + "Vol.gif"));
    EXPECT_TRUE(ReadFile(dir + t + "Bar.gif") == ImageBytes(t + "Bar.gif")) << t;
    EXPECT_TRUE(ReadFile(dir + t + "Vol.gif") == ImageBytes(t + "Vol.gif")) << t;
  }
  EXPECT_EQ(ChartFiles(w), (Lines{"AAA.html", "AAABar.gif", "AAAVol.gif", "CCC.html", "CCCBar.gif",
                                  "CCCVol.gif"}));
  const std::string head = "Host: " + charts.server.hostPort() + "\r\nUser-Agent: Pellwick\r\n" +
                           BuildRequestHeaders(charts.server.hostPort()) + "\r\n";
  // Comparing full requests in order also proves that tickers go one after another, each as page,
  // bar, volume, and that the commands tried in mid-run sent nothing.
  Lines expected;
  for (const std::string t : {"AAA", "CCC"})
    for (const std::string& target :
         {PageTarget(t), "/img/" + t + "Bar.gif", "/img/" + t + "Vol.gif"})
      expected.push_back("GET " + target + " HTTP/1.1\r\n" + head);
  EXPECT_EQ(charts.server.requests(), expected);
  EXPECT_EQ(h.fakes.shell.calls, Opened(w, {"AAA", "CCC"}));
  EXPECT_EQ(h.fakes.messages.shown, (Messages{kCompleted}));
  // Each step first, then the time.
  EXPECT_EQ(progress, (std::vector<std::pair<int, std::string>>{
                          {50, "Start"}, {100, "2.5 sec."}, {0, "2.5 sec."}}));
  EXPECT_EQ(w.statusText(0), "...");
  ExpectIdle(w);
}

TEST(ChartCommandTest, SelectionAndLineCountAreReadAfreshAtEveryTicker) {
  MainWindowHarness h;
  ChartServer charts;
  for (const char* t : {"AAA", "BBB", "CCC", "DDD", "EEE"}) charts.serveChart(t);
  CBrantorDlg& w = StartWith(h, charts, "AAA\r\nBBB\r\nCCC\r\nDDD\r\n");
  SelectTickers(w, {"AAA", "CCC"});
  // Two tickers are selected at the click, so a step is 100 / 2 = 50. EEE takes the step that CCC
  // would have taken, and the bar still ends at 100.
  std::vector<int> progress;
  QObject probe;
  QObject::connect(test::ProgressBar(w), &QProgressBar::valueChanged, &probe, [&](int v) {
    progress.push_back(v);
    // After AAA: CCC is no longer wanted, and EEE joins the list, chosen.
    if (progress.size() != 1) return;
    w.tickers().widget()->item(2)->setSelected(false);
    // addSorted gives the new row. EEE sorts after DDD, so it lands below the row just handled and
    // is still reached.
    w.tickers().widget()->item(w.tickers().addSorted("EEE"))->setSelected(true);
  });
  w.button(kIdChart)->click();

  EXPECT_EQ(RequestLines(charts.server),
            (Lines{"GET " + PageTarget("AAA") + " HTTP/1.1", "GET /img/AAABar.gif HTTP/1.1",
                   "GET /img/AAAVol.gif HTTP/1.1", "GET " + PageTarget("EEE") + " HTTP/1.1",
                   "GET /img/EEEBar.gif HTTP/1.1", "GET /img/EEEVol.gif HTTP/1.1"}));
  // The total stays as counted at the start.
  EXPECT_EQ(progress, (std::vector<int>{50, 100, 0}));
  // The opens, too, follow the selection as changed during the run, not the one at the click.
  EXPECT_EQ(h.fakes.shell.calls, Opened(w, {"AAA", "EEE"}));
  ExpectIdle(w);
}

TEST(ChartCommandTest, EverySelectedTickerWithAPageIsOpenedAlsoWithoutImages) {
  MainWindowHarness h;
  ChartServer charts;
  charts.serveChart("ABC");
  charts.routes[PageTarget("NOIMG")] = RawResponse::Ok("<html>no chart today</html>");
  charts.serveChart("ZED");
  // An empty line and a ticker that cannot be a file name among them.
  CBrantorDlg& w = StartWith(h, charts, "A/B\r\nABC\r\nNOIMG\r\nZED\r\n");
  w.tickers().addSorted("");
  ASSERT_EQ(w.tickers().lines(), (Lines{"", "A/B", "ABC", "NOIMG", "ZED"}));
  SelectRows(w.tickers().widget(), {0, 1, 2, 3, 4});
  // The first open fails: it is reported, and the others still go.
  h.fakes.shell.results = {{kShellNoAssociation}};
  std::vector<int> progress;
  QObject probe;
  QObject::connect(test::ProgressBar(w), &QProgressBar::valueChanged, &probe,
                   [&](int v) { progress.push_back(v); });
  w.button(kIdChart)->click();

  EXPECT_EQ(RequestLines(charts.server),
            (Lines{"GET " + PageTarget("ABC") + " HTTP/1.1", "GET /img/ABCBar.gif HTTP/1.1",
                   "GET /img/ABCVol.gif HTTP/1.1", "GET " + PageTarget("NOIMG") + " HTTP/1.1",
                   "GET " + PageTarget("ZED") + " HTTP/1.1", "GET /img/ZEDBar.gif HTTP/1.1",
                   "GET /img/ZEDVol.gif HTTP/1.1"}));
  EXPECT_EQ(ReadFile(w.workspace().chartDir + "NOIMG.html"), "<html>no chart today</html>\r\n");
  // The empty line takes no step; the skipped ticker does.
  EXPECT_EQ(progress, (std::vector<int>{20, 40, 60, 80, 0}));
  EXPECT_EQ(h.fakes.shell.calls, Opened(w, {"ABC", "NOIMG", "ZED"}));
  EXPECT_EQ(h.fakes.messages.shown,
            (Messages{kCompleted,
                      {ShownMessage::kStop,
                       "These charts were not fetched:\nA/B: The ticker cannot be a file name."},
                      {ShownMessage::kStop, ShellErrorText(kShellNoAssociation)}}));
  ExpectIdle(w);
}

TEST(ChartCommandTest, NothingSelectedIsRefusedBeforeAnythingStarts) {
  MainWindowHarness h;
  ChartServer charts;
  CBrantorDlg& w = StartWith(h, charts, "AAA\r\n");
  // Removed so that its absence after the click shows the refusal comes before the folder is made.
  std::filesystem::remove(w.workspace().chartDir);
  w.button(kIdChart)->click();
  EXPECT_EQ(h.fakes.messages.shown, (Messages{{ShownMessage::kStop, kNoTickerSelectedText}}));
  EXPECT_FALSE(test::PathExists(w.workspace().chartDir));
  EXPECT_TRUE(charts.server.requests().empty());
  ExpectIdle(w);
}

// A session factory that keeps what it opened, to see it closed.
struct RecordingSessions {
  HttpSessionFactory factory() {
    return [this] {
      HttpSessionOpen s = OpenHttpSession();
      opened.push_back(s.session);
      return s;
    };
  }
  std::vector<std::shared_ptr<HttpSession>> opened;
};

// Each round breaks one of BBB's three fetches, then mends it and runs again in the same window.
// AAA shows what is kept from before the failure, CCC that nothing after it is asked for.
TEST(ChartCommandTest, FailureAtTheSecondOfThreeStopsThereAndRestoresTheWindow) {
  struct Case {
    const char* name;
    std::string target;  // what fails for BBB
    RawResponse answer;
    std::string message;  // the stop message begins so
  } cases[] = {
      {"page reset", PageTarget("BBB"), RawResponse().reset(),
       "The chart page of BBB could not be fetched.\n"},
      {"bar image reset mid-body", "/img/BBBBar.gif",
       RawResponse::ResetMidBody(std::string(3000, 'g')),
       "The bar chart of BBB could not be fetched.\n"},
      {"volume image refused", "/img/BBBVol.gif", RawResponse().reset(),
       "The volume chart of BBB could not be fetched.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness h;
    ChartServer charts;
    for (const char* t : {"AAA", "BBB", "CCC"}) charts.serveChart(t);
    const RawResponse good = charts.routes[c.target];
    charts.routes[c.target] = c.answer;
    CBrantorDlg& w = StartWith(h, charts, "AAA\r\nBBB\r\nCCC\r\n");
    const std::string dir = w.workspace().chartDir;
    std::filesystem::create_directory(dir);
    WriteFile(dir + "BBBBar.gif", "older bar of BBB");
    SelectRows(w.tickers().widget(), {0, 1, 2});
    TransferGate gate(w);
    RecordingSessions sessions;
    // A separate command on the same window, so that the recording factory can be passed in; the
    // button clicked further down goes through the window.
    ChartCommand chart(w, gate, sessions.factory());
    chart.OnChart();

    ASSERT_EQ(h.fakes.messages.shown.size(), 1u);
    const ShownMessage& m = h.fakes.messages.shown[0];
    EXPECT_EQ(m.kind, ShownMessage::kStop);
    // rfind with position 0 matches only at the start, so this tests for a prefix.
    EXPECT_EQ(m.text.rfind(c.message, 0), 0u) << m.text;
    EXPECT_LT(m.text.size(), 1000u);
    // Stopped at BBB: nothing of CCC, no page opened, AAA's files kept.
    for (const std::string& line : RequestLines(charts.server))
      EXPECT_EQ(line.find("CCC"), std::string::npos) << line;
    EXPECT_TRUE(h.fakes.shell.calls.empty());
    EXPECT_EQ(ReadFile(dir + "AAA.html"), PageWith("AAABar.gif", "AAAVol.gif"));
    EXPECT_TRUE(ReadFile(dir + "AAABar.gif") == ImageBytes("AAABar.gif"));
    EXPECT_TRUE(ReadFile(dir + "AAAVol.gif") == ImageBytes("AAAVol.gif"));
    // A failed or unasked image keeps the copy of an earlier run.
    if (c.target != "/img/BBBVol.gif") {
      // The volume case is left out because there the new bar image has already arrived in full by
      // the time the volume fails.
      EXPECT_EQ(ReadFile(dir + "BBBBar.gif"), "older bar of BBB");
    }
    for (const std::string& name : ChartFiles(w))
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    ASSERT_EQ(sessions.opened.size(), 1u);
    EXPECT_TRUE(sessions.opened[0]->closed());
    ExpectIdle(w);

    // The window is usable afterwards.
    charts.routes[c.target] = good;
    h.fakes.messages.shown.clear();
    w.button(kIdChart)->click();
    EXPECT_EQ(h.fakes.messages.shown, (Messages{kCompleted}));
    EXPECT_EQ(h.fakes.shell.calls, Opened(w, {"AAA", "BBB", "CCC"}));
    EXPECT_TRUE(ReadFile(dir + "BBBBar.gif") == ImageBytes("BBBBar.gif"));
    ExpectIdle(w);
  }
}

TEST(ChartCommandTest, BadInputGivesAClearMessageAndTheWindowStaysUsable) {
  const std::string filler(25 * 1024 * 1024, 'x');
  struct Case {
    const char* name;
    std::function<void(ChartServer&, CBrantorDlg&)> arrange;
    ShownMessage::Kind kind;
    std::string begins;  // the message's beginning, the completion text when it worked
    std::function<void(CBrantorDlg&)> check = nullptr;
  } cases[] = {
      {"a page of one 50 MB line",
       [&](ChartServer& s, CBrantorDlg&) {
         s.routes[PageTarget("BAD")] =
             RawResponse::Ok(filler + "<img src=" + s.imageUrl("BADBar.gif") + ">" + filler);
         s.routes["/img/BADBar.gif"] = RawResponse::Ok(ImageBytes("BADBar.gif"));
       },
       ShownMessage::kInformation, kChartCompletedText,
       [&](CBrantorDlg& w) {
         const std::string dir = w.workspace().chartDir;
         EXPECT_TRUE(ReadFile(dir + "BAD.html") ==
                     filler + "<img src=BADBar.gif>" + filler + "\r\n");
         EXPECT_TRUE(ReadFile(dir + "BADBar.gif") == ImageBytes("BADBar.gif"));
       }},
      {"an image address of 100,000 characters",
       [](ChartServer& s, CBrantorDlg&) {
         s.routes[PageTarget("BAD")] =
             RawResponse::Ok("<img src=http://" + std::string(100000, 'h') + "/BADBar.gif>\n");
       },
       ShownMessage::kStop, "The bar chart of BAD could not be fetched.\n"},
      {"10,000 references",
       [](ChartServer& s, CBrantorDlg&) {
         // Only the pair numbered 0 gets routes, because the first address of each kind is the one
         // fetched. The bodies are plain words: a run completes without the images being real
         // GIFs.
         std::string many;
         for (int i = 0; i < 10000; ++i)
           many += "<img src=" + s.imageUrl(std::to_string(i) + "Bar.gif") +
                   "><img src=" + s.imageUrl(std::to_string(i) + "Vol.gif") + ">\n";
         s.routes[PageTarget("BAD")] = RawResponse::Ok(many);
         s.routes["/img/0Bar.gif"] = RawResponse::Ok("bar");
         s.routes["/img/0Vol.gif"] = RawResponse::Ok("volume");
       },
       ShownMessage::kInformation, kChartCompletedText},
      {"a reset during an image",
       [](ChartServer& s, CBrantorDlg&) {
         s.serveChart("BAD");
         s.routes["/img/BADVol.gif"] = RawResponse::ResetMidBody(std::string(2000, 'v'));
       },
       ShownMessage::kStop, "The volume chart of BAD could not be fetched.\n"},
      {"charts/ is a file",
       [](ChartServer&, CBrantorDlg& w) {
         WriteFile(w.workspace().workDir + "/charts", "in the way");
       },
       ShownMessage::kStop, "Cannot create the folder "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness h;
    ChartServer charts;
    charts.serveChart("GOOD");
    CBrantorDlg& w = StartWith(h, charts, "BAD\r\nGOOD\r\n");
    c.arrange(charts, w);
    // Taken after arrange, so a file put there on purpose already counts as present.
    const std::set<std::string> before = OutsideCharts(h.dir.path());
    SelectTickers(w, {"BAD"});
    w.button(kIdChart)->click();

    ASSERT_EQ(h.fakes.messages.shown.size(), 1u);
    const ShownMessage m = h.fakes.messages.shown[0];
    EXPECT_EQ(m.kind, c.kind);
    EXPECT_EQ(m.text.rfind(c.begins, 0), 0u) << m.text.substr(0, 1000);
    EXPECT_LT(m.text.size(), 1000u);
    EXPECT_EQ(OutsideCharts(h.dir.path()), before);
    if (c.check) c.check(w);
    ExpectIdle(w);

    // Usable afterwards, once the file in the way has gone.
    if (test::FileExists(w.workspace().workDir + "/charts"))
      std::filesystem::remove(w.workspace().workDir + "/charts");
    h.fakes.messages.shown.clear();
    // Cases that complete have opened BAD, which must not mix with the check for GOOD.
    h.fakes.shell.calls.clear();
    SelectTickers(w, {"GOOD"});
    w.button(kIdChart)->click();
    EXPECT_EQ(h.fakes.messages.shown, (Messages{kCompleted}));
    EXPECT_EQ(h.fakes.shell.calls, Opened(w, {"GOOD"}));
    ExpectIdle(w);
  }
}

TEST(ChartCommandTest, ExitDuringARunEndsItAndThenSavesTheLists) {
  struct Case {
    const char* name;
    void (*exit)(CBrantorDlg&);
  } cases[] = {
      {"close box", [](CBrantorDlg& w) { w.close(); }},
      {"Esc", [](CBrantorDlg& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
      {"Exit", [](CBrantorDlg& w) { w.button(kIdExit)->click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness h;
    ChartServer charts;
    charts.serveChart("AAA");
    charts.serveChart("BBB");
    // The bar image never comes.
    charts.routes["/img/AAABar.gif"] =
        RawResponse::Hang("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nhalf an image");
    // Saved at Exit in the list file's own form.
    CBrantorDlg& w = StartWith(h, charts, "BBB\nAAA\n");
    w.show();
    SelectRows(w.tickers().widget(), {0, 1});
    bool exited = false;
    UiTicker ticker([&] {
      // The second request is the bar image, whose answer promises 5000 bytes and sends 13, so the
      // run cannot get past it by itself.
      if (exited || charts.server.requests().size() < 2) return;
      // Set before the exit, so that a tick during it does not exit again.
      exited = true;
      c.exit(w);
      EXPECT_TRUE(w.isVisible());  // until the run has ended
    });
    w.button(kIdChart)->click();

    EXPECT_TRUE(exited);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(RequestLines(charts.server).size(), 2u);
    EXPECT_TRUE(h.fakes.messages.shown.empty());
    EXPECT_TRUE(h.fakes.shell.calls.empty());
    // The page is stored before its images are fetched; the half image leaves neither a GIF nor a
    // temporary.
    EXPECT_EQ(ChartFiles(w), Lines{"AAA.html"});
    // The list was seeded unsorted and with bare LFs, so the sorted CR LF form shows that it was
    // really saved.
    EXPECT_EQ(ReadFile(h.dir.file("t_list.txt")), "AAA\r\nBBB\r\n");
  }
}

TEST(ChartCommandTest, ChartWaitsWhileGetRunsAndAHiddenChartStaysHidden) {
  for (bool allCommands : {true, false}) {
    SCOPED_TRACE(allCommands ? "all commands" : "hidden");
    MainWindowHarness h;
    RawHttpServer quotes;
    ChartServer charts;
    charts.serveChart("AAA");
    h.settings.quoteHost = quotes.hostPort();
    h.settings.chartHost = charts.server.hostPort();
    h.settings.allCommands = allCommands;
    h.seed("t_list.txt", "AAA\r\n");
    CBrantorDlg& w = h.start();
    SelectTickers(w, {"AAA"});
    bool chartOff = true;
    // The fake Ctrl key is queried while Get runs, which lets the test look at the window and try
    // Chart inside that run.
    h.fakes.ctrlKey.onQuery = [&](int query) {
      if (query == 0) return;
      chartOff = chartOff && !w.button(kIdChart)->isEnabled();
      w.runCommand(kIdChart);  // must not start inside "Get ..."
    };
    test::ModalAnswers dialogs;
    w.button(kIdGetTickerPages)->click();
    EXPECT_TRUE(chartOff);
    // One quote request and none to the chart server: the Chart command tried from inside was
    // ignored, not put off until later.
    EXPECT_EQ(quotes.requests().size(), 1u);
    EXPECT_TRUE(charts.server.requests().empty());
    EXPECT_TRUE(h.fakes.messages.shown.empty());
    // The end of Get must restore the earlier state, so a hidden Chart button stays disabled as
    // well as hidden.
    EXPECT_EQ(w.button(kIdChart)->isEnabled(), allCommands);
    EXPECT_EQ(w.button(kIdChart)->isHidden(), !allCommands);
  }
}

TEST(ChartCommandTest, SessionsTakeTheSizeLimitAndTheCertificateFile) {
  test::TlsTestServer tls;
  // The page names images on this same server, hence the captured reference. Other requests are
  // answered with their own target as text, so a stored file shows which request filled it.
  tls.setBody([&tls](const std::string& target) -> std::string {
    if (target == PageTarget("SEC"))
      return PageWith(tls.url("/img/SECBar.gif"), tls.url("/img/SECVol.gif"));
    return "image " + target;
  });
  ChartServer charts;
  // One byte more than the limit of 20000 in the last case.
  charts.routes[PageTarget("SEC")] = RawResponse::Ok(std::string(20001, 'p'));
  struct Case {
    const char* name;
    std::string chartHost, caFile;
    std::size_t maxPageBytes;
    std::string stop;  // the stop message holds it; empty: completed
  } cases[] = {
      {"https with the certificate file", "https://" + tls.hostPort(), tls.caFile(), 1 << 20, ""},
      {"https without it", "https://" + tls.hostPort(), "", 1 << 20,
       "The server's certificate could not be verified"},
      {"page past the size limit", charts.server.hostPort(), "", 20000,
       "The chart page of SEC could not be fetched.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness h;
    h.settings.allCommands = true;
    h.settings.chartHost = c.chartHost;
    h.settings.caFile = c.caFile;
    h.settings.maxPageBytes = c.maxPageBytes;
    h.seed("t_list.txt", "SEC\r\n");
    CBrantorDlg& w = h.start();
    SelectTickers(w, {"SEC"});
    w.button(kIdChart)->click();
    ASSERT_EQ(h.fakes.messages.shown.size(), 1u);
    const ShownMessage& m = h.fakes.messages.shown[0];
    if (c.stop.empty()) {
      EXPECT_EQ(m, kCompleted);
      EXPECT_EQ(ReadFile(w.workspace().chartDir + "SECBar.gif"), "image /img/SECBar.gif");
      EXPECT_EQ(ReadFile(w.workspace().chartDir + "SEC.html"),
                PageWith("SECBar.gif", "SECVol.gif"));
    } else {
      EXPECT_EQ(m.kind, ShownMessage::kStop);
      EXPECT_NE(m.text.find(c.stop), std::string::npos) << m.text;
    }
    ExpectIdle(w);
  }
}

TEST(ChartCommandTest, DemoServiceChartsThroughTheWindow) {
  demo::DemoService service;
  ASSERT_GT(service.start(0), 0);
  // A plain http request goes to the proxy with its full address, so chart.demo need not resolve
  // and the demo service answers for it. The service is started first because its port is needed
  // here.
  test::ScopedEnv proxy("http_proxy", "http://127.0.0.1:" + std::to_string(service.port()));
  // Keeps loopback addresses off the proxy, so only other hosts go through it.
  test::ScopedEnv direct("no_proxy", "127.0.0.1,localhost");
  MainWindowHarness h;
  h.settings.allCommands = true;
  h.settings.chartHost = "chart.demo";
  h.seed("t_list.txt", "GLMR\r\nZED.F\r\n");
  CBrantorDlg& w = h.start();
  SelectTickers(w, {"GLMR"});
  w.button(kIdChart)->click();
  EXPECT_EQ(h.fakes.messages.shown, (Messages{kCompleted}));
  EXPECT_EQ(h.fakes.shell.calls, Opened(w, {"GLMR"}));
  const std::string page = ReadFile(w.workspace().chartDir + "GLMR.html");
  // The space after the name shows that the replacement ended with the address and did not take in
  // what follows it.
  EXPECT_NE(page.find("<img src=GLMRBar.gif "), std::string::npos) << page;
  EXPECT_NE(page.find("<img src=GLMRVol.gif "), std::string::npos) << page;
  EXPECT_EQ(page.find("src=http"), std::string::npos) << page;
  // Only the signature is compared; the rest of each image is up to the demo service.
  for (const char* gif : {"GLMRBar.gif", "GLMRVol.gif"})
    EXPECT_EQ(ReadFile(w.workspace().chartDir + gif).substr(0, 6), "GIF89a") << gif;
}

}  // namespace
}  // namespace pw
