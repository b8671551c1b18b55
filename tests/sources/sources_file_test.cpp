// The sources file: its entries, and every mistake named with its line.
#include "sources/sources_file.h"

#include <gtest/gtest.h>

#include "sources/source_request.h"
#include "support/real_files.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

constexpr char kGoodFile[] = R"(# Quotes first from the JSON service, then the classic pages.
[[quotes]]
name = "primary"
url = "https://api.example/v7/quote?symbols={ticker}&key={env:PW_TEST_KEY}"
format = "json"
quote = "/quoteResponse/result/0/regularMarketPrice"
volume = "/quoteResponse/result/0/regularMarketVolume"
headers = { "X-Api-Key" = "{env:PW_TEST_KEY}", Accept = "application/json" }

[[quotes]]
name = "backup"
url = "http://quote.example/q?s={ticker}&d=v1"
format = "classic"

[[headlines]]
name = "news"
url = "https://news.example/rss?s={ticker}"
format = "feed"
)";

// The second argument is the path the set keeps, the third the name that messages begin with. Two
// different texts let a test tell which of them was used.
SourcesLoad Parse(const std::string& text) {
  return ParseSources(text, "/work/sources.toml", "sources.toml");
}

TEST(SourcesFileTest, ReadsEntriesOfBothKindsInFileOrder) {
  const SourcesLoad load = Parse(kGoodFile);
  ASSERT_TRUE(load.status.ok()) << load.status.message();
  const SourceSet& set = load.sources;
  EXPECT_FALSE(set.classic());
  EXPECT_EQ(set.path, "/work/sources.toml");
  ASSERT_EQ(set.quotes.size(), 2u);
  ASSERT_EQ(set.headlines.size(), 1u);
  const SourceEntry& primary = set.quotes[0];
  EXPECT_EQ(primary.name, "primary");
  EXPECT_EQ(primary.format, AnswerFormat::kJson);
  EXPECT_EQ(primary.line, 2);
  EXPECT_EQ(primary.field(QuoteField::kQuote), "/quoteResponse/result/0/regularMarketPrice");
  EXPECT_EQ(primary.field(QuoteField::kVolume), "/quoteResponse/result/0/regularMarketVolume");
  // The entry has no time key, and an unmapped field must test false, so a reader can tell it from
  // a mapped one.
  EXPECT_FALSE(primary.field(QuoteField::kTime));
  ASSERT_EQ(primary.headers.size(), 2u);
  EXPECT_EQ(set.quotes[1].format, AnswerFormat::kClassic);
  EXPECT_EQ(set.headlines[0].format, AnswerFormat::kFeed);
  // A name is looked up within one kind: "backup" stands among the quotes alone, so the same name
  // asked for as headlines gives null. The address comparison shows that find returns the entry in
  // the set itself.
  EXPECT_EQ(set.find(AnswerKind::kQuotes, "backup"), &set.quotes[1]);
  EXPECT_EQ(set.find(AnswerKind::kHeadlines, "backup"), nullptr);
}

TEST(SourcesFileTest, EveryMistakeIsNamedWithItsLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const std::string entry = "[[quotes]]\nname = \"a\"\n";
  const Case cases[] = {
      {"[[quotes]]\nname = \"a\nurl = 1\n",
       "sources.toml, line 2, column 10: Error while parsing string: unescaped control "
       "characters other than TAB (U+0009) are explicitly prohibited"},
      {"[[quotes]]\nname = \"a\"\nurl = \"http://x/{ticker}\"\nformat = \"xml\"\n",
       "sources.toml, line 4: unknown format \"xml\" for [[quotes]] (classic, csv or json)"},
      {"[[headlines]]\nname = \"a\"\nurl = \"http://x/{ticker}\"\nformat = \"json\"\n",
       "sources.toml, line 4: unknown format \"json\" for [[headlines]] (feed)"},
      {"[[quotes]]\nname = \"a\"\nurl = \"http://x/{ticker}\"\nformat = \"csv\"\nquote = \"P\"\n"
       "colour = \"red\"\n",
       "sources.toml, line 6: unknown key \"colour\" in a csv entry"},
      {"[[quotes]]\nname = \"a\"\nurl = \"http://x/{ticker}\"\nformat = \"classic\"\n"
       "quote = \"P\"\n",
       "sources.toml, line 5: unknown key \"quote\" in a classic entry"},
      {"[[quotes]]\nname = \"a\"\nurl = \"http://x/IBM\"\nformat = \"classic\"\n",
       "sources.toml, line 3: the url holds no {ticker}, so every ticker would get the same "
       "answer"},
      {"[[quotes]]\nname = \"a\"\nurl = \"http://x/{symbol}\"\nformat = \"classic\"\n",
       "sources.toml, line 3: the url: unknown placeholder {symbol} (there are {ticker} and "
       "{env:NAME})"},
      {"[[quotes]]\nname = \"a\"\nurl = \"ftp://x/{ticker}\"\nformat = \"classic\"\n",
       "sources.toml, line 3: the url must begin with http:// or https://"},
      {"[[quotes]]\nname = \"a\"\nurl = \"http://x/{ticker}\"\nformat = \"json\"\n",
       "sources.toml, line 1: the entry \"a\" maps no \"quote\""},
      {"[[quotes]]\nname = \"a\"\nurl = \"http://x/{ticker}\"\nformat = \"json\"\n"
       "quote = \"price\"\n",
       "sources.toml, line 5: \"quote\" must be a JSON Pointer: empty or beginning with /"},
      {"[[quotes]]\nname = \"a\"\nurl = \"http://x/{ticker}\"\nformat = \"classic\"\n"
       "[[quotes]]\nname = \"a\"\nurl = \"http://y/{ticker}\"\nformat = \"classic\"\n",
       "sources.toml, line 5: a second entry named \"a\" in [[quotes]]"},
      {"[[quotes]]\nurl = \"http://x/{ticker}\"\nformat = \"classic\"\n",
       "sources.toml, line 1: the entry has no \"name\""},
      {"[[quotes]]\nname = \"a\"\nformat = \"classic\"\n",
       "sources.toml, line 1: the entry \"a\" has no \"url\""},
      {"[[quotes]]\nname = \"a\"\nurl = \"http://x/{ticker}\"\n",
       "sources.toml, line 1: the entry has no \"format\""},
      {"[quotes]\nname = \"a\"\n", "sources.toml, line 1: \"quotes\" must be written as [[quotes]] entries"},
      {"proxy = \"x\"\n",
       "sources.toml, line 1: unknown key \"proxy\" (the file holds [[quotes]] and [[headlines]] "
       "entries)"},
      {"[[quotes]]\nname = \"a\"\nurl = \"http://x/{ticker}\"\nformat = \"classic\"\n"
       "headers = { \"Bad Name\" = \"v\" }\n",
       "sources.toml, line 5: \"Bad Name: ...\" is no request header line (a name of letters, "
       "digits and -, a value without control characters)"},
      {"[[quotes]]\nname = \"a\"\nurl = \"http://x/{ticker}\"\nformat = \"classic\"\n"
       "headers = { Key = \"{env:1X}\" }\n",
       "sources.toml, line 5: the header Key: {env:1X} names no environment variable (letters, "
       "digits, _)"},
      {"[[quotes]]\nname = 5\n", "sources.toml, line 1: the entry has no \"format\""},
      {"[[quotes]]\nformat = \"classic\"\nname = 5\n",
       "sources.toml, line 3: \"name\" must be text in quotes"},
      {"[[quotes]]\nname \xC5\xBD \"a\"\n",
       "sources.toml, line 2: a character beyond ASCII outside text in quotes"},
  };
  for (const Case& c : cases) {
    const SourcesLoad load = Parse(c.text);
    // The whole message is compared, so a change of wording in the parser, or in toml++ for the
    // first case, has to be made here too.
    EXPECT_EQ(load.status.message(), c.message) << c.text;
    // A mistake leaves no half-read set behind: in the case of the repeated name the first entry
    // is well formed, yet the result still reports the classic set.
    EXPECT_TRUE(load.sources.classic()) << c.text;
  }
}

TEST(SourcesFileTest, CharactersBeyondAsciiStandInTextAndComments) {
  // The text goes through the four ways TOML writes strings, basic and literal, each on one line
  // and in its multi-line form, plus comments on a line of their own and after a value. Each has
  // its own rule for where it ends, which decides whether a byte beyond ASCII is allowed there.
  const SourcesLoad load = Parse(
      "# Kurse \xE2\x80\x94 B\xC3\xB6rse\n[[quotes]]\nname = \"B\xC3\xB6rse\"\n"
      "url = '''http://x/{ticker}'''\nformat = \"\"\"classic\"\"\"\n"
      "[[headlines]]\nname = \"say \\\"\xC3\xA9\\\"\"\nurl = 'http://n/{ticker}'\n"
      "format = \"feed\" # \xC3\xA9\n");
  ASSERT_TRUE(load.status.ok()) << load.status.message();
  EXPECT_EQ(load.sources.quotes[0].name, "B\xC3\xB6rse");
  // The escaped quotes must not end the string early, or the accented letter would count as
  // standing outside text and be refused.
  EXPECT_EQ(load.sources.headlines[0].name, "say \"\xC3\xA9\"");
}

TEST(SourcesFileTest, NoFileIsTheClassicSetButANamedFileMustBeThere) {
  test::ScopedTempDir dir;
  Settings settings;
  // With no file named in the settings and an empty folder, absence is no mistake: the status is
  // ok and the set is classic.
  SourcesLoad load = LoadSources(test::RealFiles(), settings, dir.path());
  EXPECT_TRUE(load.status.ok());
  EXPECT_TRUE(load.sources.classic());

  // Once the user names a file, its absence is an error, and the message gives the full path that
  // was tried, not just the name from the settings.
  settings.sourcesFile = "mine.toml";
  load = LoadSources(test::RealFiles(), settings, dir.path());
  EXPECT_TRUE(load.status.isNotFound());
  EXPECT_NE(load.status.message().find(dir.file("mine.toml")), std::string::npos);

  test::WriteFile(dir.file("mine.toml"), kGoodFile);
  load = LoadSources(test::RealFiles(), settings, dir.path());
  ASSERT_TRUE(load.status.ok()) << load.status.message();
  EXPECT_EQ(load.sources.path, dir.file("mine.toml"));

  // The default name, and a mistake in it named by the name the user knows.
  settings.sourcesFile.clear();
  // The header lacks its second closing bracket, so the TOML parser itself fails and the message
  // carries a column as well as a line.
  test::WriteFile(dir.file("sources.toml"), "[[quotes]\n");
  load = LoadSources(test::RealFiles(), settings, dir.path());
  EXPECT_TRUE(load.status.message().starts_with("sources.toml, line 1, column "))
      << load.status.message();
  // The default name is joined to the folder; further down, an absolute path from the settings is
  // taken as it stands and the folder is ignored.
  EXPECT_EQ(SourcesFilePath(settings, "/w"), "/w/sources.toml");
  settings.sourcesFile = "/etc/pw.toml";
  EXPECT_EQ(SourcesFilePath(settings, "/w"), "/etc/pw.toml");
}

TEST(SourcesFileTest, DeepOrHugeFilesAreRefusedWithAMessage) {
  // toml++ refuses nesting past its own limit; the file reader a file past
  // a megabyte.
  const std::string deep = "x = " + std::string(100000, '[') + std::string(100000, ']') + "\n";
  // The brackets are balanced, 100000 deep, so depth is the reason for refusal. A parser that
  // recursed without a limit could exhaust the stack here and end the whole test run.
  EXPECT_FALSE(Parse(deep).status.ok());
  test::ScopedTempDir dir;
  // The text is one long comment, which TOML would accept, so the size is what has to be refused.
  test::WriteLongFile(dir.file("sources.toml"), "# ", 'x', kSourcesFileLimit, "\n");
  const SourcesLoad load = LoadSources(test::RealFiles(), Settings{}, dir.path());
  EXPECT_NE(load.status.message().find("larger than 1 MB"), std::string::npos)
      << load.status.message();
}

// The load is static because the returned reference points into its vector; a local one would
// leave it dangling. Indexing entry 0 relies on kGoodFile parsing, which the first test checks.
const SourceEntry& PrimaryEntry() {
  static const SourcesLoad load = Parse(kGoodFile);
  return load.sources.quotes[0];
}

TEST(SourceRequestTest, TheTickerIsEncodedAndTheKeyShowsOnlyAsWritten) {
  // The lookup is passed in and answers null for an unset name, as getenv does, so these tests
  // neither read nor change the process's environment.
  auto env = [](const char* name) -> const char* {
    return std::string_view(name) == "PW_TEST_KEY" ? "s3cr3t" : nullptr;
  };
  SourceRequest request;
  ASSERT_TRUE(ExpandRequest(PrimaryEntry(), "BRK B&x", env, request).ok());
  // The space becomes %20 and the ampersand %26. Left as it is, the ampersand would end the
  // symbols parameter and start another one named x.
  EXPECT_EQ(request.url, "https://api.example/v7/quote?symbols=BRK%20B%26x&key=s3cr3t");
  // The shown url differs from the real one in the key alone: the ticker is expanded and encoded
  // in both, while the variable stays as its placeholder, so this text can be displayed without
  // giving the key away.
  EXPECT_EQ(request.shownUrl, "https://api.example/v7/quote?symbols=BRK%20B%26x&key={env:PW_TEST_KEY}");
  // The headers keep the order of the file, not of the alphabet, and each ends in CRLF, the last
  // one included.
  EXPECT_EQ(request.headers, "X-Api-Key: s3cr3t\r\nAccept: application/json\r\n");
}

TEST(SourceRequestTest, AnUnsetOrUnfitVariableIsNamedNeverItsValue) {
  SourceRequest request;
  Status s = ExpandRequest(PrimaryEntry(), "IBM", [](const char*) { return nullptr; }, request);
  EXPECT_EQ(s.message(),
            "The source \"primary\" needs the environment variable PW_TEST_KEY, which is not set.");
  // A line break in the value would end the key's header and add "X: y" as a header of its own, so
  // the request is refused.
  s = ExpandRequest(PrimaryEntry(), "IBM", [](const char*) { return "a key\r\nX: y"; }, request);
  EXPECT_FALSE(s.ok());
  // The message may say what is wrong with the variable but must not quote its value, since that
  // value is a secret.
  EXPECT_EQ(s.message().find("a key"), std::string::npos) << s.message();
}

TEST(SourceRequestTest, TheTickerStandsInAPointerAsOneToken) {
  EXPECT_EQ(ExpandPointer("/quotes/{ticker}/price", "IBM"), "/quotes/IBM/price");
  // JSON Pointer writes ~ as ~0 and / as ~1, so "A/B~C" becomes "A~1B~0C" and stays one token. The
  // tilde has to be escaped first: the other way round, the slash's ~1 would turn into ~01.
  EXPECT_EQ(ExpandPointer("/q/{ticker}/{ticker}", "A/B~C"), "/q/A~1B~0C/A~1B~0C");
  // The empty pointer is valid and means the whole document, so it passes through unchanged.
  EXPECT_EQ(ExpandPointer("", "IBM"), "");
}

}  // namespace
}  // namespace pw
