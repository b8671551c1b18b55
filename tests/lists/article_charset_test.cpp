/*
 * Feeds whole and cut-off pages to DeclaredCharset and compares the label it returns, where an
 * empty string means that no declaration was found. A table of named cases covers the forms of the
 * meta tag, the places where one does not count and the byte order marks. A second test pins how
 * far into the page the search goes.
 */
#include "lists/article_charset.h"

#include <gtest/gtest.h>

#include <string>

namespace pw {
namespace {

TEST(DeclaredCharset, FindsWhatThePageDeclaresInItsHead) {
  // Expected labels are in lower case whatever the page writes. The first declaration with a value
  // decides, except that a byte order mark beats a meta tag. A tag that the end of the page cuts
  // off declares nothing, even when its value is complete.
  const struct {
    const char* name;
    // A std::string, not a C string, because the UTF-16 pages contain zero bytes; those cases pass
    // their length (6 and 4) explicitly.
    std::string page;
    std::string label;
  } cases[] = {
      {"nothing", "<html><head><title>x</title></head><body>caf\xe9</body></html>", ""},
      {"empty", "", ""},
      {"meta charset", "<html><head><meta charset=\"UTF-8\"></head>", "utf-8"},
      {"unquoted, blanks", "<META CHARSET = koi8-r >", "koi8-r"},
      {"single quotes", "<meta charset=' ISO-8859-2 '>", "iso-8859-2"},
      {"slash after meta", "<meta/charset=utf-8>", "utf-8"},
      {"http-equiv first",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
       "windows-1251"},
      {"content first",
       "<meta content='text/html;charset=\"Shift_JIS\"' HTTP-EQUIV='content-type'>", "shift_jis"},
      {"content without http-equiv", "<meta content=\"text/html; charset=koi8-r\">", ""},
      {"content, unclosed quote", "<meta http-equiv=content-type content=\"charset='koi8-r\">", ""},
      {"charset= later in content",
       "<meta http-equiv=content-type content=\"text/html; charsets; charset = gbk\">", "gbk"},
      {"repeated attribute: the first counts", "<meta charset=utf-8 charset=koi8-r>", "utf-8"},
      {"first declaration wins", "<meta charset=euc-kr><meta charset=utf-8>", "euc-kr"},
      {"empty one is passed over", "<meta charset=\"\"><meta charset=big5>", "big5"},
      {"utf-16 declared in ASCII means UTF-8", "<meta charset=utf-16le>", "utf-8"},
      {"x-user-defined", "<meta charset=x-user-defined>", "windows-1252"},
      {"inside a comment", "<!-- <meta charset=koi8-r> --><meta charset=utf-8>", "utf-8"},
      {"shortest comment", "<!--><meta charset=utf-8>", "utf-8"},
      {"inside another tag's attribute", "<a title='<meta charset=koi8-r>'><meta charset=gbk>",
       "gbk"},
      {"after body", "<html><body><p><meta charset=koi8-r>", ""},
      {"after an end tag of body", "</body><meta charset=koi8-r>", "koi8-r"},
      {"page cut inside the meta", "<meta charset=\"utf-8", ""},
      {"page cut after an attribute", "<meta charset=utf-8 \n", ""},
      {"page cut after a slash", "<meta charset=utf-8/", ""},
      {"page cut in a comment", "<!-- <meta charset=utf-8>", ""},
      {"doctype and processing instruction",
       "<?xml version='1.0'?><!DOCTYPE html><meta charset=utf-8>", "utf-8"},
      {"metadata is no meta", "<metadata charset=koi8-r><meta charset=utf-8>", "utf-8"},
      {"byte order mark wins", "\xEF\xBB\xBF<meta charset=koi8-r>", "utf-8"},
      {"UTF-16LE byte order mark", std::string("\xFF\xFE<\0m\0", 6), "utf-16le"},
      {"UTF-16BE byte order mark", std::string("\xFE\xFF\0<", 4), "utf-16be"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DeclaredCharset(c.page), c.label);
  }
}

TEST(DeclaredCharset, LooksNoFurtherThanTheScanLimit) {
  // The tag is 20 characters long. After this padding it ends 10 bytes before the limit and is
  // found; with 40 more blanks it starts 10 bytes past the limit and is not.
  const std::string padding(kCharsetScanLimit - 30, ' ');
  EXPECT_EQ(DeclaredCharset(padding + "<meta charset=utf-8>"), "utf-8");
  EXPECT_EQ(DeclaredCharset(padding + std::string(40, ' ') + "<meta charset=utf-8>"), "");
}

}  // namespace
}  // namespace pw
