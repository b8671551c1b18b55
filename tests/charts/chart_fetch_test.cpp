/*
 * Runs FetchChart against servers on the loopback address and checks the result it returns, the
 * files left in the chart folder and the requests the servers saw. A test fills the route table,
 * then fetches a ticker: the page is asked for first, its image references are turned into local
 * names, and the images are requested from the addresses found in it. Most failure cases plant
 * files of an earlier run beforehand, to show which of them survive. The route table is shared
 * with the server's handler, so it has to be complete before a fetch begins.
 */
#include "charts/chart_fetch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "support/raw_http_server.h"
#include "support/real_files.h"
#include "support/temp_dir.h"
#include "support/tls_test_server.h"
#include "transfer/page_download.h"

namespace pw {
namespace {

using test::FilesIn;
using test::RawHttpServer;
using test::RawRequest;
using test::RawResponse;
using test::ReadFile;
using test::WriteFile;
using Names = std::vector<std::string>;
using Kind = ChartFetchResult::Kind;

// Image bodies with bytes of every value, NUL included.
std::string ImageBytes(int seed) {
  // Both seeds in use are odd, so (i * seed) % 256 passes through all 256 values in every 256
  // steps. Line breaks are therefore among the bytes, and a line-end conversion applied to an
  // image would show up as a difference.
  std::string bytes = "GIF89a";
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * seed) % 256);
  return bytes + ";";
}

const std::string kBarImage = ImageBytes(7);
const std::string kVolumeImage = ImageBytes(13);

// Builds the served page as well as the expected one: with remote addresses it is the input, with
// local names it is what should be stored. That works because its lines already end in CR LF,
// which the rewrite leaves alone. The sources are unquoted, since a quoted one is not taken as a
// reference.
std::string PageWith(const std::string& barSource, const std::string& volumeSource) {
  return "<html>\r\n<img src=" + barSource +
         " width=216>\r\n<p>Volume</p>\r\n<img src=" + volumeSource + " width=216>\r\n</html>\r\n";
}

// A chart service on a raw loopback server: answers by request target,
// everything else with a 404.
class FetchChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    // Opened after no_proxy is set, so that a proxy named in the environment is not used for the
    // loopback servers.
    session_ = OpenHttpSession().session;
    ASSERT_TRUE(CreateChartDir(test::RealFiles(), chartDir_).ok());
    // The lookup happens for each request, so tests can add routes after SetUp has run. A target
    // without a route gets a complete 404 answer rather than a broken connection.
    server_.setHandler([this](const RawRequest& request) {
      auto it = routes_.find(request.target);
      return it == routes_.end() ? RawResponse::WithStatus(404, "Not Found", "none") : it->second;
    });
  }

  // Takes the ticker as it appears in the request, already percent-encoded: the test with a
  // non-ASCII ticker passes "%C9T" here but "\xC9T" to fetch().
  std::string pagePath(const std::string& ticker) const {
    return "/cgi-bin/chart.cgi?Submit=yes&symbol=" + ticker;
  }
  // The page of ABC naming both images on this server, which serves them.
  void serveChart() {
    routes_[pagePath("ABC")] =
        RawResponse::Ok(PageWith(imageUrl("ABCBar.gif"), imageUrl("ABCVol.gif")));
    routes_["/img/ABCBar.gif"] = RawResponse::Ok(kBarImage);
    routes_["/img/ABCVol.gif"] = RawResponse::Ok(kVolumeImage);
  }
  std::string imageUrl(const std::string& name) const { return server_.url("/img/" + name); }
  ChartFetchResult fetch(const std::string& ticker) {
    // The server is given without a scheme, which stands for plain http.
    return FetchChart(*session_, test::RealFiles(), server_.hostPort(), chartDir_, ticker);
  }
  std::string stored(const std::string& name) const { return ReadFile(chartDir_ + name); }
  // Nothing but charts/ in the WorkDir.
  void expectNothingOutsideCharts() const { EXPECT_EQ(FilesIn(dir_.path()), Names{"charts"}); }

  test::ScopedTempDir dir_;
  // Built from dir_, so it has to be declared after it. File names are appended directly, which is
  // why it ends in a slash.
  std::string chartDir_ = dir_.path() + "/charts/";
  std::map<std::string, RawResponse> routes_;  // set before a fetch, read during it
  // Declared after routes_, so it is destroyed before the map that its handler reads.
  RawHttpServer server_;
  std::shared_ptr<HttpSession> session_;
};

TEST_F(FetchChartTest, PageAndBothImagesAreStoredAndThePageShowsTheLocalCopies) {
  serveChart();
  ChartFetchResult r = fetch("ABC");

  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.pagePath, chartDir_ + "ABC.html");
  EXPECT_EQ(r.bar.address, imageUrl("ABCBar.gif"));
  EXPECT_EQ(r.volume.address, imageUrl("ABCVol.gif"));
  EXPECT_TRUE(r.bar.stored && r.volume.stored);
  EXPECT_EQ(stored("ABC.html"), PageWith("ABCBar.gif", "ABCVol.gif"));
  // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of the output when the images
  // differ.
  EXPECT_TRUE(stored("ABCBar.gif") == kBarImage);
  EXPECT_TRUE(stored("ABCVol.gif") == kVolumeImage);
  EXPECT_EQ(FilesIn(chartDir_), (Names{"ABC.html", "ABCBar.gif", "ABCVol.gif"}));

  // Page and images come from the same server here, so one header block fits all three requests.
  // The comparison covers the complete text of each request and their order: page, bar, volume.
  const std::string head = "Host: " + server_.hostPort() + "\r\nUser-Agent: Pellwick\r\n" +
                           BuildRequestHeaders(server_.hostPort()) + "\r\n";
  EXPECT_EQ(server_.requests(),
            (Names{"GET /cgi-bin/chart.cgi?Submit=yes&symbol=ABC HTTP/1.1\r\n" + head,
                   "GET /img/ABCBar.gif HTTP/1.1\r\n" + head,
                   "GET /img/ABCVol.gif HTTP/1.1\r\n" + head}));
}

TEST_F(FetchChartTest, FilesOfATickerOutsideAsciiHaveItsUtf8NameAndThePageNamesThem) {
  // The ticker is Windows-1252 text (\xC9 is É), asked for as such.
  routes_[pagePath("%C9T")] = RawResponse::Ok(PageWith(imageUrl("bar.gif"), imageUrl("vol.gif")));
  routes_["/img/bar.gif"] = RawResponse::Ok(kBarImage);
  routes_["/img/vol.gif"] = RawResponse::Ok(kVolumeImage);
  // One letter takes three forms: the request carries the ticker's own byte as %C9, the file name
  // holds the two UTF-8 bytes C3 89, and the page refers to that name as %C3%89.
  ChartFetchResult r = fetch("\xC9T");
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.pagePath, chartDir_ + "\xC3\x89T.html");
  EXPECT_EQ(FilesIn(chartDir_), (Names{"\xC3\x89T.html", "\xC3\x89TBar.gif", "\xC3\x89TVol.gif"}));
  // The page names the images by those bytes, percent-encoded.
  EXPECT_EQ(stored("\xC3\x89T.html"), PageWith("%C3%89TBar.gif", "%C3%89TVol.gif"));
  EXPECT_TRUE(stored("\xC3\x89TBar.gif") == kBarImage);
}

TEST(ChartAddressTest, TickerIsEncodedOnlyWhereItCannotStandInTheQuery) {
  struct Case {
    std::string ticker, url;
  } cases[] = {
      {"ALQ", "http://chart.test:81/cgi-bin/chart.cgi?Submit=yes&symbol=ALQ"},
      {"ZED.F", "http://chart.test:81/cgi-bin/chart.cgi?Submit=yes&symbol=ZED.F"},
      {"BRK-B", "http://chart.test:81/cgi-bin/chart.cgi?Submit=yes&symbol=BRK-B"},
      {"A&b=c d#", "http://chart.test:81/cgi-bin/chart.cgi?Submit=yes&symbol=A%26b%3Dc%20d%23"},
  };
  // Letters, dots and hyphens pass unchanged. In "A&b=c d#" the ampersand, equals sign, space and
  // hash would split or end the query, so they become %26, %3D, %20 and %23.
  for (const Case& c : cases) EXPECT_EQ(ChartPageUrl("chart.test:81", c.ticker), c.url);
  EXPECT_EQ(ChartPageUrl("https://chart.test", "ALQ"),
            "https://chart.test/cgi-bin/chart.cgi?Submit=yes&symbol=ALQ");
  // The scheme is recognised in either case and written in lower case, so the result equals that
  // of the setting without a scheme.
  EXPECT_EQ(ChartPageUrl("HTTP://chart.test:81", "ALQ"), cases[0].url);
}

TEST_F(FetchChartTest, HttpsChartHostAndEachImageKeepTheirOwnScheme) {
  // The page over https names its bar image on itself and its volume image
  // on the plain server.
  test::TlsTestServer secure;
  // Captures the server by reference because the page it returns contains the server's own
  // address. Any target other than the bar image gets the page.
  secure.setBody([&](const std::string& target) {
    return target == "/img/ABCBar.gif"
               ? kBarImage
               : PageWith(secure.url("/img/ABCBar.gif"), imageUrl("ABCVol.gif"));
  });
  routes_["/img/ABCVol.gif"] = RawResponse::Ok(kVolumeImage);
  HttpOptions options;
  // The session from SetUp does not know this server's certificate authority, so a new session
  // that does takes its place.
  options.caFile = secure.caFile();
  session_ = OpenHttpSession(options).session;

  ChartFetchResult r =
      FetchChart(*session_, test::RealFiles(), "https://" + secure.hostPort(), chartDir_, "ABC");
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(stored("ABC.html"), PageWith("ABCBar.gif", "ABCVol.gif"));
  EXPECT_TRUE(stored("ABCBar.gif") == kBarImage);
  EXPECT_TRUE(stored("ABCVol.gif") == kVolumeImage);
  // The Referer names the server a request goes to, not the page that held the reference. The
  // volume request therefore carries the plain server's address, although its page came over
  // https.
  const std::string secureReferer = "Referer: https://" + secure.hostPort() + "/";
  const std::vector<test::TlsRequest> seen = secure.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].line, "GET /cgi-bin/chart.cgi?Submit=yes&symbol=ABC HTTP/1.1");
  EXPECT_EQ(seen[1].line, "GET /img/ABCBar.gif HTTP/1.1");
  for (const test::TlsRequest& request : seen)
    EXPECT_NE(std::find(request.headers.begin(), request.headers.end(), secureReferer),
              request.headers.end());
  ASSERT_EQ(server_.requests().size(), 1u);
  // The line breaks on both sides make this match a whole header line instead of part of a longer
  // one.
  EXPECT_NE(server_.requests()[0].find("\r\nReferer: http://" + server_.hostPort() + "/\r\n"),
            std::string::npos);
}

TEST_F(FetchChartTest, UnverifiedHttpsChartHostFailsWithTheReasonAndKeepsTheEarlierPage) {
  test::TlsTestServer untrusted;
  WriteFile(chartDir_ + "ABC.html", "earlier page");
  ChartFetchResult r =
      FetchChart(*session_, test::RealFiles(), "https://" + untrusted.hostPort(), chartDir_, "ABC");
  EXPECT_EQ(r.kind, Kind::kPageFailed);
  EXPECT_NE(r.message.find("certificate could not be verified"), std::string::npos) << r.message;
  EXPECT_EQ(stored("ABC.html"), "earlier page");
  // Verification fails while the connection is being set up, so not even the request line reaches
  // the server.
  EXPECT_TRUE(untrusted.requests().empty());
  EXPECT_EQ(FilesIn(chartDir_), Names{"ABC.html"});
}

TEST_F(FetchChartTest, TickerThatCannotBeAFileNameIsSkipped) {
  serveChart();
  // The explicit length of 3 keeps the NUL inside the last ticker; a plain literal would end at
  // "x". "../ABC" would name a file beside charts/, which the closing check on the parent folder
  // would reveal.
  for (const std::string& ticker :
       Names{"", ".", "..", "a/b", "../ABC", "/ABC", std::string("x\0y", 3)}) {
    SCOPED_TRACE(ticker);
    ChartFetchResult r = fetch(ticker);
    EXPECT_EQ(r.kind, Kind::kBadTicker);
    EXPECT_EQ(r.pagePath, "");
    EXPECT_NE(r.message.find("cannot be a file name"), std::string::npos) << r.message;
  }
  // The ticker is refused before anything is asked for, even though the server has a chart ready.
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_TRUE(FilesIn(chartDir_).empty());
  expectNothingOutsideCharts();
}

TEST_F(FetchChartTest, FailingImageKeepsThePageAndTheOtherImage) {
  struct Case {
    const char* name;
    std::string barSource;
    RawResponse barAnswer;
    std::string volumeSource;
    RawResponse volumeAnswer;
    // Selects which image has to fail; the other one has to be stored. An answer given as {}
    // belongs to a route that is not requested, because that case's source points elsewhere or is
    // no usable address.
    bool barFails;
  } cases[] = {
      {"bar reset mid-body", imageUrl("ABCBar.gif"), RawResponse::ResetMidBody("GIF89a partial"),
       imageUrl("ABCVol.gif"), RawResponse::Ok(kVolumeImage), true},
      {"volume reset mid-body", imageUrl("ABCBar.gif"), RawResponse::Ok(kBarImage),
       imageUrl("ABCVol.gif"), RawResponse::ResetMidBody("GIF89a partial"), false},
      {"bar on a host that refuses",
       "http://127.0.0.1:" + std::to_string(test::RefusedPort()) + "/ABar.gif",
       {},
       imageUrl("ABCVol.gif"),
       RawResponse::Ok(kVolumeImage),
       true},
      {"volume not an http address",
       imageUrl("ABCBar.gif"),
       RawResponse::Ok(kBarImage),
       "http:/c.test/ABCVol.gif",
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both images exist beforehand with known text. The failed one must keep that text, even when
    // part of a new body had already arrived, and the fetched one must lose it.
    WriteFile(chartDir_ + "ABCBar.gif", "bar of an earlier run");
    WriteFile(chartDir_ + "ABCVol.gif", "volume of an earlier run");
    routes_.clear();
    routes_[pagePath("ABC")] = RawResponse::Ok(PageWith(c.barSource, c.volumeSource));
    routes_["/img/ABCBar.gif"] = c.barAnswer;
    routes_["/img/ABCVol.gif"] = c.volumeAnswer;

    ChartFetchResult r = fetch("ABC");

    EXPECT_EQ(r.kind, Kind::kImageFailed);
    // The page refers to both local names even though one image failed, so it goes on showing the
    // copy from the earlier run.
    EXPECT_EQ(stored("ABC.html"), PageWith("ABCBar.gif", "ABCVol.gif"));
    const ChartImageFetch& failed = c.barFails ? r.bar : r.volume;
    const ChartImageFetch& fetched = c.barFails ? r.volume : r.bar;
    EXPECT_FALSE(failed.stored);
    EXPECT_FALSE(failed.status.ok());
    EXPECT_TRUE(fetched.stored) << fetched.status.message();
    EXPECT_TRUE(stored(c.barFails ? "ABCVol.gif" : "ABCBar.gif") ==
                (c.barFails ? kVolumeImage : kBarImage));
    EXPECT_EQ(stored(c.barFails ? "ABCBar.gif" : "ABCVol.gif"),
              c.barFails ? "bar of an earlier run" : "volume of an earlier run");
    const std::string what = c.barFails ? "The bar chart of ABC " : "The volume chart of ABC ";
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the given text.
    EXPECT_EQ(r.message.rfind(what, 0), 0u) << r.message;
    EXPECT_EQ(FilesIn(chartDir_), (Names{"ABC.html", "ABCBar.gif", "ABCVol.gif"}));
  }
  // No request went to the address that is not http.
  for (const std::string& line : test::RequestLines(server_))
    EXPECT_EQ(line.find("c.test"), std::string::npos) << line;
}

TEST_F(FetchChartTest, FailingPageRequestsNoImageAndKeepsTheEarlierFiles) {
  WriteFile(chartDir_ + "ABC.html", "page of an earlier run");
  // The part that arrives before the reset already contains a bar reference. Acting on it would
  // cause a second request, which the request count below rules out.
  routes_[pagePath("ABC")] = RawResponse::ResetMidBody(PageWith(imageUrl("ABCBar.gif"), ""));
  ChartFetchResult reset = fetch("ABC");
  ChartFetchResult refused =
      FetchChart(*session_, test::RealFiles(), "127.0.0.1:" + std::to_string(test::RefusedPort()),
                 chartDir_, "ABC");
  // One failure happens in the middle of the answer and the other before any connection exists;
  // both must look the same to the caller.
  for (const ChartFetchResult& r : {reset, refused}) {
    EXPECT_EQ(r.kind, Kind::kPageFailed);
    EXPECT_EQ(
        r.message.rfind("The chart page of ABC could not be fetched.\nCannot download http://", 0),
        0u)
        << r.message;
    EXPECT_EQ(r.bar.address, "");
  }
  // Only the reset page request reached this server, as the refused one went to another port.
  EXPECT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(FilesIn(chartDir_), Names{"ABC.html"});
  EXPECT_EQ(stored("ABC.html"), "page of an earlier run");
}

TEST_F(FetchChartTest, ErrorPageIsStoredWithCrLfLinesAndNoImage) {
  routes_[pagePath("NOPE")] =
      RawResponse::WithStatus(404, "Not Found", "<html>\nNo chart\n</html>");
  ChartFetchResult r = fetch("NOPE");
  // A complete answer with an error status counts as a fetched page. It holds no references, so
  // the result is ok with both addresses empty.
  EXPECT_TRUE(r.ok()) << r.message;
  // The bare line feeds become CR LF, and the last line, which had no end, gains one.
  EXPECT_EQ(stored("NOPE.html"), "<html>\r\nNo chart\r\n</html>\r\n");
  EXPECT_EQ(r.bar.address + r.volume.address, "");
  EXPECT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(FilesIn(chartDir_), Names{"NOPE.html"});
}

TEST_F(FetchChartTest, HugeLinesAddressesAndReferenceCountsEndClearly) {
  const std::string filler(25 * 1024 * 1024, 'x');
  routes_[pagePath("BIG")] =
      RawResponse::Ok(filler + "<img src=" + imageUrl("BIGBar.gif") + ">" + filler);
  routes_["/img/BIGBar.gif"] = RawResponse::Ok(kBarImage);
  ChartFetchResult big = fetch("BIG");
  EXPECT_TRUE(big.ok()) << big.message;
  // The 22 bytes are "<img src=BIGBar.gif>" with 20 and the closing CR LF with 2. The page is a
  // single line of more than 50 MiB.
  EXPECT_EQ(std::filesystem::file_size(chartDir_ + "BIG.html"), 2 * filler.size() + 22);
  EXPECT_TRUE(stored("BIGBar.gif") == kBarImage);

  std::string many;
  // Each line names its own pair of images, but only pair 0 is fetched: the page, 0Bar.gif and
  // 0Vol.gif are the 3 requests counted below. The references of all 10,000 lines are still
  // rewritten.
  for (int i = 0; i < 10000; ++i)
    many += "<img src=" + imageUrl(std::to_string(i) + "Bar.gif") +
            "><img src=" + imageUrl(std::to_string(i) + "Vol.gif") + ">\n";
  routes_[pagePath("MANY")] = RawResponse::Ok(many);
  routes_["/img/0Bar.gif"] = RawResponse::Ok(kBarImage);
  routes_["/img/0Vol.gif"] = RawResponse::Ok(kVolumeImage);
  const std::size_t before = server_.requests().size();
  ChartFetchResult r = fetch("MANY");
  EXPECT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(server_.requests().size() - before, 3u);
  std::string rewritten;
  for (int i = 0; i < 10000; ++i) rewritten += "<img src=MANYBar.gif><img src=MANYVol.gif>\r\n";
  EXPECT_TRUE(stored("MANY.html") == rewritten);

  // An address of 100,000 characters: asked for when it is a path, refused
  // as a server name; either way the message stays short.
  const std::string longPath = imageUrl(std::string(100000, 'p') + "Bar.gif");
  const std::string longHost = "http://" + std::string(100000, 'h') + "/LONGBar.gif";
  for (const std::string& address : {longPath, longHost}) {
    routes_[pagePath("LONG")] = RawResponse::Ok("<img src=" + address + ">\n");
    ChartFetchResult l = fetch("LONG");
    // The result reports the address in full; only the message has to stay short.
    EXPECT_EQ(l.bar.address, address);
    EXPECT_EQ(stored("LONG.html"), "<img src=LONGBar.gif>\r\n");
    EXPECT_LT(l.message.size(), 1000u) << l.message.substr(0, 1000);
    if (address == longHost) {
      EXPECT_EQ(l.kind, Kind::kImageFailed);
      EXPECT_EQ(l.message.rfind("The bar chart of LONG could not be fetched.\n", 0), 0u);
    } else {
      EXPECT_TRUE(l.ok()) << l.message;
      EXPECT_GT(test::RequestTarget(server_.requests().back()).size(), 100000u);
    }
  }
  expectNothingOutsideCharts();
}

// charts/ is the program's own: links planted there in the place of the
// page and the images are replaced by them, and the files they name are
// neither written nor made.
TEST_F(FetchChartTest, LinksInThePlaceOfThePageAndImagesAreReplacedNeverFollowed) {
  serveChart();
  test::ScopedTempDir elsewhere;
  WriteFile(elsewhere.file("victim.html"), "the victim");
  WriteFile(elsewhere.file("victim.gif"), "the victim image");
  // The third link points at a file that does not exist. Writing through it would create made.gif,
  // which the listing of the other folder at the end would show.
  const std::pair<const char*, std::string> links[] = {
      {"ABC.html", elsewhere.file("victim.html")},
      {"ABCBar.gif", elsewhere.file("victim.gif")},
      {"ABCVol.gif", elsewhere.file("made.gif")},
  };
  for (const auto& [name, to] : links)
    ASSERT_EQ(::symlink(to.c_str(), (chartDir_ + name).c_str()), 0) << name;
  ChartFetchResult r = fetch("ABC");
  ASSERT_TRUE(r.ok()) << r.message;
  // symlink_status looks at the entry itself and not at its target, so "regular" means that the
  // link is gone.
  for (const auto& [name, to] : links)
    EXPECT_EQ(std::filesystem::symlink_status(chartDir_ + name).type(),
              std::filesystem::file_type::regular)
        << name;
  EXPECT_EQ(stored("ABC.html"), PageWith("ABCBar.gif", "ABCVol.gif"));
  EXPECT_TRUE(stored("ABCBar.gif") == kBarImage);
  EXPECT_TRUE(stored("ABCVol.gif") == kVolumeImage);
  EXPECT_EQ(FilesIn(elsewhere.path()), (Names{"victim.gif", "victim.html"}));
  EXPECT_EQ(ReadFile(elsewhere.file("victim.html")), "the victim");
  EXPECT_EQ(ReadFile(elsewhere.file("victim.gif")), "the victim image");
}

TEST_F(FetchChartTest, ChartsThatIsAFileIsAClearFailure) {
  // Removes only an empty folder, which charts/ still is here because SetUp has just created it.
  std::filesystem::remove(chartDir_);
  WriteFile(dir_.file("charts"), "a file in the way");
  Status made = CreateChartDir(test::RealFiles(), chartDir_);
  EXPECT_FALSE(made.ok());
  EXPECT_EQ(made.message(),
            "Cannot create the folder " + chartDir_ + ": a file of that name is in the way.");

  // The server is ready to answer in full, so the failure can come only from the file standing
  // where the folder should be.
  serveChart();
  ChartFetchResult r = fetch("ABC");
  EXPECT_EQ(r.kind, Kind::kPageFailed);
  EXPECT_NE(r.message.find(chartDir_ + "ABC.html"), std::string::npos) << r.message;
  EXPECT_EQ(ReadFile(dir_.file("charts")), "a file in the way");
  // Compares names only, so the plain file called charts satisfies it as well.
  expectNothingOutsideCharts();
}

}  // namespace
}  // namespace pw
