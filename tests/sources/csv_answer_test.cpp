// CSV quote answers: the header and the ticker's record, as RFC 4180 has
// them.
#include "sources/csv_answer.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace pw {
namespace {

using Fields = std::vector<std::string>;

TEST(CsvAnswerTest, QuotedFieldsCommasDoubledQuotesBomAndLfOnly) {
  CsvHead head;
  ASSERT_TRUE(ReadCsvHead(test::ReadFile(test::DataPath("sources/quoted_lf.csv")), head).ok());
  EXPECT_EQ(head.header, (Fields{"Name", "Last Price", "Change", "Prev, Close", "Volume"}));
  EXPECT_EQ(head.first, (Fields{"Acme, Inc. \"A\"", "12.50", "0.25", "12.25", "1,234,500"}));
}

TEST(CsvAnswerTest, RecordsAsTheRulesHaveThem) {
  struct Case {
    std::string text;
    Fields header;
    Fields first;
  };
  // Blank lines before the header and between records are skipped, but ",," is a record of three
  // empty fields. The last line needs no line end, and a header alone is no error: the first
  // record is then empty. A quote inside an unquoted field is an ordinary character, while line
  // breaks inside quotes belong to the field.
  const Case cases[] = {
      {"a,b\r\n1,2\r\n", {"a", "b"}, {"1", "2"}},
      {"a,b\n1,2", {"a", "b"}, {"1", "2"}},
      {"a,b\r\n1,2\r", {"a", "b"}, {"1", "2"}},
      {"a,b", {"a", "b"}, {}},
      {"\n\r\na,b\n\n1,2\n", {"a", "b"}, {"1", "2"}},
      {"a,,b\n,,\n", {"a", "", "b"}, {"", "", ""}},
      {"\"a\nb\",c\n\"x\"\"\",\"\"\n", {"a\nb", "c"}, {"x\"", ""}},
      {"a\"b,c\n1,2\n", {"a\"b", "c"}, {"1", "2"}},
      {"a\n\"1\r\n2\"\n", {"a"}, {"1\r\n2"}},
  };
  for (const Case& c : cases) {
    CsvHead head;
    ASSERT_TRUE(ReadCsvHead(c.text, head).ok()) << c.text;
    EXPECT_EQ(head.header, c.header) << c.text;
    EXPECT_EQ(head.first, c.first) << c.text;
  }
}

TEST(CsvAnswerTest, BrokenQuotingIsNamedWithItsLine) {
  CsvHead head;
  EXPECT_EQ(ReadCsvHead("a,b\n1,\"2\n3\n", head).message(),
            "line 2: a field in quotes that never ends");
  EXPECT_EQ(ReadCsvHead("a,b\n\"1\"x,2\n", head).message(),
            "line 2: text after the closing quote of a field");
  EXPECT_EQ(ReadCsvHead("", head).message(), "no header line naming the columns");
  // A byte order mark and a blank line do not count as a header, so this fails just like the empty
  // text.
  EXPECT_EQ(ReadCsvHead("\xEF\xBB\xBF\r\n", head).message(), "no header line naming the columns");
}

TEST(CsvAnswerTest, ALineOfTenMegabytesIsReadWhole) {
  // 10 << 20 is 10,485,760 bytes. The field is read once bare and once in quotes, and the
  // enclosing quotes must not count in its size.
  const std::string huge(10 << 20, 'x');
  CsvHead head;
  ASSERT_TRUE(ReadCsvHead("price,note\n12.5," + huge + "\n", head).ok());
  ASSERT_EQ(head.first.size(), 2u);
  EXPECT_EQ(head.first[1].size(), huge.size());
  ASSERT_TRUE(ReadCsvHead("price,note\n12.5,\"" + huge + "\"\n", head).ok());
  EXPECT_EQ(head.first[1].size(), huge.size());
}

TEST(CsvAnswerTest, ColumnsAreFoundByTheirHeaderText) {
  SourceEntry entry;
  entry.format = AnswerFormat::kCsv;
  entry.fields[static_cast<std::size_t>(QuoteField::kQuote)] = "Close";
  entry.fields[static_cast<std::size_t>(QuoteField::kVolume)] = "Volume";
  // No column has this name, which is no error: the value is kMissing, the same as for kChange,
  // which the entry does not name at all.
  entry.fields[static_cast<std::size_t>(QuoteField::kTime)] = "Zeit";
  CsvHead head;
  ASSERT_TRUE(ReadCsvHead(test::ReadFile(test::DataPath("sources/stooq_quote.csv")), head).ok());
  const AnswerValues values = CsvValues(entry, head);
  EXPECT_EQ(values[static_cast<std::size_t>(QuoteField::kQuote)].text, "140.25");
  EXPECT_EQ(values[static_cast<std::size_t>(QuoteField::kVolume)].text, "3456789");
  EXPECT_EQ(values[static_cast<std::size_t>(QuoteField::kTime)].kind, AnswerValue::Kind::kMissing);
  EXPECT_EQ(values[static_cast<std::size_t>(QuoteField::kChange)].kind, AnswerValue::Kind::kMissing);
}

}  // namespace
}  // namespace pw
