#include "archive/article_text.h"

#include <gtest/gtest.h>

#include "archive/html_tree.h"

namespace pw {
namespace {

TEST(ArticleText, IsWhatAReaderSeesInOrder) {
  const struct {
    const char* page;
    const char* text;
  } cases[] = {
      {"<html><head><title>Acme wins</title><style>p{}</style><script>var x;</script></head>"
       "<body><p>Ac<b>me</b> signs a <i>merger</i>.</p><div>Next</div><noscript>no</noscript>"
       "<template>t</template></body></html>",
       "Acme wins Acme signs a merger. Next"},
      {"<table><tr><td>a</td><td>b</td></tr></table>x<br>y", "a b x y"},
      {"no markup at all", "no markup at all"},
      {"<p>caf&eacute; &amp; r&#233;sum&#xE9;</p>", "caf\xC3\xA9 & r\xC3\xA9sum\xC3\xA9"},
      // Misnested blocks: the end tag that closes nothing still sets words apart.
      {"<div>a<p>b<div>c</div>d</p>e</div>f", "a b c d e f"},
      {"<ul><li>one<li>two</ul><p>x<style>s</style>y</p>", "one two xy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArticleText(c.page), c.text) << c.page;
    // The reader in its place when libxml2 cannot be loaded.
    EXPECT_EQ(TreeText(c.page), c.text) << c.page;
  }
}

TEST(ArticleText, ANulByteHidesNothingAfterIt) {
  EXPECT_EQ(ArticleText(std::string("<p>a\0b</p>\0<p>after</p>", 24)), "ab after");
}

TEST(ArticleText, DecodesThePageAsItDeclares) {
  // Windows-1252 by default, as a browser reads an undeclared page.
  EXPECT_EQ(ArticleText("<p>Caf\xE9 \x80</p>"), "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(ArticleText("<meta charset=\"koi8-r\"><p>\xF0\xD2\xC9\xD7\xC5\xD4</p>"),
            "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
  EXPECT_EQ(ArticleText("\xEF\xBB\xBF<p>\xC3\xA9</p>"), "\xC3\xA9");
}

TEST(ArticleText, APageTooDeepToParseGivesItsBytes) {
  std::string page;
  for (int i = 0; i < 20000; ++i) page += "<div>";
  page += "word";
  EXPECT_EQ(ArticleText(page), page);
}

TEST(IsParseable, BoundsNestingAndWorkButNotOrdinaryPages) {
  auto repeat = [](const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
  };
  EXPECT_FALSE(IsParseable(repeat("<div>", 20000)));
  // End tags without start tags close nothing.
  EXPECT_FALSE(IsParseable(repeat("<div></b>", 20000)));
  EXPECT_FALSE(IsParseable(repeat("<br>", 1'100'000)));
  EXPECT_FALSE(IsParseable(std::string(kLargestParsedPage + 1, 'x')));
  // Paragraphs and cells close at the next of their kind; void elements hold nothing.
  EXPECT_TRUE(IsParseable("<table>" + repeat("<tr><td>a<td>b", 50000)));
  EXPECT_TRUE(IsParseable(repeat("<p>text<img src=x><br>", 50000)));
  EXPECT_TRUE(IsParseable(repeat("<div><span>a</span></div>", 100000)));
}

}  // namespace
}  // namespace pw
