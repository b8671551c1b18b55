/*
 * Starts a DemoService on a loopback port and checks over real sockets what it sends: quote pages,
 * articles, chart pages with their images, and not-found pages. Fetch makes one request and
 * separates status from body; SplitLines, FirstLineWith and Links turn the body into lines, line
 * indices and links, whose order the layout checks compare. The fixture's tests share one running
 * service, so none of them may stop it, while the option tests at the end build their own. The
 * helpers record a failure and still return a value, so a caller carries on after a failed fetch.
 */
#include "demo/demo_service.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "demo/calendar.h"
#include "support/temp_dir.h"

namespace pw::demo {
namespace {

// The defaults are what Fetch returns when no response arrives: status 0 fails a caller's check
// for 200 as well as one for 404.
struct Reply {
  int status = 0;
  std::string body;
};

// One HTTP/1.0 request over a plain socket, as a browser or the program
// behind a proxy setting sends it: target is either "/path?query" or an
// absolute "http://host/path?query".
Reply Fetch(int port, const std::string& target) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // The port is narrowed to 16 bits and, like the address below, put into network byte order.
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    ADD_FAILURE() << "cannot connect to port " << port;
    return {};
  }
  const std::string request = "GET " + target +
                              " HTTP/1.0\r\nHost: quote.demo\r\nReferer: http://quote.demo/\r\n"
                              "UA-OS: Windows 95\r\n\r\n";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string raw;
  char buffer[4096];
  // The request names no length and asks for no persistent connection, so the end of the reply is
  // the service closing the socket. recv then returns 0; an error gives -1 and ends the loop too,
  // leaving whatever arrived before it.
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
    raw.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);

  Reply reply;
  // The first blank line ends the head; later ones belong to the body.
  const std::size_t headEnd = raw.find("\r\n\r\n");
  if (raw.rfind("HTTP/1.", 0) != 0 || headEnd == std::string::npos) {
    ADD_FAILURE() << "no HTTP response for " << target;
    return reply;
  }
  // In "HTTP/1.0 200 OK" the version takes positions 0 to 7 and the blank position 8, so the three
  // status digits start at 9.
  reply.status = std::stoi(raw.substr(9, 3));
  reply.body = raw.substr(headEnd + 4);
  return reply;
}

// Splits at CR LF and leaves the pair out: "a\r\nb\r\n" gives "a" and "b", with at ending on 6,
// the page size. A rest without CR LF is reported and not returned. A lone CR or LF stays inside
// its line.
std::vector<std::string> SplitLines(const std::string& page) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = page.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(page.substr(at, end - at));
  }
  EXPECT_EQ(at, page.size()) << "page does not end with CR LF";
  return lines;
}

std::string StripTags(const std::string& html) {
  return std::regex_replace(html, std::regex("<[^>]*>"), "");
}

// The line is an index into the vector given to Links, so it can be compared directly with the
// results of FirstLineWith.
struct Link {
  std::string url;
  std::string text;
  std::size_t line = 0;
};

// Every absolute link with a quoted address, in page order.
std::vector<Link> Links(const std::vector<std::string>& lines) {
  // The raw string needs its own delimiter because the pattern itself contains a parenthesis
  // followed by a quote. The lazy middle group stops at the first end tag, which keeps two links
  // on one line apart, and the end tag may be in either case.
  static const std::regex kAnchor(R"re(<a href="(http://[^"]*)">(.*?)</[aA]>)re");
  std::vector<Link> links;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each line is searched by itself, so a link broken over two lines is not found.
    for (std::sregex_iterator m(lines[i].begin(), lines[i].end(), kAnchor), end; m != end; ++m) {
      links.push_back({(*m)[1], (*m)[2], i});
    }
  }
  return links;
}

// When the mark is absent the result is lines.size(), one past the last valid index, in addition
// to the recorded failure.
std::size_t FirstLineWith(const std::vector<std::string>& lines, const std::string& mark) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(mark) != std::string::npos) return i;
  }
  ADD_FAILURE() << "no line with " << mark;
  return lines.size();
}

// The layout the program's headline and quote row scans rely on.
void ExpectQuotePageLayout(const std::string& page, const std::string& ticker) {
  const auto lines = SplitLines(page);
  const std::size_t stamp = FirstLineWith(lines, "Yahoo TimeStamp");
  const std::size_t moreInfo = FirstLineWith(lines, "More Info");
  const std::size_t chart = FirstLineWith(lines, "Chart");
  const std::size_t copyright = FirstLineWith(lines, "Copyright");
  ASSERT_LT(copyright, lines.size());
  EXPECT_LT(stamp, moreInfo);
  EXPECT_NE(lines[moreInfo].find("<th>More Info</th></tr>"), std::string::npos);
  // No cell may start on the header line itself; the cells are read from the lines after it.
  EXPECT_EQ(lines[moreInfo].find("<td"), std::string::npos);
  EXPECT_EQ(lines[chart].find("More Info"), std::string::npos);

  // The cells between the "More Info" line and the "Chart" line.
  ASSERT_EQ(chart, moreInfo + 3);
  const std::string block = lines[moreInfo + 1] + lines[moreInfo + 2];
  // Lazy matching ends each cell at its own end tag, although the two joined lines hold several
  // cells.
  static const std::regex kCell("<td[^>]*>(.*?)</td>");
  std::vector<std::string> cells;
  for (std::sregex_iterator m(block.begin(), block.end(), kCell), end; m != end; ++m) {
    cells.push_back(StripTags((*m)[1]));
  }
  ASSERT_EQ(cells.size(), 6u) << block;
  EXPECT_EQ(cells[0], ticker);
  EXPECT_TRUE(std::regex_match(cells[1], std::regex(R"(1?\d:\d\d[AP]M)"))) << cells[1];
  // Whole numbers, eighths, quarters and halves pass, such as "12", "12 3/8" and "7/8"; "3/16" and
  // "2/4" do not.
  EXPECT_TRUE(std::regex_match(cells[2], std::regex(R"(\d+( [1357]/[248])?|[1357]/[248])")))
      << cells[2];
  // Here a sign is required unless the cell is exactly "0": "+1 1/2" and "-3/4" pass, "1/2" does
  // not.
  EXPECT_TRUE(std::regex_match(cells[3], std::regex(R"(0|[+-](\d+( [1357]/[248])?|[1357]/[248]))")))
      << cells[3];
  EXPECT_TRUE(std::regex_match(cells[4], std::regex(R"(0\.00%|[+-]\d+\.\d\d%)"))) << cells[4];
  // Groups of three need their commas: "1,234,567" passes and "1234" fails.
  EXPECT_TRUE(std::regex_match(cells[5], std::regex(R"(\d{1,3}(,\d\d\d)*)"))) << cells[5];

  // Headlines lie between the quote block and the copyright line, one link
  // more follows the copyright, and nothing before the time stamp links out.
  const auto links = Links(lines);
  ASSERT_FALSE(links.empty());
  EXPECT_GT(links.front().line, chart);
  EXPECT_GT(links.back().line, copyright);
  std::size_t inside = 0;
  // The comparison binds before the conditional operator, so this adds 1 for each link strictly
  // between the two marks and 0 for the others.
  for (const Link& l : links) inside += l.line > stamp && l.line < copyright ? 1 : 0;
  EXPECT_GE(inside, 6u);
  // A plain search for the scheme is stricter than Links, since it also catches addresses without
  // quotes or outside an anchor.
  for (std::size_t i = 0; i < stamp; ++i) {
    EXPECT_EQ(lines[i].find("http:"), std::string::npos) << lines[i];
  }
}

class DemoServiceTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Port 0 asks for a free port, so the tests do not
  // depend on a fixed one; Get reads the actual number from the service.
  static void SetUpTestSuite() {
    service_ = new DemoService();
    ASSERT_GT(service_->start(0), 0);
  }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  static Reply Get(const std::string& target) { return Fetch(service_->port(), target); }

  // Static because gtest builds a new fixture object for each test, while the service has to
  // outlive them all.
  static DemoService* service_;
};

DemoService* DemoServiceTest::service_ = nullptr;

TEST_F(DemoServiceTest, QuotePageHasTheMarkersInOrderInOriginAndProxyForm) {
  for (const std::string target : {"/q?s=ALQ&d=v1", "http://quote.demo/q?s=ALQ&d=v1"}) {
    SCOPED_TRACE(target);
    const Reply r = Get(target);
    EXPECT_EQ(r.status, 200);
    ExpectQuotePageLayout(r.body, "ALQ");
  }
  SCOPED_TRACE("dotted ticker");
  ExpectQuotePageLayout(Get("http://quote.demo/q?s=ZED.F&d=v1").body, "ZED.F");
}

TEST_F(DemoServiceTest, HeadlinesAreDatedFromTodayBackToLastYear) {
  // The date is taken on both sides of the request. If midnight passes in between, the page may
  // carry either day and the counts below would mean nothing, so the test is skipped.
  const Date before = LocalMoment().date;
  const auto lines = SplitLines(Get("http://quote.demo/q?s=BRVX&d=v1").body);
  const Date today = LocalMoment().date;
  if (!(before == today)) GTEST_SKIP() << "the day changed during the request";

  const std::size_t copyright = FirstLineWith(lines, "Copyright");
  std::vector<std::string> keys;
  bool tickerLink = false;
  bool upperEndTag = false;
  for (const Link& l : Links(lines)) {
    if (l.line > copyright) continue;
    // The link whose text is the ticker itself is no headline; its address would not fit the
    // article pattern below.
    if (l.text == "BRVX") {
      tickerLink = true;
      continue;
    }
    std::smatch m;
    ASSERT_TRUE(
        std::regex_match(l.url, m, std::regex(R"(http://quote\.demo/news/(\d{6})/[a-z-]+\.html)")))
        << l.url;
    keys.push_back(m[1]);
    upperEndTag = upperEndTag || lines[l.line].find("</A>") != std::string::npos;
  }
  // Compares the six digits taken from the article addresses with the key of a given day.
  auto count = [&](const Date& d) { return std::count(keys.begin(), keys.end(), DateKey(d)); };
  EXPECT_GE(count(today), 2);
  EXPECT_GE(count(DaysBefore(today, 1)), 1);
  EXPECT_GE(count(DaysBefore(today, 2)), 1);
  EXPECT_EQ(count(SameDayLastYear(today)), 1);
  EXPECT_TRUE(tickerLink);
  EXPECT_TRUE(upperEndTag);
}

// Every ticker of the shipped list has a page, and every headline on it
// leads to an article about it.
TEST_F(DemoServiceTest, EveryListedHeadlineHasItsArticle) {
  const std::string list = test::ReadFile(std::string(PW_SOURCE_DIR) + "/demo/seed/t_list.txt");
  std::vector<std::string> tickers = SplitLines(list);
  // Without this lower bound an empty list would let the loops below pass without checking
  // anything.
  ASSERT_GE(tickers.size(), 8u);
  bool highByte = false;
  for (const std::string& ticker : tickers) {
    SCOPED_TRACE(ticker);
    const Reply page = Get("http://quote.demo/q?s=" + ticker + "&d=v1");
    ASSERT_EQ(page.status, 200);
    const auto lines = SplitLines(page.body);
    const std::size_t copyright = FirstLineWith(lines, "Copyright");
    for (const Link& l : Links(lines)) {
      if (l.line > copyright || l.text == ticker) continue;
      const Reply article = Get(l.url);
      EXPECT_EQ(article.status, 200) << l.url;
      // The link text must come back byte for byte as the article's title, letters above 0x7F
      // included.
      EXPECT_NE(article.body.find("<title>" + l.text + "</title>"), std::string::npos) << l.url;
      // Where char is signed, bytes from 0x80 up are negative, so the comparison needs the cast.
      for (char c : l.text) highByte = highByte || static_cast<unsigned char>(c) >= 0x80;
    }
  }
  EXPECT_TRUE(highByte) << "no headline with a Windows-1252 letter";
}

// Each listed ticker's chart page names its two images in the form the
// program looks for: one unquoted src=http per image line, the bar image's
// name ending in "ar.gif" and the volume image's in "ol.gif", and neither
// name standing on the other's line.
TEST_F(DemoServiceTest, ChartPagesNameTheirImagesAsTheProgramFindsThemAndServeThem) {
  const std::string list = test::ReadFile(std::string(PW_SOURCE_DIR) + "/demo/seed/t_list.txt");
  for (const std::string& ticker : SplitLines(list)) {
    SCOPED_TRACE(ticker);
    const Reply page = Get("http://chart.demo/cgi-bin/chart.cgi?Submit=yes&symbol=" + ticker);
    ASSERT_EQ(page.status, 200);
    std::vector<std::string> sources;
    static const std::regex kImage(R"(<img src=(http://\S+))");
    for (const std::string& line : SplitLines(page.body)) {
      if (line.find("src=") == std::string::npos) continue;
      std::smatch m;
      ASSERT_TRUE(std::regex_search(line, m, kImage)) << line;
      // The second search starts one past the first hit and must find nothing, which proves a
      // single address on the line.
      EXPECT_EQ(line.find("src=http", line.find("src=http") + 1), std::string::npos) << line;
      const bool bar = line.find("ar.gif") != std::string::npos;
      // The two conditions must differ: a line names either the bar image or the volume image, not
      // both and not neither.
      EXPECT_NE(bar, line.find("ol.gif") != std::string::npos) << line;
      sources.push_back(m[1]);
    }
    // Order counts as well as content: for ALQ the list must be ALQBar.gif, then ALQVol.gif. The
    // outer parentheses keep the commas in the braces from splitting the macro's arguments.
    ASSERT_EQ(sources,
              (std::vector<std::string>{"http://chart.demo/charts/" + ticker + "Bar.gif",
                                        "http://chart.demo/charts/" + ticker + "Vol.gif"}));
    for (const std::string& source : sources) {
      const Reply image = Get(source);
      EXPECT_EQ(image.status, 200);
      // A GIF's signature and screen descriptor take 6 + 7 = 13 bytes, so a real image is longer.
      // The semicolon checked below is the format's trailer byte.
      ASSERT_GT(image.body.size(), 13u);
      EXPECT_EQ(image.body.substr(0, 6), "GIF89a") << source;
      EXPECT_EQ(image.body.back(), ';') << source;
    }
  }
}

TEST_F(DemoServiceTest, UnknownThingsGetANotFoundPage) {
  // The cases include a known ticker in lower case, a query without a ticker, a date of four
  // digits, a date with month 13 and day 99, and a chart name lacking its Bar or Vol ending.
  for (const std::string target :
       {"/q?s=NOPE&d=v1", "http://quote.demo/q?s=alq&d=v1", "/q?d=v1",
        "/news/260101/no-such-article.html", "/news/2601/alquist-listing.html",
        "/news/261399/alquist-listing.html", "/cgi-bin/chart.cgi?Submit=yes&symbol=NOPE",
        "http://chart.demo/charts/NOPEBar.gif", "/charts/ALQ.gif", "/favicon.ico"}) {
    SCOPED_TRACE(target);
    const Reply r = Get(target);
    EXPECT_EQ(r.status, 404);
    EXPECT_NE(r.body.find("<html>"), std::string::npos);
    // The marks of a quote page must be missing here, or a scan for them could take this page for
    // a quote.
    EXPECT_EQ(r.body.find("Yahoo TimeStamp"), std::string::npos);
    EXPECT_EQ(r.body.find("More Info"), std::string::npos);
  }
}

TEST_F(DemoServiceTest, HomeAndProgramPagesAreServed) {
  // The third target has no path at all, not even a slash, and must still get the home page.
  for (const std::string target : {"/", "http://quote.demo/", "http://quote.demo", "/pellwick/"}) {
    SCOPED_TRACE(target);
    const Reply r = Get(target);
    EXPECT_EQ(r.status, 200);
    EXPECT_NE(r.body.find("</html>"), std::string::npos);
  }
}

TEST(DemoServiceOptions, PageBytesPadsTheHeadAndKeepsTheLayout) {
  constexpr std::size_t kBytes = 200'000;
  DemoService padded(ServiceOptions{.pageBytes = kBytes});
  ASSERT_GT(padded.start(0), 0);
  const Reply r = Fetch(padded.port(), "/q?s=HUXB&d=v1");
  EXPECT_GE(r.body.size(), kBytes);
  // The padding may overshoot the requested size, but by no more than 100 bytes.
  EXPECT_LE(r.body.size(), kBytes + 100);
  // Searches backwards from the end of the head for a comment. If there is none, rfind gives npos,
  // the largest value, and the check fails.
  EXPECT_LT(r.body.rfind("<!--", r.body.find("</head>")), r.body.find("</head>"));
  ExpectQuotePageLayout(r.body, "HUXB");
}

TEST(DemoServiceOptions, APortInUseIsRefusedAndStopFreesIt) {
  DemoService first;
  const int port = first.start(0);
  ASSERT_GT(port, 0);
  DemoService second;
  // The refused start must leave the object usable, because the same one starts successfully
  // further down.
  EXPECT_EQ(second.start(port), -1);
  first.stop();
  EXPECT_EQ(first.port(), 0);
  // The port must be free as soon as stop returns; there is no wait or retry here.
  EXPECT_EQ(second.start(port), port);
  EXPECT_EQ(Fetch(port, "/").status, 200);
}

}  // namespace
}  // namespace pw::demo
