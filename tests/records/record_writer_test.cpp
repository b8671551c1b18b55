/*
 * Checks the text that records are written as, in TSV and in JSON. A helper runs a writer through
 * its whole course for a list of rows, and the tests compare the result byte for byte or parse it
 * back. Texts go in as Windows-1252 and come out as UTF-8, with escapes that differ between the
 * formats.
 */
#include "records/record_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/cp1252_text.h"

namespace pw {
namespace {

// The flag on "day" lets JSON drop the key when its value is null. TSV ignores it: the column
// stays, as an empty field.
constexpr RecordKey kKeys[] = {{"name"}, {"value"}, {"day", true}};

// The order is begin, the records, end. Without rows the JSON is still a complete "[]".
std::string Written(RecordFormat format, const std::vector<std::vector<RecordValue>>& rows) {
  RecordWriter writer(format, kKeys);
  std::string text = writer.begin();
  for (const std::vector<RecordValue>& row : rows) text += writer.record(row);
  return text + writer.end();
}

TEST(RecordWriterTest, FormatsByTheirNames) {
  EXPECT_EQ(RecordFormatNamed("tsv"), RecordFormat::kTsv);
  EXPECT_EQ(RecordFormatNamed("json"), RecordFormat::kJson);
  for (const char* name : {"", "TSV", "Json", "csv", "json "})
    EXPECT_FALSE(RecordFormatNamed(name).has_value()) << name;
}

TEST(RecordWriterTest, TsvHasAHeaderAndOneLineOfAsManyFieldsPerRecord) {
  EXPECT_EQ(Written(RecordFormat::kTsv, {}), "name\tvalue\tday\n");
  EXPECT_EQ(Written(RecordFormat::kTsv,
                    {{RecordValue::Text("a\tb\nc\rd\\e\"f'"), RecordValue::NumberOf("+1/4"), {}},
                     {RecordValue::Text("caf\xE9 \x80"), {}, RecordValue::Text("2027-01-05")}}),
            "name\tvalue\tday\n"
            "a\\tb\\nc\\rd\\\\e\"f'\t0.25\t\n"
            "caf\xC3\xA9 \xE2\x82\xAC\t\t2027-01-05\n");
}

TEST(RecordWriterTest, JsonIsAnArrayOfOneObjectPerLine) {
  EXPECT_EQ(Written(RecordFormat::kJson, {}), "[]\n");
  // A null of a key that may be left out is left out.
  EXPECT_EQ(
      Written(RecordFormat::kJson,
              {{RecordValue::Text("a"), RecordValue::NumberOf("-1/8"), {}},
               {RecordValue::Text("b\"\\\t"), RecordValue::NumberOf("x"), RecordValue::Text("d")}}),
      "[\n"
      "{\"name\":\"a\",\"value\":-0.125},\n"
      "{\"name\":\"b\\\"\\\\\\u0009\",\"value\":null,\"day\":\"d\"}\n"
      "]\n");
}

TEST(RecordWriterTest, EveryByteOfATextReadsBackFromJsonAsItsCharacter) {
  std::string all;
  // Starts at 1, so the zero byte is not covered.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string text = Written(RecordFormat::kJson, {{RecordValue::Text(all), {}, {}}});
  const nlohmann::json parsed = nlohmann::json::parse(text);
  const std::string back = parsed[0]["name"];
  EXPECT_EQ(back, Cp1252ToUtf8(all));
  // Nothing but the printable characters stands unescaped on the line.
  for (char c : text.substr(0, text.size() - 3)) {
    // With the closing "\n]\n" cut off, the newline left is the one after "[". A raw newline
    // inside the string would already have failed the parse above.
    if (c == '\n') continue;
    EXPECT_GE(static_cast<unsigned char>(c), 0x20);
  }
}

}  // namespace
}  // namespace pw
