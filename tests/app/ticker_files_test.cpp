// A ticker's files beside its quote page, and the note of which entry
// stored its answers.
#include "app/ticker_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

// The note holds one line per kind of answer: the kind, the format, then the service's name, which
// may contain spaces.
TEST(TickerFilesTest, TheNoteReadsBackAndPassesOverWhatItDoesNotKnow) {
  Provenance p;
  p.quotes = StoredBy{AnswerFormat::kJson, "primary service"};
  p.headlines = StoredBy{AnswerFormat::kFeed, "news"};
  EXPECT_EQ(ProvenanceText(p), "quotes json primary service\nheadlines feed news\n");
  EXPECT_EQ(ParseProvenance(ProvenanceText(p)), p);
  // Each line is judged alone. An unknown kind (charts), an unknown format (xml) and a line
  // without a name are passed over, and the CR of a CRLF ending is no part of the name.
  const Provenance odd =
      ParseProvenance("charts png x\r\nquotes xml y\nquotes csv\nheadlines feed n\r\n");
  EXPECT_FALSE(odd.quotes);
  EXPECT_EQ(odd.headlines, (StoredBy{AnswerFormat::kFeed, "n"}));
}

TEST(TickerFilesTest, OpenTickerTakesTheAnswerTheNoteNames) {
  test::ScopedTempDir dir;
  std::filesystem::create_directories(dir.file("ticker"));
  const std::string tickerDir = dir.file("ticker/");
  FileSystem& files = test::RealFiles();
  EXPECT_EQ(QuoteAnswerPath(files, tickerDir, "IBM"), tickerDir + "IBM.html");
  ASSERT_TRUE(RecordProvenance(files, tickerDir, "IBM", AnswerKind::kHeadlines,
                               {AnswerFormat::kFeed, "news"})
                  .ok());
  // A note that names only headlines leaves quotes at the default .html page.
  EXPECT_EQ(QuoteAnswerPath(files, tickerDir, "IBM"), tickerDir + "IBM.html");
  ASSERT_TRUE(RecordProvenance(files, tickerDir, "IBM", AnswerKind::kQuotes,
                               {AnswerFormat::kCsv, "backup"})
                  .ok());
  EXPECT_EQ(QuoteAnswerPath(files, tickerDir, "IBM"), tickerDir + "IBM.csv");
  // The second record kept the first one's entry, and quotes stand first although they were
  // recorded last.
  EXPECT_EQ(test::ReadFile(tickerDir + "IBM.source"), "quotes csv backup\nheadlines feed news\n");
  // Tickers that would climb out of tickerDir get an empty path or a failed status.
  EXPECT_EQ(QuoteAnswerPath(files, tickerDir, "../x"), "");
  EXPECT_FALSE(RecordProvenance(files, tickerDir, "..", AnswerKind::kQuotes, {}).ok());
}

}  // namespace
}  // namespace pw
