/*
 * Checks the step that makes a sources file pure ASCII before the TOML parser sees it. Good values
 * must come back from the whole parse exactly as written, and mistakes must be placed where they
 * stand in the user's file, not in the escaped text. Bad UTF-8, and characters beyond ASCII
 * outside strings and comments, are refused with their line.
 */
#include "sources/toml_input.h"

#include <gtest/gtest.h>

#include "sources/sources_file.h"

namespace pw {
namespace {

SourcesLoad Parse(const std::string& text) {
  return ParseSources(text, "/w/sources.toml", "sources.toml");
}

// The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass as
// ASCII.
bool IsAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

const char kEntry[] =
    "[[quotes]]\nname = \"n\"\nurl = \"http://q.example/{ticker}\"\n"
    "format = \"csv\"\n";

TEST(TomlInput, TextBeyondAsciiReachesTheParserEscapedAndReadsAsWritten) {
  struct Case {
    const char* name;
    std::string quote;  // the quote key's value as written in the file
    std::string value;  // as read
  } cases[] = {
      {"basic string", "\"Schlu\xC3\x9F\x6Burs\"", "Schlu\xC3\x9F\x6Burs"},
      {"literal string with a backslash and a quote", "'C:\\ \xE2\x82\xAC \"x\"'",
       "C:\\ \xE2\x82\xAC \"x\""},
      {"character past the basic plane", "\"\xF0\x9F\x93\x88\"", "\xF0\x9F\x93\x88"},
      {"multi-line basic", "\"\"\"a\xC3\xA9\nb\"\"\"", "a\xC3\xA9\nb"},
      {"multi-line literal", "'''\xC3\xA9\\'''", "\xC3\xA9\\"},
      {"an escape beside it", "\"\\t\xC3\xA9\\u00e9\"", "\t\xC3\xA9\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file =
        std::string(kEntry) + "# a comment \xC3\xBC\xC3\xA4\n" + "quote = " + c.quote + "\n";
    // The prepared text is checked on its own as well, since a parse that succeeds would not show
    // whether the escaping took place.
    const TomlInput input = PrepareTomlInput(file);
    EXPECT_TRUE(IsAscii(input.text)) << input.text;
    const SourcesLoad load = Parse(file);
    ASSERT_TRUE(load.status.ok()) << load.status.message();
    ASSERT_EQ(load.sources.quotes.size(), 1u);
    EXPECT_EQ(load.sources.quotes[0].field(QuoteField::kQuote), c.value);
  }
}

// In the first case the two accented letters fill columns 10 and 11, which puts the stray x at
// column 14; counting bytes would give 16. The last two cases are a lead byte without its
// continuation and an encoded surrogate, neither of which is valid UTF-8.
TEST(TomlInput, MistakesAreNamedAtTheFilesLineAndColumn) {
  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      // The column counts the file's characters, not the escapes.
      {std::string(kEntry) + "quote = \"\xC3\xA9\xC3\xA9\" x\n",
       "sources.toml, line 5, column 14: "},
      {std::string(kEntry) + "quote = \"\xC3\xA9\\\xC3\xA9\"\n",
       "sources.toml, line 5, column 12: "},
      {std::string(kEntry) + "quote \xC3\xA9 = \"x\"\n",
       "sources.toml, line 5: a character beyond ASCII outside text in quotes"},
      {std::string(kEntry) + "quote = \"\xC3\x28\"\n",
       "sources.toml, line 5: bytes that are not UTF-8"},
      {std::string(kEntry) + "quote = \"\xED\xA0\x80\"\n",
       "sources.toml, line 5: bytes that are not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const SourcesLoad load = Parse(c.file);
    EXPECT_TRUE(load.status.message().starts_with(c.message)) << load.status.message();
  }
}

}  // namespace
}  // namespace pw
