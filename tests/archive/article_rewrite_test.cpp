/*
 * Each test hands a small page to ArticleRewrite and compares the complete stored text, so a byte
 * changed by mistake fails as surely as code left in. Reading the page finds its resources, by
 * resolved address; apply() then takes a map from those addresses to local names and gives back
 * the page to store, with the policy put in. Most cases reach it through Stored(). CodeEdits and
 * ApplyEdits, the single reading and the splicing, are also called directly where one step has to
 * be seen alone.
 */
#include "archive/article_rewrite.h"

#include <gtest/gtest.h>

#include <string>

namespace pw {
namespace {

const std::string kPolicy(kStoredPagePolicy);
constexpr const char* kPage = "http://news.example/2024/story.html";

// With the default empty map no reference has a local copy, so the result shows only the removal
// of code, the policy and the encoding.
std::string Stored(const std::string& page, const std::map<std::string, std::string>& refs = {}) {
  return ArticleRewrite(page, kPage).apply(refs);
}

// What would run code goes, and every other byte stays as it came.
TEST(ArticleRewrite, TakesOutWhatRunsCodeAndKeepsTheRest) {
  // An attribute goes without the blank before it, which is why two handlers taken from one tag
  // leave two blanks before its ">" in the expected text.
  const struct {
    const char* what;
    const char* page;
    const char* stored;  // @ where the policy goes
  } cases[] = {
      {"script element", "<p>a<script>alert(1)</script>b</p>", "@<p>ab</p>"},
      {"script with source", "<p>a<SCRIPT src=x.js></SCRIPT>b", "@<p>ab"},
      {"script to the end", "<p>a<script>never closed", "@<p>a"},
      {"script in svg", "<svg><script>alert(1)</script><rect/></svg>", "@<svg><rect/></svg>"},
      {"event handlers", "<img src=\"data:,\" onerror=\"x()\" ONLOAD='y()'>",
       "@<img src=\"data:,\"  >"},
      {"javascript: address", "<a href=\" JaVa&#x53;cript:alert(1)\">x</a>", "@<a >x</a>"},
      {"vbscript: address", "<form action=vbscript:x><button formaction=javascript:y>",
       "@<form ><button >"},
      {"srcdoc", "<iframe srcdoc=\"<script>x</script>\" title=t></iframe>",
       "@<iframe  title=t></iframe>"},
      {"data: frame", "<iframe src=\"data:text/html,<script>x</script>\"></iframe>",
       "@<iframe ></iframe>"},
      {"svg animation", "<svg><a><animate attributeName=href values=\"javascript:x\"/></a></svg>",
       "@<svg><a><animate attributeName=href /></a></svg>"},
      {"meta refresh", "<p>x<meta http-equiv=Refresh content=\"0;url=javascript:y\">", "@<p>x"},
      // A browser with scripts on reads a noscript's content as text up to
      // the first "</noscript": with the element gone, it reads the rest as
      // the parser did.
      {"noscript", "<p>a<noscript><p title=\"</noscript><img src=x onerror=y>\"></noscript>b",
       "@<p>a<p title=\"</noscript><img src=x onerror=y>\"></noscript>b"},
      {"noscript in head", "<head><noscript><style>x</style></noscript></head>b",
       "<head>@</head>b"},
      {"nothing to take", "<p class=x>plain &amp; text</p>", "@<p class=x>plain &amp; text</p>"},
      // At the end, the policy would close the tag and become its attributes.
      {"only an unclosed tag", "<iframe srcdoc=e", "@<iframe srcdoc=e"},
  };
  for (const auto& c : cases) {
    std::string stored = c.stored;
    // Each stored text needs its "@": without one, find gives npos and replace throws. Only the
    // first is replaced, so no other "@" may stand before it.
    stored.replace(stored.find('@'), 1, kPolicy);
    EXPECT_EQ(Stored(c.page), stored) << c.what;
    // A second look at the output must find nothing to take. This also shows that the policy put
    // in does not itself count as code.
    EXPECT_TRUE(CodeEdits(Stored(c.page)).empty()) << c.what;
  }
}

TEST(ArticleRewrite, TheSecondOfTwoHandlersOfOneNameGoesToo) {
  // The parser keeps the first; once it is gone the second would count.
  const std::string stored = Stored("<img src=\"data:,\" onerror=a() onerror=b()>");
  // Both blanks that stood before the handlers remain, so two separate attributes were cut in one
  // tag.
  EXPECT_EQ(stored, kPolicy + "<img src=\"data:,\"  >");
}

TEST(ArticleRewrite, AScriptMadeByTakingOneOutGoesInTheNextReading) {
  // "<" before a script is text; with the script gone, "<script>" follows it.
  const std::string page = "<p><<script></script>script>alert(1)</script></p>";
  // One reading takes out only "<script></script>". The "<" before it then meets "script>" behind
  // it, and a script stands there that the parser had not seen before.
  ASSERT_EQ(ApplyEdits(page, CodeEdits(page)), "<p><script>alert(1)</script></p>");
  // The page has to be read again after its edits until a reading finds none; stopping after the
  // first would store the script shown above.
  EXPECT_EQ(Stored(page), kPolicy + "<p></p>");
}

TEST(ArticleRewrite, ThePolicyGoesRightAfterTheHeadTag) {
  EXPECT_EQ(
      Stored("<!DOCTYPE html><html><head><title>T</title></head><body>x</body></html>"),
      "<!DOCTYPE html><html><head>" + kPolicy + "<title>T</title></head><body>x</body></html>");
  // Without a head tag the policy goes behind the doctype and its line break, before the first
  // element. Ahead of the doctype it would put a browser into quirks mode.
  EXPECT_EQ(Stored("<!DOCTYPE html>\n<title>T</title>x"),
            "<!DOCTYPE html>\n" + kPolicy + "<title>T</title>x");
}

TEST(ArticleRewrite, FindsImagesAndStyleSheetsOnceEachInTheirOrder) {
  // Covers what counts as a resource: rel is matched by word and without case, an icon is passed
  // over, and so are images in a template and a source in a video. A srcset gives its first
  // candidate only, b.png and not c.png. Leading blanks and commas in it are skipped, while the
  // comma inside "d,e.png" belongs to the address.
  const ArticleRewrite rewrite(
      "<link rel=\"Alternate STYLESHEET\" href=\"/s.css\"><link rel=icon href=/i.ico>"
      "<img src=\"a.png\"><img src=\"./a.png#x\" srcset=\"b.png 2x, c.png 3x\">"
      "<img srcset=\"  ,d,e.png 1x\"><img src=\"file:///etc/passwd\"><img src=\"javascript:x\">"
      "<img src=\"data:image/png;base64,AA\"><img src=\"../../news/news0.html\">"
      "<template><img src=t.png></template><picture><source srcset=\"p.webp 1x, q.webp 2x\" "
      "type=image/webp><img src=a.png></picture><video><source srcset=v.png></video>",
      kPage);
  // "a.png" and "./a.png#x" resolve to one address once the fragment is dropped, so a.png is
  // listed once, at the place where it first appears.
  const std::vector<ArticleResource> expected = {
      {"http://news.example/s.css", ResourceKind::kStyleSheet},
      {"http://news.example/2024/a.png", ResourceKind::kImage},
      {"http://news.example/2024/b.png", ResourceKind::kImage},
      {"http://news.example/2024/d,e.png", ResourceKind::kImage},
      // A reference back into news/ is the server's news/, never the local folder.
      {"http://news.example/news/news0.html", ResourceKind::kImage},
      {"http://news.example/2024/p.webp", ResourceKind::kImage},
  };
  EXPECT_EQ(rewrite.resources(), expected);
  // Only the file: address is reported as one that cannot be fetched; the javascript: and data:
  // ones appear in neither list.
  EXPECT_EQ(rewrite.unfetchable(), std::vector<std::string>{"file:///etc/passwd"});
}

TEST(ArticleRewrite, RefersToTheLocalCopiesAndLeavesOtherReferences) {
  const std::string page =
      "<link rel=stylesheet href='/s.css'><img src=a.png alt=\"a\"><img src=\"a.png\">"
      "<img srcset=\"b.png 2x, c.png 3x\"><img src=missing.png><a href=other.html>o</a>"
      "<picture><source srcset=\"p.webp, q.webp 2x\"><source srcset=\"gone.webp, q.webp 2x\">"
      "<img src=a.png></picture>";
  // Keys are resolved addresses, as resources() gives them, not the text in the page. missing.png
  // and gone.webp have no entry, so their references must stay as written.
  const std::map<std::string, std::string> refs = {
      {"http://news.example/s.css", "news3_files/0.css"},
      {"http://news.example/2024/a.png", "news3_files/1.png"},
      {"http://news.example/2024/b.png", "news3_files/2.png"},
      {"http://news.example/2024/p.webp", "news3_files/3.webp"}};
  // A replaced value is written in double quotes whatever quoting it had. A srcset shrinks to the
  // candidate that was kept, with its descriptor: "b.png 2x, c.png 3x" becomes "news3_files/2.png
  // 2x". If its first candidate has no copy, the whole srcset stays.
  EXPECT_EQ(Stored(page, refs),
            kPolicy +
                "<link rel=stylesheet href=\"news3_files/0.css\"><img src=\"news3_files/1.png\" "
                "alt=\"a\"><img src=\"news3_files/1.png\"><img srcset=\"news3_files/2.png 2x\">"
                "<img src=missing.png><a href=other.html>o</a><picture><source "
                "srcset=\"news3_files/3.webp\"><source srcset=\"gone.webp, q.webp 2x\">"
                "<img src=\"news3_files/1.png\"></picture>");
}

TEST(ArticleRewrite, ABaseElementGoesAndItsLinksKeepLeadingWhereTheyLed) {
  const std::string page =
      "<head><base href=\"http://cdn.example/x/\"></head><img src=\"p.png\">"
      "<a href=\"next.html?a=1&amp;b=2\">n</a><a href=\"#top\">t</a><a href=\"mailto:x@y\">m</a>";
  const ArticleRewrite rewrite(page, kPage);
  ASSERT_EQ(rewrite.resources().size(), 1u);
  // The image resolves against the base element, not against kPage, and the map given to apply()
  // must use that same address.
  EXPECT_EQ(rewrite.resources()[0].address, "http://cdn.example/x/p.png");
  // With the base gone, "next.html" would lead into the folder of the stored page, so it is
  // written out in full, its "&" escaped again. "#top" and the mailto: address do not depend on
  // the base here and stay.
  EXPECT_EQ(rewrite.apply({{"http://cdn.example/x/p.png", "news0_files/0.png"}}),
            "<head>" + kPolicy +
                "</head><img src=\"news0_files/0.png\">"
                "<a href=\"http://cdn.example/x/next.html?a=1&amp;b=2\">n</a><a href=\"#top\">t</a>"
                "<a href=\"mailto:x@y\">m</a>");
}

TEST(ArticleRewrite, APageInUtf16IsKeptAsUtf8UnderItsByteOrderMark) {
  // FF FE is the byte order mark of little-endian UTF-16.
  std::string page = "\xFF\xFE";
  for (char c : std::string("<p>a<script>x</script>\xE9</p>")) {
    page += c;  // each character one little-endian unit: Latin-1 is its low byte
    page += '\0';
  }
  // The unit 00E9 comes out as the two bytes C3 A9, and the mark is now the UTF-8 one, in
  // agreement with the bytes behind it.
  EXPECT_EQ(Stored(page), "\xEF\xBB\xBF" + kPolicy + "<p>a\xC3\xA9</p>");
}

TEST(ArticleRewrite, ThePolicyStaysBehindAByteOrderMark) {
  // A byte order mark counts only as the very first bytes, so the policy must not come before it.
  EXPECT_EQ(Stored("\xEF\xBB\xBFhello"), "\xEF\xBB\xBF" + kPolicy + "hello");
}

TEST(ArticleRewrite, EscapeBytesGoSoThatNoBrowserReadsThePageAsIso2022Jp) {
  // Escape, "$", "B" is the sequence that switches ISO-2022-JP to two-byte characters. Taking out
  // the escape byte alone is enough to break it; "$B" stays as plain text.
  EXPECT_EQ(Stored("<p>a\x1B$Bb</p>"), kPolicy + "<p>a$Bb</p>");
}

TEST(ArticleRewrite, ADeclarationThatATakenOutScriptHidFindsTheTextAsItWasRead) {
  // Before, the first declaration is in the script; after, the second counts.
  EXPECT_EQ(Stored("<script><meta charset=\"utf-8\"></script><meta charset=\"iso-2022-jp\">"
                   "<p>caf\xC3\xA9</p>"),
            "\xEF\xBB\xBF" + kPolicy + "<meta charset=\"iso-2022-jp\"><p>caf\xC3\xA9</p>");
}

TEST(ArticleRewrite, APageTooDeepToReadIsKeptAsText) {
  std::string page = "<title>x</title><script>alert(1)</script>";
  // The unclosed tags nest 20000 deep, past what the parser is given.
  for (int i = 0; i < 20000; ++i) page += "<div>";
  const ArticleRewrite rewrite(page, kPage);
  EXPECT_FALSE(rewrite.readable());
  EXPECT_TRUE(rewrite.resources().empty());
  const std::string stored = rewrite.apply({});
  // With no tree to edit, the markup itself is escaped: "<" becomes "&lt;", so the script is shown
  // as words and cannot run.
  EXPECT_EQ(stored.find("<script"), std::string::npos);
  EXPECT_NE(stored.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_TRUE(CodeEdits(stored).empty());
}

TEST(ApplyEdits, LeavesOutEditsThatOverlapAnEarlierOne) {
  // An edit is begin, end and new text. The first puts X for "bcd"; the second begins inside that
  // range and is dropped. The third begins at 4, just where the first ended, so it does not
  // overlap and inserts "+" before "e". The last deletes "f".
  EXPECT_EQ(ApplyEdits("abcdef", {{1, 4, "X"}, {2, 3, "Y"}, {4, 4, "+"}, {5, 6, ""}}), "aX+e");
}

}  // namespace
}  // namespace pw
