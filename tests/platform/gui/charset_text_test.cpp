/*
 * Decodes byte strings under a declared charset label and compares the result with the expected
 * text, covering an empty and an unknown label too.
 */
#include "platform/gui/charset_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pw {
namespace {

TEST(DecodeCharset, ReadsTheDeclaredEncodingAndWindows1252Otherwise) {
  // Some byte literals are split in two because a hex escape takes in each hex digit that follows:
  // "\x93a" would be one escape, not a quote mark and an a.
  const struct {
    const char* label;
    std::string bytes;
    const char* utf8;
  } cases[] = {
      {"", "Caf\xe9 \x93quoted\x94 \x80", "Café “quoted” €"},
      // Browsers read Latin-1 and ASCII pages with the Windows code page.
      {"iso-8859-1",
       "\x93"
       "a\x94",
       "“a”"},
      {"us-ascii", "\x80", "€"},
      {"windows-1252", "\xe9", "é"},
      {"utf-8", "Caf\xc3\xa9 \xe2\x82\xac", "Café €"},
      {"utf-8",
       "\xef\xbb\xbf"
       "bom",
       "bom"},
      {"koi8-r", "\xf0\xd2\xc9\xd7\xc5\xd4", "Привет"},
      {"shift_jis", "\x93\xfa\x96\x7b", "日本"},
      {"iso-8859-2", "\xb3\xf3\xbf", "łóż"},
      {"no-such-encoding", "\xe9", "é"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(DecodeCharset(c.bytes, c.label), QString::fromUtf8(c.utf8));
  }
}

}  // namespace
}  // namespace pw
