// Feeds: RSS 2.0 and Atom items as Headlines lines, and what is never
// expanded or read.
#include "sources/feed_reader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "sources/feed_dates.h"
#include "sources/feed_headlines.h"
#include "sources/local_zone.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

// Scans a feed file for the ticker ACME and collects copies of the entries as the callback
// receives them. The default filter "Alle" lets items of all days through, undated ones included;
// freeSlots is the room left in the table. Pass out to see how the scan ended.
std::vector<HeadlineEntry> Lines(const std::string& path, std::string_view filter = "Alle",
                                 int freeSlots = 1000, FeedScanResult* out = nullptr) {
  std::vector<HeadlineEntry> lines;
  const FeedScanResult result = ScanFeedHeadlines(test::RealFiles(), path, "ACME", filter, freeSlots,
                                                  [&](HeadlineEntry& e) { lines.push_back(e); });
  if (out) *out = result;
  return lines;
}

// A text holds the day key, the ticker and the title, so comparing texts checks dates, order and
// the conversion to Windows-1252 together.
std::vector<std::string> Texts(const std::vector<HeadlineEntry>& lines) {
  std::vector<std::string> texts;
  for (const HeadlineEntry& e : lines) texts.push_back(e.text);
  return texts;
}

TEST(FeedHeadlinesTest, RssItemsWithEntitiesCdataZonesAndMissingParts) {
  test::LocalZone zone("UTC0");
  FeedScanResult result;
  const std::vector<HeadlineEntry> lines =
      Lines(test::DataPath("sources/news_rss.xml"), "Alle", 1000, &result);
  EXPECT_TRUE(result.feed.ok()) << result.feed.message();
  EXPECT_EQ(result.scan.end, HeadlineScanEnd::kEndOfPage);
  EXPECT_EQ(Texts(lines),
            (std::vector<std::string>{
                // 21:30 -0500 is 02:30 the next day; 00:30 +0100 is 23:30 the day before.
                "980609: ACME - Acme & Sons wins <big> order \x96 caf\xE9 chain",
                "980608: ACME - Acme <b>beats</b> forecasts again",
                "??????: ACME - Acme without a date \x97 \x93quoted\x94",
                "980608: ACME - Acme without a link",
                "??????: ACME - Acme with a date that does not read",
            }));
  EXPECT_EQ(lines[0].url, "https://news.example/acme/1");
  EXPECT_EQ(lines[1].url, "https://news.example/acme/2");
  // An item without a link still gives a line, with an empty address.
  EXPECT_EQ(lines[3].url, "");
}

TEST(FeedHeadlinesTest, DatesAreTheLocalDaysOfTheirMoments) {
  test::LocalZone zone("EST5");
  // The first item's moment is 02:30 UTC on 9 June, which is 21:30 on 8 June in this zone, so its
  // key is one day earlier than under UTC above.
  EXPECT_EQ(Texts(Lines(test::DataPath("sources/news_rss.xml")))[0].substr(0, 6), "980608");
}

TEST(FeedHeadlinesTest, AtomTakesTheAlternateLinkElseTheFirstWithoutRel) {
  test::LocalZone zone("UTC0");
  const std::vector<HeadlineEntry> lines = Lines(test::DataPath("sources/news_atom.xml"));
  // What the XML parser hands over is not unescaped a second time, so a title may still show
  // "&amp;".
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{
                              "980609: ACME - Acme &amp; partners",
                              "980607: ACME - Acme only updated",
                              "??????: ACME - Acme in xhtml",
                          }));
  EXPECT_EQ(lines[0].url, "https://news.example/acme/1");
  EXPECT_EQ(lines[1].url, "https://news.example/acme/2");
  // An entry without a usable link is kept with an empty address, as in RSS.
  EXPECT_EQ(lines[2].url, "");
}

TEST(FeedHeadlinesTest, TheDayFilterTakesTheItemsOfThatDayAndTheTableLimitHolds) {
  test::LocalZone zone("UTC0");
  // The filter is compared with the item's local day. Undated items match no day, so two of the
  // five lines remain.
  EXPECT_EQ(Texts(Lines(test::DataPath("sources/news_rss.xml"), "980608")),
            (std::vector<std::string>{"980608: ACME - Acme <b>beats</b> forecasts again",
                                      "980608: ACME - Acme without a link"}));
  FeedScanResult result;
  EXPECT_EQ(Lines(test::DataPath("sources/news_rss.xml"), "Alle", 2, &result).size(), 2u);
  // The scan end tells the cases apart: the table filled up during the scan, it had no room from
  // the start, or the file could not be read. An empty list alone would not show which.
  EXPECT_EQ(result.scan.end, HeadlineScanEnd::kTableFilled);
  EXPECT_EQ(Lines(test::DataPath("sources/news_rss.xml"), "Alle", 0, &result).size(), 0u);
  EXPECT_EQ(result.scan.end, HeadlineScanEnd::kTableWasFull);
  EXPECT_EQ(Lines("/nonexistent/feed.xml", "Alle", 5, &result).size(), 0u);
  EXPECT_EQ(result.scan.end, HeadlineScanEnd::kNoPage);
}

// Reads a feed from memory. The callback returns true to ask for the next item; without a list the
// items are dropped and just the status counts.
Status Read(const std::string& feed, std::vector<FeedItem>* items = nullptr) {
  return ReadFeed(feed, [&](const FeedItem& item) {
    if (items) items->push_back(item);
    return true;
  });
}

TEST(FeedReaderTest, EntitiesAreNeverExpandedNorFilesRead) {
  // Expanded, c would be ten times b and b ten times a, so 1,000 characters from a few lines; more
  // levels would multiply this further. The feed is refused because of its declarations, before an
  // item reaches the callback.
  const std::string bomb =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [\n<!ENTITY a \"aaaaaaaaaa\">\n"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
      "]>\n<rss><channel><item><title>&c;</title></item></channel></rss>\n";
  std::vector<FeedItem> items;
  EXPECT_EQ(Read(bomb, &items).message(),
            "the feed is not read: it declares entities, which are not expanded");
  EXPECT_TRUE(items.empty());
  // An entity that points to a file is refused by the same rule and with the same message as one
  // with its text inside.
  const std::string external =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
      "<rss><channel><item><title>&x;</title></item></channel></rss>\n";
  EXPECT_EQ(Read(external, &items).message(),
            "the feed is not read: it declares entities, which are not expanded");
  EXPECT_TRUE(items.empty());
  // An external DTD is not fetched; the entity it might define stays out.
  const std::string dtd =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE rss SYSTEM \"/etc/passwd\">\n"
      "<rss><channel><item><title>a&x;b</title></item></channel></rss>\n";
  ASSERT_TRUE(Read(dtd, &items).ok());
  // The list is shared by the three reads and was still empty after the first two, so this one
  // item comes from the last feed.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].title, "ab");
}

TEST(FeedReaderTest, WhatIsNoFeedSaysWhereOrWhy) {
  EXPECT_EQ(Read("<html><body/></html>").message(),
            "the feed is not read: it is neither RSS nor Atom (its root element is html)");
  // The 28 characters up to and including "x" and the two of "</" come first, so column 31 is
  // where the name of the wrong closing tag starts. Columns count from 1.
  EXPECT_EQ(Read("<rss><channel><item><title>x</item></channel></rss>").message(),
            "the feed does not parse (line 1, column 31: mismatched tag)");
  EXPECT_EQ(Read("").message(), "the feed does not parse (line 1, column 1: no element found)");
  // Atom outside its namespace is not Atom.
  EXPECT_FALSE(Read("<feed><entry><title>x</title></entry></feed>").ok());
}

TEST(FeedReaderTest, AFeedOfAHundredMegabytesIsReadAsAStream) {
  test::ScopedTempDir dir;
  const std::string path = dir.file("big.xml");
  {
    // The inner block closes the stream, so the whole file is written out before the reader opens
    // it.
    std::ofstream out(path, std::ios::binary);
    out << "<rss><channel>\n";
    const std::string item =
        "<item><title>Item</title><link>https://news.example/x</link>"
        "<description>" + std::string(900, 'x') + "</description></item>\n";
    // An item is 995 bytes long, so passing 104,857,600 bytes takes 105,385 items, which is above
    // the 100,000 asked for below.
    for (std::size_t written = 0; written < (100u << 20); written += item.size()) out << item;
    out << "</channel></rss>\n";
  }
  std::size_t items = 0;
  // The comma expression counts the item and then returns true to go on. Nothing is stored, so the
  // test itself adds no memory per item.
  const FeedFileRead read =
      ReadFeedFile(test::RealFiles(), path, [&](const FeedItem&) { return ++items, true; });
  // Two statuses come back: one for reading the file, one for parsing what was read.
  EXPECT_TRUE(read.file.ok());
  EXPECT_TRUE(read.feed.ok()) << read.feed.message();
  EXPECT_GT(items, 100000u);
}

TEST(FeedDatesTest, Rfc822AndRfc3339WithTheirZones) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> moment;
  };
  // The weekday and the seconds may be missing, a year of two digits is accepted, and zone names
  // count like offsets: 12:01 EDT is four hours behind UTC, so 16:01. A missing zone gives no
  // moment, since guessing one could shift the day. 31 June is refused, not carried over into
  // July.
  const Case rfc822[] = {
      {"Mon, 08 Jun 1998 16:01:00 GMT", 897321660},
      {"Mon, 08 Jun 1998 11:01:00 -0500", 897321660},
      {"8 Jun 1998 17:01 +0100", 897321660},
      {"Mon, 08 Jun 98 12:01:00 EDT", 897321660},
      {"  Mon, 08 Jun 1998 16:01:00 Z  ", 897321660},
      {"Mon, 31 Jun 1998 16:01:00 GMT", std::nullopt},
      {"Mon, 08 Jun 1998 16:01:00", std::nullopt},
      {"Mon, 08 Juni 1998 16:01:00 GMT", std::nullopt},
      {"yesterday", std::nullopt},
  };
  for (const Case& c : rfc822) EXPECT_EQ(ParseRfc822Date(c.text), c.moment) << c.text;
  // A small "t" or a blank may stand between date and time, and a fraction of a second is dropped.
  // A date alone is no moment. 29 February exists in 2000 but not in 1998.
  const Case rfc3339[] = {
      {"1998-06-08T16:01:00Z", 897321660},
      {"1998-06-08T17:01:00+01:00", 897321660},
      {"1998-06-08t11:01:00.123-05:00", 897321660},
      {"1998-06-08 16:01:00Z", 897321660},
      {"1998-06-08", std::nullopt},
      {"1998-02-29T00:00:00Z", std::nullopt},
      {"2000-02-29T00:00:00Z", 951782400},
  };
  for (const Case& c : rfc3339) EXPECT_EQ(ParseRfc3339Date(c.text), c.moment) << c.text;
  test::LocalZone zone("UTC0");
  EXPECT_EQ(LocalDateKey(897321660), "980608");
  EXPECT_EQ(LocalDateKey(std::nullopt), "??????");
}

}  // namespace
}  // namespace pw
