// The quote job through a sources file, against a loopback server: each
// kind's entries tried in file order, the quote answer before the feed,
// what is stored and noted, and what is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "sources/sources_file.h"
#include "support/raw_http_server.h"
#include "support/real_files.h"
#include "support/temp_dir.h"
#include "transfer/quote_download_worker.h"

namespace pw {
namespace {

using test::RawHttpServer;
using test::RawRequest;
using test::RawResponse;
using test::ReadFile;
using test::RequestLine;
using test::WriteFile;

// Suits each JSON entry of the chain below: /price is there for all three and /volume for the one
// that names it too.
const char kGoodJson[] = R"({"price": 12.5, "volume": 1200})";
const char kFeed[] =
    "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><item><title>A headline</title>"
    "<link>http://news.example/a.html</link><pubDate>Mon, 08 Jun 1998 10:00:00 GMT</pubDate>"
    "</item></channel></rss>";

// A quote job of tickers on a fresh TickerDir, with the sources file text
// in which HOST stands for the server.
struct SourcesJob {
  SourcesJob(const RawHttpServer& server, std::string text) {
    // The text is taken by value because it is edited here. The search starts over after each
    // replacement, and it ends because the server's address does not contain HOST in capitals.
    for (std::size_t at = text.find("HOST"); at != std::string::npos; at = text.find("HOST"))
      text.replace(at, 4, server.hostPort());
    load = ParseSources(text, dir.file("sources.toml"), "sources.toml");
    // EXPECT and not ASSERT, since a fatal assertion returns from the function and cannot be used
    // in a constructor.
    EXPECT_TRUE(load.status.ok()) << load.status.message();
    tickerDir = dir.path() + "/ticker/";
    std::filesystem::create_directory(tickerDir);
    job.session = OpenHttpSession().session;
    job.quoteHost = server.hostPort();
    job.tickerDir = tickerDir;
    // The job holds a pointer into load, a member of this object, so the object has to stay in
    // place while the job runs.
    job.sources = &load.sources;
    // Reads the process environment when called, so a test can set its variables with setenv
    // beforehand.
    job.env = [](const char* name) { return std::getenv(name); };
  }
  // Returns when the worker has finished, so results can be read right after it. Entries past the
  // given tickers are left alone.
  void run(const std::vector<std::string>& tickers, int connections = 1) {
    for (std::size_t i = 0; i < tickers.size(); ++i) job.batch[i] = tickers[i];
    job.connections = connections;
    QuoteDownloadWorker(job);
  }
  std::string file(const std::string& name) const { return ReadFile(tickerDir + name); }

  test::ScopedTempDir dir;
  SourcesLoad load;
  std::string tickerDir;
  QuoteJob job{test::RealFiles()};
};

// The request lines of one ticker, in the order they came.
std::vector<std::string> LinesOf(const RawHttpServer& server, const std::string& ticker) {
  std::vector<std::string> lines;
  // A ticker is found anywhere in the request line, so the tickers of one test must not be part of
  // each other or of a path.
  for (const std::string& raw : server.requests())
    if (RequestLine(raw).find(ticker) != std::string::npos) lines.push_back(RequestLine(raw));
  return lines;
}

// Three quote entries in a fixed order and one for headlines. They differ where the tests look:
// only backup has a header of its own, and only third names a volume. The names come back in the
// .source files and in the messages.
const char kChain[] = R"(
[[quotes]]
name = "primary"
url = "http://HOST/primary/{ticker}"
format = "json"
quote = "/price"

[[quotes]]
name = "backup"
url = "http://HOST/backup/{ticker}"
format = "json"
quote = "/price"
headers = { "X-Api-Key" = "k1" }

[[quotes]]
name = "third"
url = "http://HOST/third/{ticker}"
format = "json"
quote = "/price"
volume = "/volume"

[[headlines]]
name = "rss"
url = "http://HOST/feed/{ticker}"
format = "feed"
)";

TEST(SourceDownloadTest, EntriesAreTriedInFileOrderUntilOneServesThenTheFeed) {
  RawHttpServer server;
  // The first two entries fail in different ways: primary with an HTTP status, backup with a 200
  // answer whose body is not JSON. So a good status is not enough to be served; the content has to
  // be readable in the entry's format.
  server.setHandler([](const RawRequest& r) {
    if (r.target.starts_with("/primary/")) return RawResponse::WithStatus(404, "Not Found", "gone");
    if (r.target.starts_with("/backup/")) return RawResponse::Ok("<html>not json</html>");
    if (r.target.starts_with("/third/")) return RawResponse::Ok(kGoodJson);
    return RawResponse::Ok(kFeed);
  });
  SourcesJob f(server, kChain);
  // An older answer for AAA shows that the served one replaces it, while BBB starts without a
  // file.
  WriteFile(f.tickerDir + "AAA.json", "an older answer");
  f.run({"AAA", "BBB"});

  for (const std::string ticker : {"AAA", "BBB"}) {
    SCOPED_TRACE(ticker);
    EXPECT_EQ(LinesOf(server, ticker), (std::vector<std::string>{
                                           "GET /primary/" + ticker + " HTTP/1.1",
                                           "GET /backup/" + ticker + " HTTP/1.1",
                                           "GET /third/" + ticker + " HTTP/1.1",
                                           "GET /feed/" + ticker + " HTTP/1.1",
                                       }));
    EXPECT_EQ(f.file(ticker + ".json"), kGoodJson);
    EXPECT_EQ(f.file(ticker + ".xml"), kFeed);
    // One line for each kind gives the kind, the format and the entry that served it. The quotes
    // come from third because the two entries before it failed.
    EXPECT_EQ(f.file(ticker + ".source"), "quotes json third\nheadlines feed rss\n");
    EXPECT_FALSE(test::FileExists(f.tickerDir + ticker + ".html"));
  }
  // Each format is asked for as what it is, the entry's own lines first.
  const std::vector<std::string> requests = server.requests();
  // Finds a request by its exact request line and returns its full text, because the checks that
  // follow look at the headers.
  auto request = [&](const std::string& target) {
    return *std::find_if(requests.begin(), requests.end(), [&](const std::string& raw) {
      return RequestLine(raw) == "GET " + target + " HTTP/1.1";
    });
  };
  EXPECT_NE(request("/backup/AAA").find("\r\nX-Api-Key: k1\r\nAccept: application/json\r\n"),
            std::string::npos)
      << request("/backup/AAA");
  EXPECT_NE(request("/feed/AAA").find("\r\nAccept: application/rss+xml"), std::string::npos);
  EXPECT_EQ(request("/feed/AAA").find("Referer"), std::string::npos);

  ASSERT_EQ(f.job.fallbacks.size(), 2u);
  for (const std::string& line : f.job.fallbacks) {
    // The text stops after "backup: " because the reason for unreadable content is worded by the
    // reader of the format, while an HTTP status has a fixed form.
    EXPECT_NE(line.find(": quotes from third (primary: HTTP 404; backup: "), std::string::npos)
        << line;
  }
  EXPECT_EQ(f.job.fallbacks[0].rfind("AAA: ", 0), 0u);
  EXPECT_TRUE(f.job.unservedQuotes.empty());
  EXPECT_TRUE(f.job.skipped.empty());
  EXPECT_FALSE(f.job.flags.isRaised(TransferFlag::TransferCanceled));
  EXPECT_EQ(f.job.flags.handled(), 2);
}

// AAA fails at each of its entries for a different reason: status 500, status 404, a price that is
// the text "NaN", and a feed that breaks off. BBB gets good answers from its first entries. Even
// with four connections running, the failures of one ticker must not cancel the job or disturb the
// other.
TEST(SourceDownloadTest, ATickerNoEntryServesKeepsItsAnswerAndTheJobGoesOn) {
  RawHttpServer server;
  server.setHandler([](const RawRequest& r) {
    if (r.target == "/third/AAA") return RawResponse::Ok(R"({"price": "NaN"})");
    if (r.target.starts_with("/feed/AAA")) return RawResponse::Ok("<rss><channel><item>");
    // The two broken AAA answers were returned above, so of AAA only the primary request gets here
    // and is given the 500. BBB receives the JSON or the feed, depending on the path.
    if (r.target.starts_with("/primary/") || r.target.starts_with("/feed/"))
      return r.target.ends_with("AAA")
                 ? RawResponse::WithStatus(500, "Oops", "")
                 : RawResponse::Ok(r.target.starts_with("/feed/") ? std::string(kFeed)
                                                                  : std::string(kGoodJson));
    // Reached for AAA at backup, which is where "HTTP 404" in the expected message comes from.
    return RawResponse::WithStatus(404, "Not Found", "");
  });
  SourcesJob f(server, kChain);
  WriteFile(f.tickerDir + "AAA.json", "an older answer");
  f.run({"AAA", "BBB"}, 4);

  // No entry served a quote, so the older file stays, and no .source file is written because there
  // is nothing to attribute.
  EXPECT_EQ(f.file("AAA.json"), "an older answer");
  EXPECT_FALSE(test::FileExists(f.tickerDir + "AAA.source"));
  // A ticker without any quotes is listed here with the reason of each entry in file order.
  // Headlines have a list of their own, so one ticker can appear in both.
  ASSERT_EQ(f.job.unservedQuotes.size(), 1u);
  EXPECT_EQ(f.job.unservedQuotes[0].rfind(
                "AAA: no quotes (primary: HTTP 500; backup: HTTP 404; third: ", 0),
            0u)
      << f.job.unservedQuotes[0];
  ASSERT_EQ(f.job.unservedHeadlines.size(), 1u);
  EXPECT_EQ(f.job.unservedHeadlines[0].rfind("AAA: no headlines (rss: ", 0), 0u)
      << f.job.unservedHeadlines[0];
  // The next ticker is fetched all the same, by its first entries.
  EXPECT_EQ(f.file("BBB.json"), kGoodJson);
  EXPECT_EQ(f.file("BBB.source"), "quotes json primary\nheadlines feed rss\n");
  // A fallback means that a later entry served after an earlier one failed. AAA was not served at
  // all and BBB was served by its first entry, so neither is listed.
  EXPECT_TRUE(f.job.fallbacks.empty());
  EXPECT_FALSE(f.job.flags.isRaised(TransferFlag::TransferCanceled));
}

TEST(SourceDownloadTest, AClassicEntryAsksAsTheQuoteJobAndAnEnvValueStaysOutOfMessages) {
  RawHttpServer server;
  server.setHandler([](const RawRequest&) {
    return RawResponse::Ok(
        "<html>\nMore Info\n<td>AAA</td><td>4:01PM</td><td><b>12</b>\n"
        "<td>Chart</td>\n</html>\n");
  });
  // Nothing listens on this port, so the first entry fails while connecting, and its address comes
  // entirely from an environment variable.
  const std::string refused = "127.0.0.1:" + std::to_string(test::RefusedPort());
  ::setenv("PW_TEST_SECRET_SERVER", refused.c_str(), 1);
  ::setenv("PW_TEST_SECRET_KEY", "s3cr3t", 1);
  // The first entry takes server and key from the environment, and the second is a classic page on
  // the test server. Since the first cannot be reached, the job moves on and the message has to
  // explain why, which is where a value could slip into the text.
  SourcesJob f(server, R"(
[[quotes]]
name = "hidden"
url = "http://{env:PW_TEST_SECRET_SERVER}/q?s={ticker}&key={env:PW_TEST_SECRET_KEY}"
format = "json"
quote = "/price"

[[quotes]]
name = "pages"
url = "http://HOST/q?s={ticker}&d=v1"
format = "classic"
)");
  f.run({"AAA"});
  ::unsetenv("PW_TEST_SECRET_SERVER");
  ::unsetenv("PW_TEST_SECRET_KEY");

  // The attempt at the refused port does not show up here, so the single request belongs to the
  // classic entry.
  ASSERT_EQ(server.requests().size(), 1u);
  // The quote job's request, byte for byte: HTTP/1.0 and the header block.
  EXPECT_EQ(server.requests()[0],
            "GET /q?s=AAA&d=v1 HTTP/1.0\r\nHost: " + server.hostPort() +
                "\r\nUser-Agent: Pellwick\r\nReferer: http://" + server.hostPort() +
                "/\r\nAccept-Language: de, en\r\nUA-pixels: 800x600\r\nUA-color: color32\r\n"
                "UA-OS: Windows 95\r\nUA-CPU: x86\r\n\r\n");
  EXPECT_EQ(f.file("AAA.source"), "quotes classic pages\n");
  ASSERT_EQ(f.job.fallbacks.size(), 1u);
  const std::string& line = f.job.fallbacks[0];
  // The unreachable server is named by its placeholder, exactly as the sources file spells it, and
  // not by the address it stands for.
  EXPECT_EQ(line,
            "AAA: quotes from pages (hidden: {env:PW_TEST_SECRET_SERVER}: the server could "
            "not be reached)");
  // These two checks state the rule by itself, apart from the exact wording above: neither the
  // port nor the key from the environment may appear in the message.
  EXPECT_EQ(line.find(std::to_string(test::RefusedPort())), std::string::npos);
  EXPECT_EQ(line.find("s3cr3t"), std::string::npos);
}

}  // namespace
}  // namespace pw
