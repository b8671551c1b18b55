/*
 * Scans pages with ScanHeadlinePage and compares the entries given to the sink, and the way the
 * scan ended, with what the page's lines should yield. ScanText writes a page to a temporary
 * folder and passes it to ScanPage, which gathers both in a Scan. The rules for one line are
 * tested without a file, through HeadlineFromLine and the functions for excerpt, link and date.
 * Random lines and pages are checked against a second implementation in the test support. The last
 * tests put a missing, unreadable or refused path in place of the page.
 */
#include "extract/headline_scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/records.h"
#include "extract/byte_search.h"
#include "extract/page_reader.h"
#include "support/faulty_file_system.h"
#include "support/page_scan_reference.h"
#include "support/peak_memory.h"
#include "support/random_page.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::ScopedTempDir;
using test::WriteFile;
using namespace std::string_literals;

const LocalDateTime k8June1998{1998, 6, 8, 12, 0, 0};

// The address is quoted and the end tag closed, so that both address and text can be told apart.
// Tests that need a broken link write it out themselves.
std::string Link(const std::string& url, const std::string& text) {
  return "<td><a href=\"" + url + "\">" + text + "</a></td>";
}

struct Scan {
  HeadlineScanResult result;
  std::vector<HeadlineEntry> entries;

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const HeadlineEntry& e : entries) out.push_back(e.text);
    return out;
  }
};

// The filter "Alle" lets links of any date through. freeSlots is the room left in the caller's
// table, by default all of it.
Scan ScanPage(const std::string& path, const std::string& ticker = "ACME",
              const std::string& filter = "Alle", int freeSlots = kHeadlineCapacity,
              const LocalDateTime& today = k8June1998) {
  Scan scan;
  // The sink gets the entry by reference and may take its strings, as the move does here. The scan
  // fills the entry anew for the next link.
  scan.result = ScanHeadlinePage(test::RealFiles(), path, ticker, filter, today, freeSlots,
                                 [&](HeadlineEntry& e) { scan.entries.push_back(std::move(e)); });
  return scan;
}

// The folder is removed when this returns. The entries own their strings, so they outlive the
// page.
Scan ScanText(const std::string& page, const std::string& ticker = "ACME",
              const std::string& filter = "Alle", int freeSlots = kHeadlineCapacity) {
  ScopedTempDir dir;
  WriteFile(dir.file("page.html"), page);
  return ScanPage(dir.file("page.html"), ticker, filter, freeSlots);
}

TEST(HeadlineScan, OnlyTheStretchFromTimeStampToCopyrightIsRead) {
  const std::string page =
      Link("http://h/n/980601/a.html", "before") + "\n" + "<!-- Yahoo TimeStamp: 897300000 --> " +
      Link("http://h/n/980602/b.html", "stamp") + "\n" +
      Link("http://h/n/980603/c.html", "inside") + "\n" + "<small>Copyright</small> " +
      Link("http://h/n/980604/d.html", "copyright") + "\n" +
      Link("http://h/n/980605/e.html", "after") + "\n" + "Yahoo TimeStamp Copyright " +
      Link("http://h/n/980606/f.html", "both") + "\n" +
      Link("http://h/n/980607/g.html", "still closed") + "\n" + "Yahoo TimeStamp\n" +
      Link("http://h/n/980608/h.html", "second stretch") + "\n" +
      "Yahoo TimeStamp and Copyright\n" + Link("http://h/n/980609/i.html", "closed by both") + "\n";
  Scan scan = ScanText(page);
  EXPECT_EQ(scan.result.end, HeadlineScanEnd::kEndOfPage);
  EXPECT_EQ(scan.result.added, 3);
  EXPECT_EQ(scan.texts(), (std::vector<std::string>{"980602: ACME - stamp", "980603: ACME - inside",
                                                    "980608: ACME - second stretch"}));
  EXPECT_EQ(scan.entries[1].url, "http://h/n/980603/c.html");
}

TEST(HeadlineScan, PageWithoutTimeStampYieldsNothing) {
  Scan scan = ScanText(Link("http://h/n/980601/a.html", "x") + "\nCopyright\n");
  EXPECT_EQ(scan.result.end, HeadlineScanEnd::kEndOfPage);
  EXPECT_TRUE(scan.entries.empty());
}

// ACME: one anchor with a dated, quoted address and a lower-case end tag.
TEST(HeadlineScan, WorkedExample) {
  const std::string line =
      "<li><a href=\"http://biz.example.com/news/980608/item7.html\">Acme wins order</a>";
  // The excerpt runs from http: up to the end tag, so the quote and the bracket between address
  // and text are still in it.
  EXPECT_EQ(HeadlineLinkExcerpt(line),
            "http://biz.example.com/news/980608/item7.html\">Acme wins order");
  // The address ends at the quote and the text begins after the bracket; the date is then looked
  // for in the address alone.
  HeadlineLink link = SplitHeadlineLink(HeadlineLinkExcerpt(line));
  EXPECT_EQ(link.url, "http://biz.example.com/news/980608/item7.html");
  EXPECT_EQ(link.text, "Acme wins order");
  EXPECT_EQ(HeadlineDateText(link.url), "980608");

  struct Case {
    const char* filter;
    int year;
    const char* text;  // nullptr: no entry
  } cases[] = {
      {"Alle", 1998, "980608: ACME - Acme wins order"},
      {"Alle", 1997, "980608: ACME - Acme wins order"},
      {"Alle", 2001, "??????: ACME - Acme wins order"},
      {"980608", 2001, "980608: ACME - Acme wins order"},
      {"980609", 1998, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.filter) + " " + std::to_string(c.year));
    HeadlineEntry entry;
    bool found = HeadlineFromLine(line, "ACME", c.filter, LocalDateTime{c.year, 6, 8}, entry);
    // Stops the test on a mismatch, as c.text may be nullptr below and must not be compared then.
    ASSERT_EQ(found, c.text != nullptr);
    if (!found) continue;
    EXPECT_EQ(entry.text, c.text);
    EXPECT_EQ(entry.url, "http://biz.example.com/news/980608/item7.html");
  }
}

TEST(HeadlineScan, LineRules) {
  // A line yields an entry if it holds http:, its link text is not the ticker, and the filter
  // occurs anywhere in the line, even after the link. A missing or misplaced end tag does not
  // prevent the entry; it only leaves address and text empty, and so the date unknown.
  struct Case {
    const char* name;
    std::string line;
    const char* filter;
    // Where this is false, url and text are not compared.
    bool found;
    std::string url;
    std::string text;
  } cases[] = {
      {"upper-case end tag is looked for first",
       "<a href=\"http://h/980608/x.html\">First</a><A HREF=\"y\">Second</A>", "Alle", true,
       "http://h/980608/x.html", "980608: ACME - First</a><A HREF=\"y\">Second"},
      {"no end tag gives empty URL and text", "<a href=\"http://h/980608/x.html\">Dangling", "Alle",
       true, "", "??????: ACME - "},
      {"end tag before http: gives an empty excerpt", "<b>x</a> http://h/980608/", "Alle", true, "",
       "??????: ACME - "},
      {"no http: no entry", "<a href=\"/n/980608/x.html\">Relative</a>", "Alle", false, "", ""},
      {"link text equal to the ticker is skipped", "<a href=\"http://h/q?s=ACME\">ACME</a>", "Alle",
       false, "", ""},
      {"ticker test is case-sensitive", "<a href=\"http://h/q?s=ACME\">acme</a>", "Alle", true,
       "http://h/q?s=ACME", "??????: ACME - acme"},
      {"filter found in the link text", "<a href=\"http://h/n/x.html\">Due 980608</a>", "980608",
       true, "http://h/n/x.html", "980608: ACME - Due 980608"},
      {"filter found after the link", "<a href=\"http://h/n/x.html\">Due</a><!-- 980608 -->",
       "980608", true, "http://h/n/x.html", "980608: ACME - Due"},
      {"filter missing", "<a href=\"http://h/n/980607/x.html\">Due</a>", "980608", false, "", ""},
      {"filter is case-sensitive", "<a href=\"http://h/n/x.html\">Due</a> Info", "info", false, "",
       ""},
      {"unquoted address runs on into the text", "<a href=http://h/980608/x.html>Plain</a>", "Alle",
       true, "http://h/980608/x.html>Plain", "980608: ACME - Plain"},
      {"digit in the server name", "<a href=\"http://www2.h.com/n/980608/x\">Srv</a>", "Alle", true,
       "http://www2.h.com/n/980608/x", "??????: ACME - Srv"},
      {"commas and slashes are skipped", "<a href=\"http://h/98,06/08\">C</a>", "Alle", true,
       "http://h/98,06/08", "980608: ACME - C"},
      {"URL ending before six date characters", "<a href=\"http://h/99\">Short</a>", "Alle", true,
       "http://h/99", "99: ACME - Short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlineEntry entry;
    ASSERT_EQ(HeadlineFromLine(c.line, "ACME", c.filter, k8June1998, entry), c.found);
    if (!c.found) continue;
    EXPECT_EQ(entry.url, c.url);
    EXPECT_EQ(entry.text, c.text);
  }
}

// Lines of up to a few hundred bytes from the pages' pieces, line ends
// left out, so that the link's parts fall anywhere in the vector loops.
TEST(HeadlineScan, LinesAgreeWithAPlainReadingOfTheRulesAtEveryVectorWidth) {
  // HeadlineFromLine is given a line without its line end, so pieces that contain one are left
  // out.
  std::vector<std::string_view> pieces;
  for (std::string_view piece : test::kPagePieces)
    if (piece.find_first_of("\r\n") == std::string_view::npos) pieces.push_back(piece);
  // The switch outlives this test, so the setting found here is put back at the end.
  const bool hasAvx2 = UsesAvx2();
  for (const bool avx2 : {false, true}) {
    SetUsesAvx2(avx2);
    // Fixed seeds make a failing line come up again in the next run; each setting gets its own
    // series of lines.
    std::mt19937 rng(avx2 ? 31 : 32);
    // Filled again line after line, as the scan fills its entry.
    HeadlineEntry entry;
    for (int n = 0; n < 20000; ++n) {
      std::string line;
      const std::size_t size = rng() % 320;
      // The last piece may run past size, so lines also end beyond the 319 bytes that size can
      // reach.
      while (line.size() < size) {
        // About one step in four adds a single byte of any value, which shifts the pieces after it
        // to odd positions and breaks up their usual neighbours.
        if (rng() % 4 == 0)
          line += static_cast<char>(rng() % 256);
        else
          line += pieces[rng() % pieces.size()];
      }
      // One line in three is filtered by date, the others take the path where the date comes from
      // the address.
      const char* filter = n % 3 == 0 ? "980608" : "Alle";
      HeadlineEntry expected;
      const bool found = test::reference::Entry(line, "ACME", filter, k8June1998, expected);
      // Lines hold bytes of any value; PrintToString escapes them so that a failing line can be
      // read and copied.
      SCOPED_TRACE(testing::PrintToString(line));
      ASSERT_EQ(HeadlineFromLine(line, "ACME", filter, k8June1998, entry), found);
      if (!found) continue;
      ASSERT_EQ(entry.url, expected.url);
      ASSERT_EQ(entry.text, expected.text);
    }
  }
  SetUsesAvx2(hasAvx2);
}

// Both parts are searched from the start of the excerpt: the address ends at the first quote, the
// text begins after the first bracket. In the first case they overlap, with b in both. Without a
// quote the address is the whole excerpt, and without a bracket the text is empty.
TEST(HeadlineScan, SplitHeadlineLinkTakesBothPartsIndependently) {
  HeadlineLink link = SplitHeadlineLink("http://h/a>b\"c>d");
  EXPECT_EQ(link.url, "http://h/a>b");
  EXPECT_EQ(link.text, "b\"c>d");
  link = SplitHeadlineLink("http://h/plain");
  EXPECT_EQ(link.url, "http://h/plain");
  EXPECT_EQ(link.text, "");
}

// The date text starts at the first digit of the address and skips slashes. It ends after six
// characters or eight positions, whichever comes first: 98/06/08 uses all eight for 980608, while
// 1a/b/c/d spends three of them on slashes and yields five characters. An address without a digit
// gives an empty text.
TEST(HeadlineScan, DateTextAndYearTest) {
  EXPECT_EQ(HeadlineDateText("http://h/news/980608/item7.html"), "980608");
  EXPECT_EQ(HeadlineDateText("http://h/n/98/06/08/x"), "980608");
  EXPECT_EQ(HeadlineDateText("http://h/n/1a/b/c/def"), "1abcd");  // 8 positions: 1a/b/c/d
  EXPECT_EQ(HeadlineDateText("http://h/none"), "");

  // The first two characters are compared with the last two digits of this year and the next, so
  // the century is lost: 98 fits 2098 as well. The next year wraps, so 2099 takes 00. The year
  // before is refused, as 99 in 2000, and so is a text of fewer than two characters.
  struct Case {
    const char* date;
    int year;
    bool expected;
  } cases[] = {
      {"980608", 1998, true}, {"990101", 1998, true},  {"970608", 1998, false},
      {"000101", 1999, true}, {"990101", 2000, false}, {"000101", 2000, true},
      {"010101", 2000, true}, {"000101", 2099, true},  {"9", 1998, false},
      {"", 1998, false},      {"19", 1919, true},      {"98", 2098, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " in " + std::to_string(c.year));
    EXPECT_EQ(IsThisOrNextYear(c.date, LocalDateTime{c.year, 12, 31}), c.expected);
  }
}

TEST(HeadlineScan, TableLimitStopsThePage) {
  std::string page = "Yahoo TimeStamp\n";
  // 200 links more than the table's 1000 slots, numbered from 0, so the last one taken must be
  // 999.
  for (int i = 0; i < 1200; ++i) page += Link("http://h/n/980608/" + std::to_string(i), "n") + "\n";
  ScopedTempDir dir;
  WriteFile(dir.file("A.html"), page);
  WriteFile(dir.file("B.html"), page);
  WriteFile(dir.file("C.html"), "Yahoo TimeStamp\nno links\n");

  // The scan knows nothing of earlier pages; the caller tells it how many slots are left. A takes
  // all of them, so B and C are scanned with 0.
  Scan first = ScanPage(dir.file("A.html"), "A", "Alle", kHeadlineCapacity);
  EXPECT_EQ(first.result.end, HeadlineScanEnd::kTableFilled);
  EXPECT_TRUE(first.result.tableFull());
  ASSERT_EQ(first.entries.size(), 1000u);
  EXPECT_EQ(first.entries.back().url, "http://h/n/980608/999");

  // A later page with something to add says so and adds nothing; one with
  // nothing to add stays quiet.
  Scan second = ScanPage(dir.file("B.html"), "B", "Alle", 0);
  // Differs from kTableFilled in that this page found a link but had no slot from the start.
  // tableFull() is true for both.
  EXPECT_EQ(second.result.end, HeadlineScanEnd::kTableWasFull);
  EXPECT_TRUE(second.result.tableFull());
  EXPECT_TRUE(second.entries.empty());
  Scan third = ScanPage(dir.file("C.html"), "C", "Alle", 0);
  EXPECT_EQ(third.result.end, HeadlineScanEnd::kEndOfPage);

  // The last free slot taken by the page's last entry still counts as full.
  Scan exact = ScanText(
      "Yahoo TimeStamp\n" + Link("http://h/1", "a") + "\n" + Link("http://h/2", "b") + "\n", "ACME",
      "Alle", 2);
  EXPECT_EQ(exact.result.end, HeadlineScanEnd::kTableFilled);
  EXPECT_EQ(exact.entries.size(), 2u);
}

TEST(HeadlineScan, BytesAreCarriedUnchanged) {
  // The s suffix keeps the zero byte and what follows it; a plain literal would end there. The
  // other bytes are not valid UTF-8, so any conversion on the way would change them.
  const std::string text = "Caf\xE9 \0 \x80\xFF"s;
  // G is not a hex digit, so the escape ends before it and the ticker is two bytes long.
  const std::string ticker = "\xC4G";
  Scan scan = ScanText("Yahoo TimeStamp\n" + Link("http://h/n/980608/\xE9", text) + "\n", ticker);
  ASSERT_EQ(scan.entries.size(), 1u);
  EXPECT_EQ(scan.entries[0].url, "http://h/n/980608/\xE9");
  EXPECT_EQ(scan.entries[0].text, "980608: " + ticker + " - " + text);
}

TEST(HeadlineScan, LineEnds) {
  // CR LF: the CR goes with the line end.
  Scan crlf = ScanText("Yahoo TimeStamp\r\n<a href=\"http://h/980608/a\">One\r\n");
  ASSERT_EQ(crlf.entries.size(), 1u);
  // The link has no end tag, so its address and text are empty, and an empty address has no date
  // to show.
  EXPECT_EQ(crlf.entries[0].text, "??????: ACME - ");
  // A lone CR does not end a line: this page is one line holding both marks.
  Scan crOnly = ScanText("Yahoo TimeStamp\r" + Link("http://h/980608/a", "One") + "\rCopyright\r");
  EXPECT_TRUE(crOnly.entries.empty());
  // ...and without the copyright mark the CR stays inside the link text.
  Scan crInside = ScanText("Yahoo TimeStamp\r<a href=\"http://h/980608/a\">One\rTwo</a>\r");
  ASSERT_EQ(crInside.entries.size(), 1u);
  EXPECT_EQ(crInside.entries[0].text, "980608: ACME - One\rTwo");
  // A last line without a line end is still read.
  Scan noEnd = ScanText("Yahoo TimeStamp\n" + Link("http://h/980608/a", "Last"));
  ASSERT_EQ(noEnd.entries.size(), 1u);
}

TEST(HeadlineScan, HoldsOneLineAtATime) {
  ScopedTempDir dir;
  // Just past a size at which a buffer growing by doubling copies itself.
  const std::size_t kLine = (33u << 20) + 1;
  test::WriteLongFile(dir.file("T.html"), "<!-- Yahoo TimeStamp -->\n<td>http:", 'x', kLine,
                      "\n<td>Copyright</td>\n");
  // Made after the page is written, so that the growth measured is that of the scan. The limit
  // comes to about 45 MiB, well below the 66 MiB that two copies of the line would need.
  test::PeakMemory peak;
  Scan scan = ScanPage(dir.file("T.html"));
  // The line once, and room for small things (an eighth more, and freed
  // memory held back, in a sanitizer build).
  EXPECT_LE(peak.grown(), kLine + kLine / 8 + (8u << 20));
  // A link without an end tag: an entry with an empty address and text.
  EXPECT_EQ(scan.texts(), (std::vector<std::string>{"??????: ACME - "}));
}

TEST(HeadlineScan, RoomOfAVeryLongEntryIsNotKeptForTheNextOnes) {
  ScopedTempDir dir;
  WriteFile(dir.file("L.html"), "Yahoo TimeStamp\n" +
                                    Link("http://h/" + std::string(1u << 20, 'x'), "Long") + "\n" +
                                    Link("http://h/980608/a", "Short") + "\n");
  // A sink that leaves the entry's strings with the scan.
  std::vector<std::size_t> room;
  ScanHeadlinePage(test::RealFiles(), dir.file("L.html"), "ACME", "Alle", k8June1998,
                   kHeadlineCapacity, [&](HeadlineEntry& e) { room.push_back(e.url.capacity()); });
  ASSERT_EQ(room.size(), 2u);
  EXPECT_GE(room[0], 1u << 20);
  // A string keeps its room when a shorter text is put in. As the sink takes nothing away, the
  // second entry would still show 1 MiB or more if the scan did not give the room back; below 64
  // KiB shows that it does.
  EXPECT_LT(room[1], 1u << 16);
}

TEST(HeadlineScan, AgreesWithAPlainReadingOfTheRules) {
  constexpr std::size_t kBlock = kPageBlockSize;
  // "Alle" stands twice to be drawn twice as often as each other filter.
  const char* const kFilters[] = {"Alle", "Alle", "980608", "06", "ACME"};
  // The small numbers make the table run full in the middle of a page, or be full before it; the
  // full capacity, listed twice, lets most such pages reach their end.
  const int kSlots[] = {kHeadlineCapacity, kHeadlineCapacity, 3, 1, 0};
  ScopedTempDir dir;
  const std::string path = dir.file("P.html");
  test::RandomPage pages(1998, kBlock);
  // Kept as the Headlines list keeps them, so that the scan fills the
  // strings of earlier pages' entries again.
  std::vector<HeadlineRecord> table(kHeadlineCapacity);
  for (int n = 0; n < 3000; ++n) {
    // Now and then a page of several blocks, with long lines and marks
    // cut by a block boundary.
    const std::string page = pages.make(n % 100 == 0 ? 3 * kBlock : 1 + pages.below(2000));
    const std::string filter = kFilters[pages.below(std::size(kFilters))];
    const int slots = kSlots[pages.below(std::size(kSlots))];
    // Both years accept a date that starts with 98, 1998 as the current year and 2097 as the next
    // one, so the two sides of the year test are used in turn.
    const LocalDateTime today{n % 2 == 0 ? 1998 : 2097, 6, 8};
    WriteFile(path, page);
    std::size_t count = 0;
    const HeadlineScanResult result = ScanHeadlinePage(test::RealFiles(), path, "ACME", filter,
                                                       today, slots, [&](HeadlineEntry& e) {
                                                         // The swap hands the scan the strings of an earlier
                                                         // page's entry to fill again. If any of the old text
                                                         // were left in them, the comparison below would show
                                                         // it. slots is at most the table's size, so count
                                                         // stays within it.
                                                         table[count].url.swap(e.url);
                                                         table[count].text.swap(e.text);
                                                         ++count;
                                                       });
    std::vector<HeadlineEntry> expected;
    // The reference works on the page in memory, without blocks or files, so a mark or link lost
    // at a block boundary shows as a difference.
    const HeadlineScanEnd end = test::ReferenceHeadlineScan(
        page, "ACME", filter, today, static_cast<std::size_t>(slots), expected);
    SCOPED_TRACE("page " + std::to_string(n) + " of " + std::to_string(page.size()) + " bytes");
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    ASSERT_EQ(result.end, end);
    // added has to match the number of calls to the sink, since a caller may use it to work out
    // the slots left.
    ASSERT_EQ(result.added, static_cast<int>(count));
    ASSERT_EQ(count, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(table[i].url, expected[i].url) << i;
      ASSERT_EQ(table[i].text, expected[i].text) << i;
    }
    // The same entries as parts, for a sink that puts the text together.
    std::vector<HeadlineEntry> parts;
    const HeadlineScanResult partsResult = ScanHeadlinePageParts(
        test::RealFiles(), path, "ACME", filter, today, slots, [&](const HeadlineParts& p) {
          parts.push_back(
              {std::string(p.url), std::string(p.date) + ": ACME - " + std::string(p.link)});
        });
    ASSERT_EQ(partsResult.end, end);
    ASSERT_EQ(parts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(parts[i].url, expected[i].url) << i;
      ASSERT_EQ(parts[i].text, expected[i].text) << i;
    }
  }
}

TEST(HeadlineScan, MissingPageIsSilent) {
  ScopedTempDir dir;
  Scan scan = ScanPage(dir.file("NONE.html"));
  EXPECT_EQ(scan.result.end, HeadlineScanEnd::kNoPage);
  // A page that is not there is no error: the status stays ok and only the end tells. An empty
  // path is treated in the same way.
  EXPECT_TRUE(scan.result.status.ok());
  EXPECT_EQ(ScanPage("").result.end, HeadlineScanEnd::kNoPage);
}

TEST(HeadlineScan, UnreadablePageNamesTheFile) {
  ScopedTempDir dir;
  // Reading the start of a process's memory file fails even for root.
  const std::string path = dir.file("MEM.html");
  // Through the link the page can be opened, and it is the first read that fails, a different path
  // from a refused open.
  ASSERT_EQ(::symlink("/proc/self/mem", path.c_str()), 0);
  Scan scan = ScanPage(path);
  EXPECT_EQ(scan.result.end, HeadlineScanEnd::kUnreadable);
  // The message must hold the path the caller gave, not the target of the link.
  EXPECT_NE(scan.result.status.message().find(path), std::string::npos)
      << scan.result.status.message();
}

TEST(HeadlineScan, FolderOrFifoInPlaceOfThePageIsUnreadable) {
  ScopedTempDir dir;
  const std::string folder = dir.file("DIR.html");
  ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
  const std::string fifo = dir.file("FIFO.html");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  // Both paths exist, so the end must be kUnreadable with a message and not the silent kNoPage.
  for (const std::string& path : {folder, fifo}) {
    Scan scan = ScanPage(path);  // and a FIFO without a writer does not hold it
    EXPECT_EQ(scan.result.end, HeadlineScanEnd::kUnreadable) << path;
    EXPECT_NE(scan.result.status.message().find(path), std::string::npos)
        << scan.result.status.message();
  }
}

TEST(HeadlineScan, PageThatCannotBeOpenedNamesTheFile) {
  ScopedTempDir dir;
  const std::string locked = dir.file("LOCKED.html");
  WriteFile(locked, "Yahoo TimeStamp\n");
  // Refused as a page without read permission is, even to root.
  test::FaultyFileSystem files;
  // Fails only the opening of this path. The error is EACCES, so the page counts as present but
  // unreadable, and not as missing.
  files.fail(test::FaultyFileSystem::Op::kOpen, locked, EACCES);
  // Called directly because ScanPage works on the real files and cannot be given this file system.
  const HeadlineScanResult denied = ScanHeadlinePage(files, locked, "ACME", "Alle", k8June1998,
                                                     kHeadlineCapacity, [](HeadlineEntry&) {});
  EXPECT_EQ(denied.end, HeadlineScanEnd::kUnreadable);
  EXPECT_NE(denied.status.message().find(locked), std::string::npos);
}

}  // namespace
}  // namespace pw
