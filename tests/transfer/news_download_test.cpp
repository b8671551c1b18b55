/*
 * Tests the pieces of the news download without a window: the duplicate check, the choice of a
 * file number, and the request for one article against local servers and temporary folders. An
 * article takes two calls in a fixed order. send reports failures that come before the body, and
 * receive, called only after send has succeeded, stores the body in a file. A body that breaks off
 * midway is not a file error but is flagged separately.
 */
#include "transfer/news_download.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/raw_http_server.h"
#include "support/real_files.h"
#include "support/temp_dir.h"
#include "support/tls_test_server.h"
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

TEST(NewsListPrefixTest, EntryBeginningWithTheTextInAnyCaseIsADuplicate) {
  // The entries are Windows-1252 bytes. The two accented letters differ by different amounts
  // between their cases, 0xE9 and 0xC9 by 0x20 but 0x8A and 0x9A by 0x10, so folding with a single
  // offset would fail one of them.
  const std::vector<std::string> entries = {"Big News Today (Reuters)", "caf\xE9 au lait",
                                            "\x8A"
                                            "koda rises"};
  struct Case {
    std::string text;
    bool duplicate;
  } cases[] = {
      {"Big News Today (Reuters)", true},
      {"big news", true},
      {"BIG NEWS TODAY (REUTERS)", true},
      {"B", true},
      {"CAF\xC9", true},  // Windows-1252 letters fold too
      {"\x9A"
       "KODA",
       true},                                        // S caron
      {"Big News Today (Reuters) and more", false},  // longer than the entry
      {"News Today", false},                         // inside, not at the start
      {"cafe", false},
      {"Big-News", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsAlreadyInNewsList(entries, c.text), c.duplicate) << c.text;
  // With no entries there is nothing to begin with the text, so even the empty text is no
  // duplicate.
  EXPECT_FALSE(IsAlreadyInNewsList({}, "anything"));
  EXPECT_FALSE(IsAlreadyInNewsList({}, ""));
}

// Takes the folder through its states: empty gives 0, files 0 to 5 give 6, and removing number 3
// gives 3 again, since the search starts from the lowest number each time.
TEST(NewsFileNumberTest, LowestFreeNumberIsTakenAndFreedNumbersComeBack) {
  ScopedTempDir dir;
  const std::string newsDir = dir.path() + "/";
  EXPECT_EQ(FindFreeNewsNumber(test::RealFiles(), newsDir), 0);
  for (int j = 0; j < 6; ++j) WriteFile(newsDir + NewsFileName(j), "x");
  EXPECT_EQ(FindFreeNewsNumber(test::RealFiles(), newsDir), 6);
  std::remove((newsDir + "news3.html").c_str());
  EXPECT_EQ(FindFreeNewsNumber(test::RealFiles(), newsDir), 3);
  // A folder of that name cannot become the article.
  std::filesystem::create_directory(newsDir + "news3.html");
  // Number 3 is no longer a file but is still taken, so the search moves on past 4 and 5 to 6.
  EXPECT_EQ(FindFreeNewsNumber(test::RealFiles(), newsDir), 6);

  for (int j = 6; j < kNewsFileNumbers; ++j) WriteFile(newsDir + NewsFileName(j), "x");
  // Every number is in use now, number 3 by the folder, and -1 says that none is free. A caller
  // must check for it before building a file name.
  EXPECT_EQ(FindFreeNewsNumber(test::RealFiles(), newsDir), -1);
  EXPECT_EQ(NewsFileName(999), "news999.html");
}

// Two requests share one session, and both are sent before either is received, so neither may pick
// up the other's Referer or body.
TEST(NewsArticleRequestTest, EachServerGetsItsOwnRefererAndTheBodyIsStored) {
  RawHttpServer first, second;
  // An error status does not make the request fail: the page that comes with the 404 is stored
  // like any other article.
  second.enqueue(RawResponse::WithStatus(404, "Not Found", "<html>gone</html>"));
  ScopedTempDir dir;

  NewsArticleRequest a, b;
  auto session = OpenHttpSession().session;
  ASSERT_TRUE(a.send(*session, first.url("/news/980608/story1.html")).ok());
  ASSERT_TRUE(b.send(*session, second.url("/news/980608/story1.html")).ok());
  ArticleBodyResult ra = a.receive(test::RealFiles(), dir.file("news0.html"));
  ArticleBodyResult rb = b.receive(test::RealFiles(), dir.file("news1.html"));
  EXPECT_TRUE(ra.file.ok());
  EXPECT_FALSE(ra.cutShort);
  EXPECT_TRUE(rb.file.ok());
  EXPECT_EQ(ReadFile(dir.file("news0.html")), "ok");
  EXPECT_EQ(ReadFile(dir.file("news1.html")), "<html>gone</html>");

  const std::string r1 = first.requests().at(0), r2 = second.requests().at(0);
  EXPECT_EQ(RequestLine(r1), "GET /news/980608/story1.html HTTP/1.1");
  // The leading line break makes the header block match only from the start of a line. The Referer
  // is then checked once more as plain text, so the test does not rest on BuildRequestHeaders
  // alone.
  EXPECT_NE(r1.find("\r\n" + BuildRequestHeaders(first.hostPort())), std::string::npos) << r1;
  EXPECT_NE(r2.find("\r\n" + BuildRequestHeaders(second.hostPort())), std::string::npos) << r2;
  EXPECT_NE(r1.find("Referer: http://" + first.hostPort() + "/\r\n"), std::string::npos);
  EXPECT_NE(r2.find("Referer: http://" + second.hostPort() + "/\r\n"), std::string::npos);

  // Without an object path the server's root is asked for.
  NewsArticleRequest root;
  ASSERT_TRUE(root.send(*session, "http://" + first.hostPort()).ok());
  EXPECT_TRUE(root.receive(test::RealFiles(), dir.file("news2.html")).file.ok());
  EXPECT_EQ(RequestLine(first.requests().at(1)), "GET / HTTP/1.1");
}

// The certificate file of the test server is given to the session, so the verification can
// succeed. The URL has its scheme in capitals, while the Referer must carry it in small letters.
TEST(NewsArticleRequestTest, HttpsArticleIsFetchedOverTlsWithAnHttpsReferer) {
  test::TlsTestServer server;
  ScopedTempDir dir;
  HttpOptions options;
  options.caFile = server.caFile();
  auto session = OpenHttpSession(options).session;
  NewsArticleRequest request;
  // Any letter case of the scheme.
  const std::string url = "HTTPS://" + server.hostPort() + "/news/story.html";
  ASSERT_TRUE(request.send(*session, url).ok());
  EXPECT_TRUE(request.receive(test::RealFiles(), dir.file("news0.html")).file.ok());
  EXPECT_EQ(ReadFile(dir.file("news0.html")), "secure /news/story.html");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].line, "GET /news/story.html HTTP/1.1");
  EXPECT_THAT(server.requests()[0].headers,
              testing::Contains("Referer: https://" + server.hostPort() + "/"));
}

// A refused connection, a connection reset before any answer, two schemes that are not served and
// a URL without a scheme must all fail in send. receive is never reached, so no file is ever
// named.
TEST(NewsArticleRequestTest, FailuresBeforeTheBodyAreErrorsWithoutAFile) {
  RawHttpServer server;
  server.enqueue(RawResponse().reset());
  auto session = OpenHttpSession().session;
  const std::string refused = "http://127.0.0.1:" + std::to_string(test::RefusedPort()) + "/a.html";
  for (const std::string& url :
       {refused, server.url("/reset.html"), std::string("ftp://127.0.0.1/a.html"),
        std::string("file:///etc/passwd"), std::string("127.0.0.1/no-scheme")}) {
    NewsArticleRequest request;
    EXPECT_FALSE(request.send(*session, url).ok()) << url;
  }
  // Only the reset one reached the server; the others were refused first.
  EXPECT_EQ(server.requests().size(), 1u);
}

// Sets two kinds of trouble apart: a connection lost within the body still gives a usable file,
// while a file that cannot be made gives an error and leaves nothing behind.
TEST(NewsArticleRequestTest, BodyCutShortKeepsWhatArrivedAndAFileErrorLeavesNoFile) {
  RawHttpServer server;
  server.enqueue(RawResponse::ResetMidBody(std::string(2500, 'p')));
  server.enqueue(RawResponse::Ok("body"));
  ScopedTempDir dir;
  auto session = OpenHttpSession().session;

  NewsArticleRequest cut;
  ASSERT_TRUE(cut.send(*session, server.url("/cut.html")).ok());
  ArticleBodyResult r = cut.receive(test::RealFiles(), dir.file("news0.html"));
  // Both hold at once: the file was written without error, and cutShort tells that the 2500 bytes
  // in it are not the whole article.
  EXPECT_TRUE(r.file.ok());
  EXPECT_TRUE(r.cutShort);
  EXPECT_EQ(ReadFile(dir.file("news0.html")), std::string(2500, 'p'));

  NewsArticleRequest lost;
  ASSERT_TRUE(lost.send(*session, server.url("/lost.html")).ok());
  // The folder "missing" does not exist, so the file cannot be created although the server answers
  // properly. The error has to name the file.
  ArticleBodyResult l = lost.receive(test::RealFiles(), dir.file("missing/news1.html"));
  EXPECT_FALSE(l.file.ok());
  EXPECT_NE(l.file.message().find("news1.html"), std::string::npos) << l.file.message();
  EXPECT_FALSE(test::FileExists(dir.file("missing/news1.html")));
}

// news/ is the program's own: a link planted there is replaced by the
// article, and the file it names is neither written nor made.
TEST(NewsArticleRequestTest, ALinkInThePlaceOfAnArticleIsReplacedNeverFollowed) {
  RawHttpServer server;
  ScopedTempDir dir, elsewhere;
  WriteFile(elsewhere.file("victim.html"), "the victim");
  // The first link leads to an existing file, the second to a name that does not exist yet.
  // Writing through them would change the one and create the other.
  ASSERT_EQ(::symlink(elsewhere.file("victim.html").c_str(), dir.file("news0.html").c_str()), 0);
  ASSERT_EQ(::symlink(elsewhere.file("made.html").c_str(), dir.file("news1.html").c_str()), 0);
  auto session = OpenHttpSession().session;
  for (const char* name : {"news0.html", "news1.html"}) {
    SCOPED_TRACE(name);
    NewsArticleRequest request;
    ASSERT_TRUE(request.send(*session, server.url("/story.html")).ok());
    EXPECT_TRUE(request.receive(test::RealFiles(), dir.file(name)).file.ok());
    // symlink_status looks at the entry itself. The plain status call would follow a remaining
    // link and could report a regular file as well.
    EXPECT_EQ(std::filesystem::symlink_status(dir.file(name)).type(),
              std::filesystem::file_type::regular);
    EXPECT_EQ(ReadFile(dir.file(name)), "ok");
  }
  // A single name here means that made.html was not created through the second link.
  EXPECT_EQ(test::FilesIn(elsewhere.path()), std::vector<std::string>{"victim.html"});
  EXPECT_EQ(ReadFile(elsewhere.file("victim.html")), "the victim");
}

}  // namespace
}  // namespace pw
