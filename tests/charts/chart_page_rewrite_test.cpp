/*
 * Checks the rewriting of chart pages at two levels: single lines in memory, then whole files on
 * disk. RewriteChartLine changes a line in place and notes the first bar and volume address in a
 * ChartImageAddresses that is passed along from line to line. RewriteChartPageFile does this for a
 * file, ends its lines in CR LF and puts the result in place by a rename. The file tests watch the
 * folder's events to see that the page itself is not written to, and check that failures leave it
 * unchanged.
 */
#include "charts/chart_page_rewrite.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ReadFile;
using test::WriteFile;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

// A bar reference runs from the first "src=http" of a line to the next "ar.gif", whatever lies
// between. With AVol.gif before ABar.gif on one line, it starts at the volume image and swallows
// both tags into a single one. Only one reference of a kind is replaced per line, so a second bar
// on the same line keeps its remote address.
TEST(ChartPageRewriteTest, ImageReferencesBecomeTheLocalFiles) {
  // Some literals below are split after \xe4 because the B that follows is a hex digit and would
  // be read as part of the escape. The s suffix keeps the text after an embedded NUL, where a
  // plain literal would be cut off.
  struct Case {
    const char* name;
    Lines page;
    Lines rewritten;
    ChartImageAddresses found;
    // Cases that leave the ticker out get ABC; only the last one sets its own.
    std::string ticker = "ABC";
  } cases[] = {
      {"no reference",
       {"<html>", "<p>src=http is only text here</p>", "<img src=http://c.test/logo.png>"},
       {"<html>", "<p>src=http is only text here</p>", "<img src=http://c.test/logo.png>"},
       {}},
      {"one of each kind",
       {"<img src=http://c.test/charts/ABCBar.gif width=216>", "<p>Volume</p>",
        "<img src=http://c.test/charts/ABCVol.gif width=216>"},
       {"<img src=ABCBar.gif width=216>", "<p>Volume</p>", "<img src=ABCVol.gif width=216>"},
       {"http://c.test/charts/ABCBar.gif", "http://c.test/charts/ABCVol.gif"}},
      {"both on one line",
       {"<img src=http://c.test/ABar.gif><br><img src=http://c.test/AVol.gif>"},
       {"<img src=ABCBar.gif><br><img src=ABCVol.gif>"},
       {"http://c.test/ABar.gif", "http://c.test/AVol.gif"}},
      {"the bar address runs past another image to the first ar.gif",
       {"<img src=http://c.test/AVol.gif> <img src=http://c.test/ABar.gif alt=x>"},
       {"<img src=ABCBar.gif alt=x>"},
       {"http://c.test/AVol.gif> <img src=http://c.test/ABar.gif", ""}},
      {"a quoted source is not a reference",
       {"<img src=\"http://c.test/ABar.gif\">", "<img src='http://c.test/AVol.gif'>"},
       {"<img src=\"http://c.test/ABar.gif\">", "<img src='http://c.test/AVol.gif'>"},
       {}},
      {"lower-case names and any name ending in ar.gif or ol.gif",
       {"<img src=http://c.test/abcbar.gif>", "<img src=http://c.test/star.gif>",
        "<img src=http://c.test/pool.gif>"},
       {"<img src=ABCBar.gif>", "<img src=ABCBar.gif>", "<img src=ABCVol.gif>"},
       {"http://c.test/abcbar.gif", "http://c.test/pool.gif"}},
      {"the searches are case-sensitive",
       {"<img src=http://c.test/ABAR.GIF>", "<IMG SRC=http://c.test/ABar.gif>",
        "<img src=HTTP://c.test/AVol.gif>"},
       {"<img src=http://c.test/ABAR.GIF>", "<IMG SRC=http://c.test/ABar.gif>",
        "<img src=HTTP://c.test/AVol.gif>"},
       {}},
      {"an image name before the first src=http is ordinary text",
       {"<a href=big-bar.gif>big</a><img src=http://c.test/ABar.gif>",
        "<a href=vol.gif>x</a> <img src=http://c.test/logo.png>"},
       {"<a href=big-bar.gif>big</a><img src=ABCBar.gif>",
        "<a href=vol.gif>x</a> <img src=http://c.test/logo.png>"},
       {"http://c.test/ABar.gif", ""}},
      {"only the first reference of each kind is taken, every one is rewritten",
       {"<img src=http://one.test/ABar.gif> <img src=http://two.test/ABar.gif>",
        "<img src=http://three.test/ABar.gif>", "<img src=http://one.test/AVol.gif>",
        "<img src=http://two.test/AVol.gif>"},
       {"<img src=ABCBar.gif> <img src=http://two.test/ABar.gif>", "<img src=ABCBar.gif>",
        "<img src=ABCVol.gif>", "<img src=ABCVol.gif>"},
       {"http://one.test/ABar.gif", "http://one.test/AVol.gif"}},
      {"whatever follows src=http is taken; the fetch decides",
       {"<img src=https://c.test/ABar.gif>", "<img src=httpol.gif>"},
       {"<img src=ABCBar.gif>", "<img src=ABCVol.gif>"},
       {"https://c.test/ABar.gif", "httpol.gif"}},
      {"other bytes stay as they are",
       {"\x80\xe4\0<img src=http://c.test/X\xe4"
        "Bar.gif>\x01"s},
       {"\x80\xe4\0<img src=ABCBar.gif>\x01"s},
       {"http://c.test/X\xe4"
        "Bar.gif",
        ""}},
      {"an unusual ticker is encoded in the reference",
       {"<img src=http://c.test/x/Bar.gif>"},
       {"<img src=A%20B%3F%23Bar.gif>"},
       {"http://c.test/x/Bar.gif", ""},
       "A B?#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartImageAddresses found;
    Lines out = c.page;
    // The same found goes through all lines of a case, so an address noted on an early line has to
    // survive later references of its kind.
    for (std::string& line : out) RewriteChartLine(line, c.ticker, found);
    EXPECT_EQ(out, c.rewritten);
    EXPECT_EQ(found.bar, c.found.bar);
    EXPECT_EQ(found.volume, c.found.volume);
  }
}

TEST(ChartPageRewriteTest, LocalReferenceKeepsOrdinaryTickersByteForByte) {
  struct Case {
    std::string ticker, reference;
  } cases[] = {
      {"ALQ", "ALQBar.gif"},
      {"ZED.F", "ZED.FBar.gif"},
      {"^DJI", "^DJIBar.gif"},
      {"BRK-B_1", "BRK-B_1Bar.gif"},
      // What would end the attribute, start an entity, or make the address
      // a scheme, a query, a fragment or an escape.
      {"a b\"c'd<e>f=g`h", "a%20b%22c%27d%3Ce%3Ef%3Dg%60hBar.gif"},
      {"a&b%c#d?e:f\\g", "a%26b%25c%23d%3Fe%3Af%5CgBar.gif"},
      // The bytes of the file's name: the Windows-1252 ticker in UTF-8.
      {std::string("\t\x7f\xe4\0", 4), "%09%7F%C3%A4%00Bar.gif"},
  };
  // Encoding comes after the conversion to UTF-8: the byte \xe4 turns into C3 A4 and so into
  // %C3%A4, not %E4. The NUL, kept by the explicit length of 4, becomes %00.
  for (const Case& c : cases)
    EXPECT_EQ(LocalImageReference(c.ticker, "Bar.gif"), c.reference) << c.ticker;
}

// The events of one folder, read after the fact: the kernel queues them as
// the calls happen, so nothing here waits or races.
class FolderEvents {
 public:
  // Without IN_NONBLOCK, the read in drain() would wait once the queue is empty; with it the read
  // fails and the loop ends. Only the kinds listed here are recorded, so counting another kind
  // would give 0.
  explicit FolderEvents(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK)) {
    ::inotify_add_watch(fd_, folder.c_str(),
                        IN_MOVED_TO | IN_DELETE | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_MODIFY);
  }
  ~FolderEvents() { ::close(fd_); }
  // A copy would close the same descriptor a second time.
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  // How many queued events of kind concern name.
  int count(std::uint32_t kind, const std::string& name) {
    // Events can be read from the kernel only once, so they are collected in events_, and later
    // counts still see the earlier ones.
    drain();
    int n = 0;
    // kind may combine several flags, and an event counts once if it has at least one of them.
    for (const auto& [mask, file] : events_) n += (mask & kind) && file == name ? 1 : 0;
    return n;
  }

 private:
  void drain() {
    // The events are read in place as structs, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + got;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        events_.emplace_back(e->mask, e->len ? std::string(e->name) : std::string());
        // Records vary in length: len is the size of the name field including its padding NULs. A
        // len of 16 moves p on by 16 + 16 = 32 bytes.
        p += sizeof(inotify_event) + e->len;
      }
    }
  }
  int fd_;
  std::vector<std::pair<std::uint32_t, std::string>> events_;
};

TEST(ChartPageFileTest, PageIsOnlyReadAndReplacedByOneRenameWithCrLfLines) {
  test::ScopedTempDir dir;
  const std::string page = dir.file("ABC.html");
  // Mixes the line ends: a bare line feed, CR LF, an empty line, two carriage returns in the
  // middle of a line and no end at all. Only a line feed ends a line, so the two carriage returns
  // stay in the text.
  WriteFile(page,
            "<html>\n<img src=http://c.test/ABCBar.gif>\r\n\r\n<img src=http://c.test/ABCVol.gif>"
            "\r\rlast line without an end");
  // The watch starts after the page is written, or that write would be counted too.
  FolderEvents events(dir.path());

  ChartRewriteResult r = RewriteChartPageFile(test::RealFiles(), page, "ABC");

  ASSERT_TRUE(r.status.ok()) << r.status.message();
  EXPECT_EQ(r.addresses,
            (ChartImageAddresses{"http://c.test/ABCBar.gif", "http://c.test/ABCVol.gif"}));
  EXPECT_EQ(
      ReadFile(page),
      "<html>\r\n<img src=ABCBar.gif>\r\n\r\n<img src=ABCVol.gif>\r\rlast line without an end\r\n");
  EXPECT_EQ(events.count(IN_MOVED_TO, "ABC.html"), 1);
  EXPECT_EQ(events.count(IN_CLOSE_NOWRITE, "ABC.html"), 1);
  // The new text is written under a temporary name, so its write events do not carry the page's
  // name. A change made in place would show up here.
  EXPECT_EQ(events.count(IN_DELETE | IN_CLOSE_WRITE | IN_MODIFY, "ABC.html"), 0);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, Lines{"ABC.html"});
}

TEST(ChartPageFileTest, PageThatCannotBeReadOrReplacedStaysAsItWas) {
  test::ScopedTempDir dir;
  const std::string folder = dir.file("DIR.html");
  std::filesystem::create_directory(folder);
  // The temporary's name grows past what a folder entry can hold.
  const std::string longName = dir.file(std::string(245, 'L') + ".html");
  // The name has 245 + 5 = 250 bytes. That fits the usual limit of 255, so the page itself can be
  // created, but the longer name of its temporary does not fit.
  WriteFile(longName, "<img src=http://c.test/LBar.gif>\n");
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing", dir.file("NONE.html")},
      {"a folder, not a file", folder},
      {"no room for the temporary's name", longName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartRewriteResult r = RewriteChartPageFile(test::RealFiles(), c.path, "X");
    EXPECT_FALSE(r.status.ok());
    EXPECT_NE(r.status.message().find(c.path), std::string::npos) << r.status.message();
    // The page with the long name does contain a bar address, yet a failed rewrite reports none.
    EXPECT_EQ(r.addresses, ChartImageAddresses{});
  }
  EXPECT_EQ(ReadFile(longName), "<img src=http://c.test/LBar.gif>\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  // The folder and the long-named page are the two entries: the missing page was not created and
  // no temporary is left.
  EXPECT_EQ(entries, 2u);
}

TEST(ChartPageFileTest, OneLineOfFiftyMegabytesAndTenThousandReferences) {
  test::ScopedTempDir dir;
  const std::string page = dir.file("ABC.html");
  const std::string filler(25 * 1024 * 1024, 'x');
  WriteFile(page, filler + "<img src=http://c.test/ABCBar.gif>" + filler);
  ChartRewriteResult big = RewriteChartPageFile(test::RealFiles(), page, "ABC");
  ASSERT_TRUE(big.status.ok()) << big.status.message();
  EXPECT_EQ(big.addresses.bar, "http://c.test/ABCBar.gif");
  // Outside the reference, the only change is the CR LF added at the end.
  EXPECT_TRUE(ReadFile(page) == filler + "<img src=ABCBar.gif>" + filler + "\r\n");

  std::string many;
  for (int i = 0; i < 10000; ++i)
    many += "<img src=http://c.test/" + std::to_string(i) + "Bar.gif><img src=http://c.test/" +
            std::to_string(i) + "Vol.gif>\n";
  WriteFile(page, many);
  ChartRewriteResult r = RewriteChartPageFile(test::RealFiles(), page, "ABC");
  ASSERT_TRUE(r.status.ok()) << r.status.message();
  // Both addresses come from the first line, while the comparison below expects every line to be
  // rewritten.
  EXPECT_EQ(r.addresses, (ChartImageAddresses{"http://c.test/0Bar.gif", "http://c.test/0Vol.gif"}));
  std::string expected;
  for (int i = 0; i < 10000; ++i) expected += "<img src=ABCBar.gif><img src=ABCVol.gif>\r\n";
  EXPECT_TRUE(ReadFile(page) == expected);
}

}  // namespace
}  // namespace pw
