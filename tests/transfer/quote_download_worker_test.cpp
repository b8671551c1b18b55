/*
 * Runs the quote download worker over a batch of tickers against a loopback server and checks the
 * requests, the stored pages and the flags it reports through. JobFixture builds a job on a fresh
 * folder; a test fills the batch, calls the worker, which returns when the job has ended, and then
 * reads the results. Two kinds of trouble are kept apart: a ticker that cannot be named or stored
 * is noted as skipped and the job goes on, while a network failure or a closed session cancels the
 * whole job. In either case pages already on disk stay whole. The later tests repeat this with
 * several connections, where the order of requests is no longer fixed.
 */
#include "transfer/quote_download_worker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "support/raw_http_server.h"
#include "support/real_files.h"
#include "support/temp_dir.h"
#include "transfer/page_download.h"

namespace pw {
namespace {

using test::RawHttpServer;
using test::RawResponse;
using test::ReadFile;
using test::RequestLine;
using test::RequestLines;
using test::ScopedTempDir;
using test::WriteFile;

// A worker's job on a fresh TickerDir against one server.
struct JobFixture {
  // The folder has to exist before the worker runs, because a job without it skips each page. The
  // wake callback captures this, so the fixture must stay where it was built; the atomic member
  // already rules out copying it.
  explicit JobFixture(std::string quoteHost) {
    tickerDir = dir.path() + "/ticker/";
    std::filesystem::create_directory(tickerDir);
    job.session = OpenHttpSession().session;
    job.quoteHost = std::move(quoteHost);
    job.tickerDir = tickerDir;
    job.wake = [this] { ++wakes; };
  }
  void tickers(const std::vector<std::string>& list) {
    // Fills from entry 0 and leaves the later entries as they are, so the first untouched empty
    // entry marks the end of the batch.
    for (std::size_t i = 0; i < list.size(); ++i) job.batch[i] = list[i];
  }
  std::string page(const std::string& ticker) const {
    return ReadFile(tickerDir + ticker + ".html");
  }
  bool hasPage(const std::string& ticker) const {
    return test::FileExists(tickerDir + ticker + ".html");
  }
  // Files left in TickerDir, temporaries included.
  std::size_t fileCount() const {
    std::size_t n = 0;
    // Counts folders as well as files, which matters where a test puts a folder in the place of a
    // page.
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(tickerDir)) ++n;
    return n;
  }

  ScopedTempDir dir;
  std::string tickerDir;
  QuoteJob job{test::RealFiles()};
  // A shorthand for the flags inside job, so it has to be declared after job.
  TransferFlags& flags = job.flags;
  // Atomic because a job may fetch over several connections at once, and the callback may then run
  // on more than one thread.
  std::atomic<int> wakes{0};
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
  // twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(QuoteDownloadWorkerTest, RequestsHttp10WithTheHeaderBlockOnceAndStoresTheBodies) {
  RawHttpServer server;
  // Bytes of every value, NUL included, and more than one 512-byte piece.
  std::string binary;
  // As 7 and 256 share no factor, any 256 consecutive steps produce each byte value once. The 3000
  // bytes fill five pieces of 512 and leave 440 over, so a short last piece is covered as well.
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>(i * 7 % 256);
  server.enqueue(RawResponse::Ok(binary));
  server.enqueue(RawResponse::WithStatus(404, "Not Found", "<html>no such ticker</html>"));
  server.enqueue(RawResponse::Ok(""));
  JobFixture f(server.hostPort());
  f.tickers({"MSFT", "ZZZZ", "EMPTY"});
  // Puts an old page under the first ticker, so that the comparison below also proves replacement.
  WriteFile(f.tickerDir + "MSFT.html", "an old page that is much longer than nothing");

  QuoteDownloadWorker(f.job);

  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(RequestLine(requests[0]), "GET /q?s=MSFT&d=v1 HTTP/1.0");
  EXPECT_EQ(RequestLine(requests[1]), "GET /q?s=ZZZZ&d=v1 HTTP/1.0");
  EXPECT_EQ(RequestLine(requests[2]), "GET /q?s=EMPTY&d=v1 HTTP/1.0");
  const std::string block = BuildRequestHeaders(server.hostPort());
  // Pins the first line of the block itself, since the loop below compares the requests with what
  // the same function returns.
  EXPECT_EQ(block.substr(0, block.find("\r\n")), "Referer: http://" + server.hostPort() + "/");
  for (const std::string& r : requests) {
    // In order, byte for byte, and once although the send repeats it.
    EXPECT_NE(r.find("\r\n" + block), std::string::npos) << r;
    EXPECT_EQ(Count(r, "Referer:"), 1u) << r;
    EXPECT_EQ(Count(r, "UA-CPU:"), 1u) << r;
  }

  EXPECT_EQ(f.page("MSFT"), binary);
  EXPECT_EQ(f.page("ZZZZ"), "<html>no such ticker</html>");
  EXPECT_TRUE(f.hasPage("EMPTY"));
  EXPECT_EQ(f.page("EMPTY"), "");
  EXPECT_EQ(f.fileCount(), 3u);  // no temporary left behind

  // Nothing takes the flags down during this test, so those raised along the way can still be seen
  // after the worker has returned.
  EXPECT_TRUE(f.flags.isRaised(TransferFlag::TransferDone));
  EXPECT_FALSE(f.flags.isRaised(TransferFlag::TransferCanceled));
  EXPECT_TRUE(f.flags.isRaised(TransferFlag::TickerStarted));
  EXPECT_TRUE(f.flags.isRaised(TransferFlag::TickerFinished));
  // The 404 page and the empty body count as handled, just like the first page: an HTTP error
  // status is content here, not a failure.
  EXPECT_EQ(f.flags.handled(), 3);
  EXPECT_EQ(f.flags.currentTicker(), "EMPTY");
  EXPECT_TRUE(f.job.skipped.empty());
  // Started and finished per ticker, and done.
  EXPECT_EQ(f.wakes, 7);
}

TEST(QuoteDownloadWorkerTest, StopsAtTheFirstEmptyEntryAndAfterEntry99) {
  {
    RawHttpServer server;
    JobFixture f(server.hostPort());
    // An empty entry ends the batch even when filled entries follow, so leftovers of an earlier,
    // longer batch are not fetched.
    f.tickers({"A", "B", "", "STALE"});
    QuoteDownloadWorker(f.job);
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_FALSE(f.hasPage("STALE"));
    EXPECT_EQ(f.flags.handled(), 2);
  }
  {
    RawHttpServer server;
    JobFixture f(server.hostPort());
    // Fills all 100 entries, so there is no empty one to stop at and the worker has to stop at the
    // size of the batch.
    for (std::size_t i = 0; i < f.job.batch.size(); ++i) f.job.batch[i] = "T" + std::to_string(i);
    QuoteDownloadWorker(f.job);
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 100u);
    EXPECT_EQ(RequestLine(requests[99]), "GET /q?s=T99&d=v1 HTTP/1.0");
    EXPECT_EQ(f.flags.handled(), 100);
    EXPECT_TRUE(f.flags.isRaised(TransferFlag::TransferDone));
  }
}

// Blanks are cut at the end only. " IBM" keeps its leading space, is requested as %20IBM and is
// stored under a name that starts with the space. The current ticker is reported in its original
// bytes, so \xE9 stays one byte there while the file name holds the two bytes C3 A9.
TEST(QuoteDownloadWorkerTest, TickerIsTrimmedAtTheEndAndEncodedOnlyWhereItMustBe) {
  struct Case {
    std::string ticker, path, current;
    std::string page;  // its file name in ticker/
  } cases[] = {
      {"IBM ", "/q?s=IBM&d=v1", "IBM", "IBM"},
      {"IBM \t\r\n\v\f", "/q?s=IBM&d=v1", "IBM", "IBM"},
      {" IBM", "/q?s=%20IBM&d=v1", " IBM", " IBM"},
      {"BRK.B", "/q?s=BRK.B&d=v1", "BRK.B", "BRK.B"},
      {"a b#c", "/q?s=a%20b%23c&d=v1", "a b#c", "a b#c"},
      // Requested in the ticker's own Windows-1252, stored under its UTF-8.
      {"caf\xE9", "/q?s=caf%E9&d=v1", "caf\xE9", "caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    // A new server for each case makes requests()[0] the request of that case.
    RawHttpServer server;
    JobFixture f(server.hostPort());
    f.tickers({c.ticker});
    QuoteDownloadWorker(f.job);
    ASSERT_EQ(server.requests().size(), 1u) << c.ticker;
    EXPECT_EQ(RequestLine(server.requests()[0]), "GET " + c.path + " HTTP/1.0") << c.ticker;
    EXPECT_EQ(f.page(c.page), "ok") << c.ticker;
    EXPECT_EQ(f.flags.currentTicker(), c.current);
  }
}

// The check comes before the request, so the one request seen is for OK. An entry of blanks is
// trimmed to nothing but does not end the batch, because the entry itself was not empty: the
// tickers after it are still looked at. Skipped tickers count as handled, which makes 6 + 1 = 7.
TEST(QuoteDownloadWorkerTest, TickerThatCannotNameAFileIsSkippedWithoutRequest) {
  RawHttpServer server;
  JobFixture f(server.hostPort());
  // The length is given for "X\0Y" because a plain literal would end at the NUL and become the
  // valid ticker "X".
  f.tickers({"A/B", "..", ".", " \t", std::string("X\0Y", 3), "../../evil", "OK"});
  QuoteDownloadWorker(f.job);
  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(RequestLine(requests[0]), "GET /q?s=OK&d=v1 HTTP/1.0");
  EXPECT_EQ(f.page("OK"), "ok");
  EXPECT_EQ(f.fileCount(), 1u);
  EXPECT_FALSE(test::FileExists(f.dir.path() + "/evil.html"));
  ASSERT_EQ(f.job.skipped.size(), 6u);
  EXPECT_EQ(f.job.skipped[0], (SkippedTicker{"A/B", "The ticker cannot be a file name."}));
  EXPECT_EQ(f.job.skipped[3].ticker, "");  // only blanks: nothing left
  EXPECT_EQ(f.flags.handled(), 7);
  EXPECT_FALSE(f.flags.isRaised(TransferFlag::TransferCanceled));
}

TEST(QuoteDownloadWorkerTest, PageThatCannotBeWrittenIsSkippedAndTheJobGoesOn) {
  RawHttpServer server;
  JobFixture f(server.hostPort());
  // A folder where the page should go: the new page cannot replace it.
  std::filesystem::create_directory(f.tickerDir + "DIR.html");
  f.tickers({"DIR", "NEXT"});
  QuoteDownloadWorker(f.job);
  // Both pages are requested: that DIR cannot be stored shows up when its page is put in place,
  // not beforehand.
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_TRUE(test::DirectoryExists(f.tickerDir + "DIR.html"));
  EXPECT_EQ(f.page("NEXT"), "ok");
  // The two entries are the folder DIR.html and the page NEXT.html, so the failed replacement left
  // no temporary file.
  EXPECT_EQ(f.fileCount(), 2u);
  ASSERT_EQ(f.job.skipped.size(), 1u);
  EXPECT_EQ(f.job.skipped[0].ticker, "DIR");
  EXPECT_NE(f.job.skipped[0].reason.find("DIR.html"), std::string::npos);
  EXPECT_FALSE(f.flags.isRaised(TransferFlag::TransferCanceled));
  EXPECT_EQ(f.flags.handled(), 2);

  // No TickerDir at all: every page is skipped, and the program goes on.
  JobFixture g(server.hostPort());
  // Removes the folder after the fixture has created it, so that nothing can be written for any
  // ticker.
  std::filesystem::remove_all(g.tickerDir);
  g.tickers({"A", "B"});
  QuoteDownloadWorker(g.job);
  EXPECT_EQ(g.job.skipped.size(), 2u);
  EXPECT_TRUE(g.flags.isRaised(TransferFlag::TransferDone));
  EXPECT_FALSE(g.flags.isRaised(TransferFlag::TransferCanceled));
}

// Each case breaks the second transfer at a different point. A is already stored and stays, B
// keeps its old page because a broken body must not replace it, and C is not requested at all. The
// broken ticker does not count as handled, hence 1. TransferDone is raised together with
// TransferCanceled, so whoever waits for the end needs to wait for one flag only.
TEST(QuoteDownloadWorkerTest, NetworkFailureEndsTheJobCanceledAndKeepsThePreviousPage) {
  struct Case {
    const char* name;
    RawResponse second;
  } cases[] = {
      {"reset mid-body", RawResponse::ResetMidBody(std::string(2000, 'n'))},
      {"reset before the answer", RawResponse().reset()},
      {"no HTTP answer", RawResponse::Garbage()},
  };
  for (const Case& c : cases) {
    RawHttpServer server;
    server.enqueue(RawResponse::Ok("new A"));
    server.enqueue(c.second);
    JobFixture f(server.hostPort());
    WriteFile(f.tickerDir + "B.html", "old B");
    f.tickers({"A", "B", "C"});
    QuoteDownloadWorker(f.job);
    EXPECT_EQ(server.requests().size(), 2u) << c.name;
    EXPECT_EQ(f.page("A"), "new A") << c.name;
    EXPECT_EQ(f.page("B"), "old B") << c.name;
    EXPECT_FALSE(f.hasPage("C")) << c.name;
    EXPECT_EQ(f.fileCount(), 2u) << c.name;
    EXPECT_TRUE(f.flags.isRaised(TransferFlag::TransferDone)) << c.name;
    EXPECT_TRUE(f.flags.isRaised(TransferFlag::TransferCanceled)) << c.name;
    EXPECT_EQ(f.flags.handled(), 1) << c.name;
  }

  // With a refused connection the very first ticker fails, so TickerFinished stays down and
  // nothing is written.
  JobFixture refused("127.0.0.1:" + std::to_string(test::RefusedPort()));
  refused.tickers({"A"});
  QuoteDownloadWorker(refused.job);
  EXPECT_TRUE(refused.flags.isRaised(TransferFlag::TransferCanceled));
  EXPECT_FALSE(refused.flags.isRaised(TransferFlag::TickerFinished));
  EXPECT_EQ(refused.fileCount(), 0u);
}

// "T000" ...: the tickers of the larger jobs.
std::vector<std::string> Tickers(int n) {
  std::vector<std::string> list;
  for (int i = 0; i < n; ++i) {
    // Adding 1000 and dropping the first digit pads to three places: 7 gives "1007" and then
    // "T007". This holds for n up to 1000. The fixed width makes text order equal to batch order,
    // which the sorted comparison of request lines relies on, and lets a handler read the number
    // back from three characters.
    const std::string number = std::to_string(1000 + i);
    list.push_back("T" + number.substr(1));
  }
  return list;
}

// A page of its own for every request target, longer than one 512-byte
// piece and with bytes of every value.
std::string PageFor(const std::string& target) {
  std::string page = "<html>" + target + "\n";
  // The target's length merely shifts the byte pattern, so targets of equal length are told apart
  // by the first line, which holds the target itself.
  for (std::size_t i = 0; i < 1500; ++i) page += static_cast<char>((i * 31 + target.size()) % 256);
  return page;
}

// The same 20 tickers run over 1, 4 and 16 connections and have to give the same pages and, but
// for the Connection header, the same requests. What differs is the overlap and the order.
TEST(QuoteDownloadWorkerTest, SeveralConnectionsKeepAtMostThatManyInFlightAndStoreEveryPage) {
  for (int connections : {1, 4, 16}) {
    SCOPED_TRACE(connections);
    RawHttpServer server;
    // Delayed answers, so that requests of several connections overlap.
    server.setHandler([](const test::RawRequest& r) {
      return RawResponse::Delayed(30, RawResponse::Ok(PageFor(r.target)));
    });
    JobFixture f(server.hostPort());
    f.job.connections = connections;
    const std::vector<std::string> tickers = Tickers(20);
    f.tickers(tickers);
    QuoteDownloadWorker(f.job);

    EXPECT_TRUE(f.flags.isRaised(TransferFlag::TransferDone));
    EXPECT_FALSE(f.flags.isRaised(TransferFlag::TransferCanceled));
    EXPECT_EQ(f.flags.handled(), 20);
    // The upper limit is strict. The lower one asks for just two overlapping requests when there
    // are several connections, since how many really meet at the server depends on timing.
    EXPECT_LE(server.peakWaiting(), static_cast<std::size_t>(connections));
    EXPECT_GE(server.peakWaiting(), connections > 1 ? 2u : 1u);
    const std::string block = BuildRequestHeaders(server.hostPort());
    std::vector<std::string> lines;
    for (const std::string& r : server.requests()) {
      lines.push_back(RequestLine(r));
      // The bytes of every request are those of one after the other; with
      // several at once the request asks to keep its connection.
      EXPECT_EQ(r, RequestLine(r) + "\r\nHost: " + server.hostPort() +
                       "\r\nUser-Agent: Pellwick\r\n" + block +
                       (connections > 1 ? "Connection: Keep-Alive\r\n" : "") + "\r\n");
    }
    std::vector<std::string> expected;
    for (const std::string& t : tickers) {
      expected.push_back("GET /q?s=" + t + "&d=v1 HTTP/1.0");
      EXPECT_TRUE(f.page(t) == PageFor("/q?s=" + t + "&d=v1")) << t;
    }
    // One after the other in batch order; several at once in any order.
    if (connections == 1) {
      EXPECT_EQ(lines, expected);
      // 20 tickers wake twice each, at start and finish, and the end of the job wakes once more: 2
      // * 20 + 1 = 41.
      EXPECT_EQ(f.wakes, 41);
    } else {
      // Sorting removes the arrival order but keeps duplicates, so a ticker requested twice or
      // left out still fails. The expected list is already in ascending order.
      std::sort(lines.begin(), lines.end());
      EXPECT_EQ(lines, expected);
    }
    EXPECT_EQ(f.fileCount(), 20u);
  }
}

// The server offers to keep each connection open. With four connections the 20 pages must share at
// most four, while a job with one connection opens a new one for each page in spite of the offer.
TEST(QuoteDownloadWorkerTest, SeveralConnectionsReuseTheConnectionsTheServerKeepsOpen) {
  for (int connections : {1, 4}) {
    SCOPED_TRACE(connections);
    RawHttpServer server;
    server.setHandler([](const test::RawRequest& r) {
      return RawResponse::Delayed(10, RawResponse::KeptOk(PageFor(r.target)));
    });
    JobFixture f(server.hostPort());
    f.job.connections = connections;
    const std::vector<std::string> tickers = Tickers(20);
    f.tickers(tickers);
    QuoteDownloadWorker(f.job);

    EXPECT_FALSE(f.flags.isRaised(TransferFlag::TransferCanceled));
    EXPECT_EQ(server.requests().size(), 20u);
    for (const std::string& t : tickers)
      EXPECT_TRUE(f.page(t) == PageFor("/q?s=" + t + "&d=v1")) << t;
    // One by one, every page has a connection of its own, as always.
    if (connections == 1) {
      EXPECT_EQ(server.connections(), 20u);
    } else {
      EXPECT_LE(server.connections(), static_cast<std::size_t>(connections));
    }
  }
}

TEST(QuoteDownloadWorkerTest, StatusMovesOnToAPageStillInFlight) {
  RawHttpServer server;
  // FAST is answered at once and SLOW after a delay, so FAST finishes while SLOW is still waiting.
  // If FAST was the last to start, its end has to move the status back to SLOW; otherwise the
  // status would go on naming a finished page.
  server.setHandler([](const test::RawRequest& r) {
    return r.target.find("SLOW") != std::string::npos
               ? RawResponse::Delayed(300, RawResponse::Ok("slow"))
               : RawResponse::Ok("fast");
  });
  JobFixture f(server.hostPort());
  f.job.connections = 2;
  f.tickers({"SLOW", "FAST"});
  QuoteDownloadWorker(f.job);
  // Whichever started last, the page that stayed in flight is named.
  EXPECT_EQ(f.flags.currentTicker(), "SLOW");
  EXPECT_EQ(f.page("FAST"), "fast");
  EXPECT_EQ(f.page("SLOW"), "slow");
}

TEST(QuoteDownloadWorkerTest, FirstFailureEndsTheJobWhateverTheConnections) {
  struct Case {
    const char* name;
    RawResponse failing;
  } cases[] = {
      {"every other one reset before its answer", RawResponse().reset()},
      {"every other one closed mid-body", RawResponse::ResetMidBody(std::string(3000, 'h'))},
  };
  for (const Case& c : cases) {
    for (int connections : {1, 4}) {
      SCOPED_TRACE(std::string(c.name) + ", connections " + std::to_string(connections));
      RawHttpServer server;
      server.setHandler([&](const test::RawRequest& r) {
        // T000, T002, ... answer; T001, T003, ... fail.
        const int n = std::stoi(r.target.substr(std::string("/q?s=T").size(), 3));
        return n % 2 == 0 ? RawResponse::Ok(PageFor(r.target)) : c.failing;
      });
      JobFixture f(server.hostPort());
      f.job.connections = connections;
      const std::vector<std::string> tickers = Tickers(100);
      f.tickers(tickers);
      // Gives each ticker an old page, so that a lost, half-written or wrongly replaced file can
      // be told from one that was not touched.
      for (const std::string& t : tickers) WriteFile(f.tickerDir + t + ".html", "old " + t);
      QuoteDownloadWorker(f.job);

      EXPECT_TRUE(f.flags.isRaised(TransferFlag::TransferDone));
      EXPECT_TRUE(f.flags.isRaised(TransferFlag::TransferCanceled));
      // The failure named is one of a failing page, not the closed session's.
      EXPECT_EQ(std::stoi(f.job.failed.ticker.substr(1)) % 2, 1) << f.job.failed.ticker;
      EXPECT_EQ(f.job.failed.reason.rfind(server.hostPort() + ": ", 0), 0u) << f.job.failed.reason;
      EXPECT_TRUE(f.job.session->closed());
      // Each fetcher meets a failing page within two of its own.
      const std::vector<std::string> asked = server.requests();
      // The limit is 3 requests with one connection and 9 with four, out of 100 tickers, which
      // shows that the fetchers stop soon after the first failure.
      EXPECT_LE(asked.size(), static_cast<std::size_t>(2 * connections + 1));
      std::set<std::string> askedTargets;
      for (const std::string& raw : asked) askedTargets.insert(test::RequestTarget(raw));
      // Every page is whole: the new one, or the old one kept. With several
      // connections the requests may reach the server in any order.
      for (std::size_t i = 0; i < tickers.size(); ++i) {
        const std::string page = f.page(tickers[i]);
        const std::string target = "/q?s=" + tickers[i] + "&d=v1";
        // An odd ticker can only keep its old page, and so does one that was not requested. An
        // even one that was requested may have either page, because the job can end before its
        // answer is stored.
        if (i % 2 == 1 || askedTargets.count(target) == 0) {
          EXPECT_EQ(page, "old " + tickers[i]);
        } else {
          EXPECT_TRUE(page == "old " + tickers[i] || page == PageFor(target));
        }
      }
      EXPECT_EQ(f.fileCount(), 100u);
    }
  }
}

TEST(QuoteDownloadWorkerTest, ClosingTheSessionFromAnotherThreadEndsTheJobInFlight) {
  RawHttpServer server;
  server.enqueue(RawResponse::Ok("new A"));
  // Announces 5000 bytes but sends only a few, so the transfer of B stays open until the session
  // is closed.
  server.enqueue(RawResponse::Hang("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nhalf of B"));
  JobFixture f(server.hostPort());
  WriteFile(f.tickerDir + "B.html", "old B");
  f.tickers({"A", "B", "C"});

  // std::thread copies its arguments, so std::ref is needed for the worker to fill this job and
  // not a copy.
  std::thread worker(QuoteDownloadWorker, std::ref(f.job));
  // Waiting for the second request makes sure that the close hits B in flight; closing earlier
  // could end the job before B was asked for.
  ASSERT_TRUE(server.waitForRequests(2));
  f.job.session->close();
  // The results are read after the join, when the worker can no longer change them.
  worker.join();

  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(f.page("A"), "new A");
  EXPECT_EQ(f.page("B"), "old B");
  EXPECT_EQ(f.fileCount(), 2u);
  EXPECT_TRUE(f.flags.isRaised(TransferFlag::TransferCanceled));
  EXPECT_TRUE(f.flags.isRaised(TransferFlag::TransferDone));
}

}  // namespace
}  // namespace pw
