/*
 * Pins four string functions with literal inputs and expected results: resolving a reference
 * against a page address, tidying an attribute value, reading its scheme and reducing an address
 * to what may be requested. An empty string is how each refusal or missing scheme shows, so the
 * tests need no server or files.
 */
#include "archive/url_reference.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// RFC 3986, 5.4: the reference examples against its base, normal and
// abnormal, and what browsers do beyond them for http pages.
TEST(ResolveReference, TheExamplesOfTheStandard) {
  // The last path segment is "d;p", with "q" as the query. "g" replaces that whole segment, "?y"
  // keeps it and replaces only the query, and "" keeps both.
  const char* base = "http://a/b/c/d;p?q";
  const struct {
    const char* reference;
    const char* resolved;
  } cases[] = {
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {";x", "http://a/b/c/;x"},
      {"g;x", "http://a/b/c/g;x"},
      {"g;x?y#s", "http://a/b/c/g;x?y#s"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../", "http://a/"},
      {"../../g", "http://a/g"},
      {"../../../g", "http://a/g"},
      {"../../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {".g", "http://a/b/c/.g"},
      {"g..", "http://a/b/c/g.."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"./g/.", "http://a/b/c/g/"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
      {"g;x=1/../y", "http://a/b/c/y"},
      {"g?y/./x", "http://a/b/c/g?y/./x"},
      {"g?y/../x", "http://a/b/c/g?y/../x"},
      {"g#s/./x", "http://a/b/c/g#s/./x"},
      {"g#s/../x", "http://a/b/c/g#s/../x"},
      // Browsers: "http:g" is relative on an http page, a backslash a slash.
      {"http:g", "http://a/b/c/g"},
      {"..\\g", "http://a/b/g"},
      {"\\\\h\\i", "http://h/i"},
      {"HTTPS://x/y", "https://x/y"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveReference(base, c.reference), c.resolved) << c.reference;
}

TEST(ResolveReference, NeedsAnAbsoluteBase) {
  // A base without a scheme yields "". A base that has a server but no path gets the slash added
  // before the reference.
  EXPECT_EQ(ResolveReference("/relative/page.html", "g"), "");
  EXPECT_EQ(ResolveReference("http://host", "g"), "http://host/g");
}

TEST(CleanUrlValue, DropsSurroundingBlanksAndInnerLineBreaks) {
  // The leading \x01 is dropped along with the blanks, while the tab and the line break go from
  // the middle.
  EXPECT_EQ(CleanUrlValue(" \x01 java\tscr\nipt:x\r "), "javascript:x");
  EXPECT_EQ(SchemeOf(CleanUrlValue("\tJaVaScRiPt:alert(1)")), "javascript");
  EXPECT_EQ(SchemeOf("img/a.png"), "");
  // A scheme has to begin with a letter, so the digit makes this an address without one.
  EXPECT_EQ(SchemeOf("1http:x"), "");
}

TEST(FetchableAddress, OnlyHttpAndHttpsWithAServerAndNoFragment) {
  EXPECT_EQ(FetchableAddress("http://h/a.png#frag"), "http://h/a.png");
  EXPECT_EQ(FetchableAddress("https://h:8443"), "https://h:8443/");
  EXPECT_EQ(FetchableAddress("http://h/a?b=1#c"), "http://h/a?b=1");
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "http:///x", "ftp://h/x",
                              "data:image/png;base64,AAAA", "//h/x"})
    EXPECT_EQ(FetchableAddress(refused), "") << refused;
}

}  // namespace
}  // namespace pw
