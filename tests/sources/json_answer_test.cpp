// JSON quote answers: the values the entry's pointers name, against the
// document tree nlohmann-json builds for the same pointers.
#include "sources/json_answer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <functional>
#include <random>

#include "support/temp_dir.h"

namespace pw {
namespace {

using Kind = AnswerValue::Kind;

// Looks up several pointers in one pass over the text; the values come back in the order of the
// pointers, which the callers rely on when they index them.
std::vector<AnswerValue> Find(const std::string& text, const std::vector<std::string>& pointers) {
  std::vector<AnswerValue> values;
  const Status s = FindJsonValues(text, pointers, values);
  EXPECT_TRUE(s.ok()) << s.message();
  return values;
}

TEST(JsonAnswerTest, NumbersKeepTheirLiteralStringsTheirText) {
  const std::string text =
      R"({"a": 12.50, "b": -3, "c": "1,234", "d": 1e2, "e": null, "f": true, "g": [1, {"h": "x"}],)"
      R"( "i": 123456789012345678901234567890, "j/k": 1, "l~m": 2, "": 3, "n": "caf\u00e9"})";
  // In a pointer "~1" stands for "/" and "~0" for "~", and "/" alone names the member whose name
  // is empty. "/g/2" is past the end of an array of two, and "/g/01" is no index because of its
  // leading zero: both are missing, not errors.
  const std::vector<AnswerValue> v =
      Find(text, {"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/g/1/h", "/g/2", "/i", "/j~1k",
                  "/l~0m", "/", "/n", "/missing", "/g/01"});
  // Numbers are kept as written: "12.50" does not lose its zero, and an integer of 30 digits, too
  // long for 64 bits, is not rounded. A null counts as missing, while true and an array are kOther
  // without text.
  const std::vector<std::pair<Kind, std::string>> expected = {
      {Kind::kNumber, "12.50"}, {Kind::kNumber, "-3"},  {Kind::kText, "1,234"},
      {Kind::kNumber, "1e2"},   {Kind::kMissing, ""},   {Kind::kOther, ""},
      {Kind::kOther, ""},       {Kind::kText, "x"},     {Kind::kMissing, ""},
      {Kind::kNumber, "123456789012345678901234567890"}, {Kind::kNumber, "1"},
      {Kind::kNumber, "2"},     {Kind::kNumber, "3"},   {Kind::kText, "caf\xC3\xA9"},
      {Kind::kMissing, ""},     {Kind::kMissing, ""}};
  ASSERT_EQ(v.size(), expected.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].kind, expected[i].first) << i;
    EXPECT_EQ(v[i].text, expected[i].second) << i;
  }
}

TEST(JsonAnswerTest, TheLastOfTwoMembersCountsAndTheWholeDocumentIsThePointerEmpty) {
  EXPECT_EQ(Find(R"({"p": 1, "p": 2})", {"/p"})[0].text, "2");
  // The empty pointer means the document itself, which here is a bare number.
  EXPECT_EQ(Find("42.0", {""})[0].text, "42.0");
}

TEST(JsonAnswerTest, BrokenOrDeepAnswersFailWithoutACrash) {
  std::vector<AnswerValue> values;
  // Just the start of the message is compared, as the rest gives the position and the parser's
  // details.
  EXPECT_TRUE(FindJsonValues("{\"a\": 1,}", {"/a"}, values).message().starts_with("no JSON (byte "));
  EXPECT_FALSE(FindJsonValues("NaN", {""}, values).ok());
  EXPECT_FALSE(FindJsonValues("", {""}, values).ok());
  // 100,000 open brackets would threaten the stack of a reader that recurses without a limit. The
  // 500 levels below stay under the limit of 512 and are read.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(FindJsonValues(deep, {"/0"}, values).message(), "nested deeper than 512 levels");
  const std::string within = std::string(500, '[') + "7" + std::string(500, ']');
  EXPECT_TRUE(FindJsonValues(within, {"/0"}, values).ok());
  // "/0" is the next inner array, not the 7 at the bottom, so its kind is kOther.
  EXPECT_EQ(values[0].kind, Kind::kOther);
}

TEST(JsonAnswerTest, ServicesOfTodayInTheirDocumentedShapes) {
  SourceEntry yahoo;
  yahoo.format = AnswerFormat::kJson;
  yahoo.fields[static_cast<std::size_t>(QuoteField::kQuote)] =
      "/quoteResponse/result/0/regularMarketPrice";
  yahoo.fields[static_cast<std::size_t>(QuoteField::kVolume)] =
      "/quoteResponse/result/0/regularMarketVolume";
  AnswerValues values;
  ASSERT_TRUE(JsonValues(yahoo, "IBM", test::ReadFile(test::DataPath("sources/yahoo_quote.json")),
                         values)
                  .ok());
  EXPECT_EQ(values[static_cast<std::size_t>(QuoteField::kQuote)].text, "140.25");
  EXPECT_EQ(values[static_cast<std::size_t>(QuoteField::kVolume)].text, "3456789");

  SourceEntry alpha;
  alpha.format = AnswerFormat::kJson;
  // Blanks and dots in a member name need no escape in a pointer.
  alpha.fields[static_cast<std::size_t>(QuoteField::kQuote)] = "/Global Quote/05. price";
  // The values of the first answer are still in the array, so the checks below also show that they
  // are replaced.
  ASSERT_TRUE(JsonValues(alpha, "IBM",
                         test::ReadFile(test::DataPath("sources/alphavantage_quote.json")), values)
                  .ok());
  // This answer writes its price as a JSON string, so the kind is text, and the trailing zeros
  // stay.
  EXPECT_EQ(values[static_cast<std::size_t>(QuoteField::kQuote)].kind, Kind::kText);
  EXPECT_EQ(values[static_cast<std::size_t>(QuoteField::kQuote)].text, "140.2500");
}

// Random documents: every pointer to a string or an integer finds what
// nlohmann's tree and json_pointer find there.
TEST(JsonAnswerTest, AgreesWithTheDocumentTreeOverRandomDocuments) {
  // A fixed seed gives the same documents on each run, so a failure can be repeated.
  std::mt19937 rng(1998);
  using Json = nlohmann::json;
  // Builds a random value. From depth 5 on it picks just among integer, string and null, which
  // bounds the nesting; above that it may also pick an array or an object with up to three
  // members.
  std::function<Json(int)> make = [&](int depth) -> Json {
    const auto pick = depth > 4 ? rng() % 3 : rng() % 5;
    if (pick == 0) return static_cast<int>(rng() % 1000) - 500;
    if (pick == 1) return std::string(1, static_cast<char>('a' + rng() % 26));
    if (pick == 2) return nullptr;
    Json j = pick == 3 ? Json::array() : Json::object();
    for (auto n = rng() % 4; n > 0; --n) {
      if (pick == 3)
        j.push_back(make(depth + 1));
      else
        j[std::string(1, static_cast<char>('a' + rng() % 3)) + (rng() % 2 ? "/" : "~")] =
            make(depth + 1);
    }
    return j;
  };
  for (int round = 0; round < 300; ++round) {
    const Json doc = make(0);
    std::vector<std::string> pointers;
    std::vector<Json> expected;
    // flatten() maps a pointer to each leaf of the tree. Empty arrays and objects appear there as
    // null, and a document that is a single value gets the empty pointer.
    const Json flat = doc.flatten();
    for (const auto& [path, value] : flat.items()) {
      pointers.push_back(path);
      expected.push_back(value);
    }
    const std::vector<AnswerValue> found = Find(doc.dump(), pointers);
    for (std::size_t i = 0; i < pointers.size(); ++i) {
      const Json& e = expected[i];
      if (e.is_string()) {
        EXPECT_EQ(found[i].text, e.get<std::string>()) << pointers[i];
      } else if (e.is_number()) {
        EXPECT_EQ(found[i].text, e.dump()) << pointers[i];
      } else {
        // A null here may be a real null, which is missing, or an empty container, which is
        // kOther, so the check just rules out text.
        EXPECT_NE(found[i].kind, Kind::kText) << pointers[i];
      }
    }
  }
}

}  // namespace
}  // namespace pw
