/*
 * Checks how a page address is cut into server, path and scheme, how request headers and ticker
 * text are built, and what a page download leaves on disk. The first tests are tables of inputs
 * and expected results for the pure text helpers. The DownloadPageTest cases then send real
 * requests to a loopback server and compare the raw request bytes, the returned Status and the
 * target file. Their common rule is that the target holds either the complete new body or its old
 * content, with no extra file beside it. A session must be open for a download to start, so
 * closing it first is a case of its own.
 */
#include "transfer/page_download.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/raw_http_server.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::RawHttpServer;
using test::RawResponse;
using test::ReadFile;
using test::WriteFile;

TEST(SplitUrlTest, CutsAtTheSecondAndThirdSlashAndKeepsAnHttpsScheme) {
  const HttpScheme http = HttpScheme::kHttp, https = HttpScheme::kHttps;
  struct Case {
    const char* url;
    UrlParts parts;
  } cases[] = {
      {"http://quotes.test/q?s=A&d=v1", {"quotes.test", "/q?s=A&d=v1", http}},
      {"http://quotes.test", {"quotes.test", "", http}},
      {"http://quotes.test/", {"quotes.test", "/", http}},
      {"http://quotes.test:8080/a/b/c", {"quotes.test:8080", "/a/b/c", http}},
      {"https://news.test/x//y", {"news.test", "/x//y", https}},
      {"HTTPS://news.test:8443", {"news.test:8443", "", https}},
      {"https:/news.test/a", {"a", "", http}},
      {"ftp://files.test/a", {"files.test", "/a", http}},
      {"no slashes at all", {"", "", http}},
      {"http:/one", {"", "", http}},
      {"http:///path", {"", "/path", http}},
      {"", {"", "", http}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitUrl(c.url), c.parts) << c.url;
}

TEST(SplitUrlTest, HostSettingIsHttpUnlessItNamesHttps) {
  const HttpScheme http = HttpScheme::kHttp, https = HttpScheme::kHttps;
  struct Case {
    const char* setting;
    UrlParts parts;
  } cases[] = {
      {"quotes.test", {"quotes.test", "", http}},
      {"quotes.test:8080", {"quotes.test:8080", "", http}},
      {"http://quotes.test:8080", {"quotes.test:8080", "", http}},
      {"https://quotes.test", {"quotes.test", "", https}},
      {"Https://[::1]:8443", {"[::1]:8443", "", https}},
      // Left for the client to refuse as a server name.
      {"ftp://quotes.test", {"ftp://quotes.test", "", http}},
      {"https://quotes.test/path", {"quotes.test/path", "", https}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitHostSetting(c.setting), c.parts) << c.setting;
}

// The scheme argument defaults to http and changes the Referer line alone. The port stays part of
// the server name there.
TEST(BuildRequestHeadersTest, SixLinesWithTheServerRootAsReferer) {
  const std::string tail =
      "Accept-Language: de, en\r\n"
      "UA-pixels: 800x600\r\n"
      "UA-color: color32\r\n"
      "UA-OS: Windows 95\r\n"
      "UA-CPU: x86\r\n";
  EXPECT_EQ(BuildRequestHeaders("quotes.test:8080"),
            "Referer: http://quotes.test:8080/\r\n" + tail);
  EXPECT_EQ(BuildRequestHeaders("quotes.test", HttpScheme::kHttps),
            "Referer: https://quotes.test/\r\n" + tail);
}

// Bytes that would end or split the query value, such as & = ; + # and %, become %XX with
// upper-case digits, as do blanks, control bytes and bytes from 0x7F up. A slash or question mark
// passes through unchanged. The last case gives its length, 8, because a plain literal would end
// at the NUL.
TEST(PathTextTest, EncodeTickerLeavesOrdinaryBytesAlone) {
  struct Case {
    std::string ticker, encoded;
  } cases[] = {
      {"MSFT", "MSFT"},
      {"BRK.B", "BRK.B"},
      {"^DJI", "%5EDJI"},
      {"A/E?:@$,!*'()[]~-_", "A/E?:@$,!*'()[]~-_"},
      // Bytes that would add query parameters of their own.
      {"A&d=x;y+z", "A%26d%3Dx%3By%2Bz"},
      {"a b#c%d", "a%20b%23c%25d"},
      {"\"<>\\`{|}", "%22%3C%3E%5C%60%7B%7C%7D"},
      {std::string("\r\n\t\0\x7f\x80\xe4\xff", 8), "%0D%0A%09%00%7F%80%E4%FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeTickerForPath(c.ticker), c.encoded) << c.ticker;
}

TEST(PathTextTest, HttpUrlsInAnyLetterCase) {
  for (const char* url : {"http://a", "HTTP://a", "https://a", "HtTpS://"})
    EXPECT_TRUE(IsHttpUrl(url)) << url;
  for (const char* url :
       {"", "http:/a", "ftp://a", "file:///etc/passwd", "javascript:x", " http://a"})
    EXPECT_FALSE(IsHttpUrl(url)) << url;
}

class DownloadPageTest : public ::testing::Test {
 protected:
  // The variable is set before the session opens, so that a proxy configured on the machine is not
  // used for the loopback server.
  void SetUp() override {
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    session_ = OpenHttpSession().session;
  }

  // Nothing but the target may be left in the folder: no temporary files.
  void expectOnlyTarget() {
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      ++entries;
      EXPECT_EQ(entry.path().string(), target_);
    }
    EXPECT_EQ(entries, 1);
  }

  RawHttpServer server_;
  test::ScopedTempDir dir_;
  // Initialised from dir_, so it has to stay declared after it.
  std::string target_ = dir_.file("MSFT.html");
  std::shared_ptr<HttpSession> session_;
};

TEST_F(DownloadPageTest, BodyReplacesTheWholeOldFileWithTheHeaderBlockSentOnce) {
  // The old file has 5000 bytes and the new body 2500, so overwriting in place without truncating
  // would leave a visible tail. The body runs through all 256 byte values, and arrives in two
  // parts cut at byte 700.
  WriteFile(target_, std::string(5000, 'o'));
  std::string body;
  for (int i = 0; i < 2500; ++i) body += static_cast<char>(i % 256);
  server_.enqueue(RawResponse::Slow({body.substr(0, 700), body.substr(700)}, 30));

  Status s = DownloadPage(*session_, test::RealFiles(), server_.url("/q?s=MSFT&d=v1"), target_);
  ASSERT_TRUE(s.ok()) << s.message();
  // Compared inside EXPECT_TRUE so that a mismatch does not print 2500 binary bytes.
  EXPECT_TRUE(ReadFile(target_) == body);
  expectOnlyTarget();
  ASSERT_EQ(server_.requests().size(), 1u);
  // The entire request is compared, so a header sent twice or in another order fails here.
  EXPECT_EQ(server_.requests()[0], "GET /q?s=MSFT&d=v1 HTTP/1.1\r\nHost: " + server_.hostPort() +
                                       "\r\nUser-Agent: Pellwick\r\n" +
                                       BuildRequestHeaders(server_.hostPort()) + "\r\n");
}

TEST_F(DownloadPageTest, ErrorPagesAndEmptyBodiesAreStoredAsTheyCome) {
  WriteFile(target_, "old");
  server_.enqueue(RawResponse::WithStatus(404, "Not Found", "<h1>no such page</h1>"));
  ASSERT_TRUE(DownloadPage(*session_, test::RealFiles(), server_.url("/gone"), target_).ok());
  EXPECT_EQ(ReadFile(target_), "<h1>no such page</h1>");

  server_.enqueue(RawResponse::Ok(""));
  ASSERT_TRUE(DownloadPage(*session_, test::RealFiles(), server_.url(""), target_).ok());
  EXPECT_TRUE(std::filesystem::exists(target_));
  EXPECT_EQ(ReadFile(target_), "");
  // The first 15 characters include the carriage return, which proves that an address without a
  // path is requested as "/" and nothing more.
  EXPECT_EQ(server_.requests().back().substr(0, 15), "GET / HTTP/1.1\r");
}

TEST_F(DownloadPageTest, FailedTransferKeepsTheOldFileAndSaysWhy) {
  WriteFile(target_, "the good old page");
  struct Case {
    const char* name;
    std::string url;
    RawResponse response;
  } cases[] = {
      {"reset mid-body", server_.url("/p"), RawResponse::ResetMidBody(std::string(4000, 'n'))},
      {"refused", "http://127.0.0.1:" + std::to_string(test::RefusedPort()) + "/p", {}},
      {"unresolvable", std::string("http://") + test::kUnresolvableHost + "/p", {}},
      {"no server name", "http:///p", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last three cases carry no steps because they do not reach this server. Queuing an answer
    // for them would leave it waiting for some later request.
    if (!c.response.steps.empty()) server_.enqueue(c.response);
    Status s = DownloadPage(*session_, test::RealFiles(), c.url, target_);
    EXPECT_FALSE(s.ok());
    // A result of 0 from rfind with start 0 means the message begins with this prefix; the reason
    // after the colon differs by case and is left open.
    EXPECT_EQ(s.message().rfind("Cannot download " + c.url + ": ", 0), 0u) << s.message();
    EXPECT_EQ(ReadFile(target_), "the good old page");
    expectOnlyTarget();
  }
}

TEST_F(DownloadPageTest, TargetInAMissingFolderFailsWithAMessage) {
  server_.enqueue(RawResponse::Ok(""));
  // The server has an answer ready, so the failure comes from the missing folder, and the message
  // must name the path.
  Status s =
      DownloadPage(*session_, test::RealFiles(), server_.url("/p"), dir_.file("missing/MSFT.html"));
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("missing/MSFT.html"), std::string::npos) << s.message();
}

// Both downloads share one session, so a Referer remembered from the first server would show up in
// the second request.
TEST_F(DownloadPageTest, EachServerGetsItsOwnRootAsReferer) {
  RawHttpServer other;
  ASSERT_TRUE(DownloadPage(*session_, test::RealFiles(), server_.url("/page"), target_).ok());
  ASSERT_TRUE(DownloadPage(*session_, test::RealFiles(), other.url("/page"), target_).ok());
  ASSERT_EQ(server_.requests().size(), 1u);
  ASSERT_EQ(other.requests().size(), 1u);
  const std::string first = "Referer: http://" + server_.hostPort() + "/\r\n";
  const std::string second = "Referer: http://" + other.hostPort() + "/\r\n";
  EXPECT_NE(server_.requests()[0].find(first), std::string::npos);
  EXPECT_NE(other.requests()[0].find(second), std::string::npos);
  EXPECT_NE(first, second);
}

TEST_F(DownloadPageTest, ClosedSessionFailsWithoutTouchingTheFile) {
  WriteFile(target_, "kept");
  session_->close();
  Status s = DownloadPage(*session_, test::RealFiles(), server_.url("/p"), target_);
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(ReadFile(target_), "kept");
  EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
}  // namespace pw
