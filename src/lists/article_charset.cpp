/*
 * Finds the character encoding a page declares, after the HTML standard's scan of a page's first
 * bytes. A byte order mark decides at once; otherwise DeclaredCharset walks the markup for a
 * <meta> tag that names one, passing over comments and other tags. One position runs through it
 * all: AttributeReader and SkipTag move the caller's pos by reference and leave it on the tag's
 * '>', which the loop then steps over. An empty result means that nothing was declared.
 */
#include "lists/article_charset.h"

#include <optional>
#include <set>

namespace pw {

namespace {

bool IsSpace(char c) {
  return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// REQUIRES: at is not past the end of text, as the subtraction is unsigned, and prefix is in lower
// case, as only text is lowered.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[at + i]) != prefix[i]) return false;
  return true;
}

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

struct Attribute {
  std::string name;
  std::string value;
};

// Reads tag attributes from a position inside a tag, the standard's
// "get an attribute"; nullopt at the tag's end ('>') and at the end of
// the text, which sets ended.
class AttributeReader {
 public:
  // pos is the caller's own variable, so the scan goes on from wherever the reader stopped.
  AttributeReader(std::string_view text, std::size_t& pos) : text_(text), pos_(pos) {}
  bool ended() const { return ended_; }

  std::optional<Attribute> next() {
    while (more() && (IsSpace(peek()) || peek() == '/')) ++pos_;
    if (!more()) {
      ended_ = true;
      return std::nullopt;
    }
    if (peek() == '>') return std::nullopt;
    Attribute a;
    // The name: '=' ends it only once it has a first character.
    while (more()) {
      const char c = peek();
      if (c == '=' && !a.name.empty()) break;
      if (IsSpace(c)) {
        while (more() && IsSpace(peek())) ++pos_;
        // After the blanks, anything but '=' belongs to the next attribute, so this one has no
        // value. In "async src=x", async is returned with pos on the 's' of src.
        if (!more() || peek() != '=') return finish(a);
        break;
      }
      // The character is left in place: the next call passes a '/' and takes a '>' as the tag's
      // end.
      if (c == '/' || c == '>') return a;
      a.name += Lower(c);
      ++pos_;
    }
    if (!more()) return finish(a);
    ++pos_;  // the '='
    while (more() && IsSpace(peek())) ++pos_;
    if (!more()) return finish(a);
    return readValue(a);
  }

 private:
  bool more() const { return pos_ < text_.size(); }
  char peek() const { return text_[pos_]; }
  // An attribute that touches the end of the text may be cut off, so it is dropped and the reader
  // counts as ended.
  std::optional<Attribute> finish(const Attribute& a) {
    if (more()) return a;
    ended_ = true;
    return std::nullopt;
  }

  std::optional<Attribute> readValue(Attribute& a) {
    const char first = peek();
    // Inside quotes a '>' is part of the value and does not end the tag; without quotes it does.
    if (first == '"' || first == '\'') {
      ++pos_;
      while (more() && peek() != first) a.value += Lower(text_[pos_++]);
      if (!more()) return finish(a);
      ++pos_;
      return a;
    }
    if (first == '>') return a;
    while (more() && !IsSpace(peek()) && peek() != '>') a.value += Lower(text_[pos_++]);
    return finish(a);
  }

  std::string_view text_;
  std::size_t& pos_;
  bool ended_ = false;
};

// The standard's "extract a character encoding from a meta element".
std::optional<std::string> CharsetInContent(std::string_view content) {
  std::size_t pos = 0;
  for (;;) {
    const std::size_t found = content.find("charset", pos);
    if (found == std::string_view::npos) return std::nullopt;
    pos = found + 7;
    std::size_t at = pos;
    while (at < content.size() && IsSpace(content[at])) ++at;
    // The word without a '=' is no declaration, so the search goes on behind it.
    if (at >= content.size() || content[at] != '=') continue;
    ++at;
    while (at < content.size() && IsSpace(content[at])) ++at;
    if (at >= content.size()) return std::nullopt;
    const char quote = content[at];
    if (quote == '"' || quote == '\'') {
      const std::size_t close = content.find(quote, at + 1);
      // A quote that is never closed gives no label, rather than the rest of the text.
      if (close == std::string_view::npos) return std::nullopt;
      return std::string(content.substr(at + 1, close - at - 1));
    }
    std::size_t end = at;
    while (end < content.size() && !IsSpace(content[end]) && content[end] != ';') ++end;
    // For "text/html; charset=iso-8859-1" the word is found at 11, the '=' at 18, and the label
    // runs from 19 to the end; a ';' or a blank would end it sooner.
    return std::string(content.substr(at, end - at));
  }
}

std::string Normalised(std::string_view label) {
  std::string name(TrimSpace(label));
  // The tag was just read byte by byte as ASCII, which a UTF-16 page would not allow, so such a
  // label cannot be true and counts as utf-8.
  if (name == "utf-16" || name == "utf-16le" || name == "utf-16be" || name == "unicode" ||
      name == "unicodefeff" || name == "unicodefffe" || name == "csunicode" ||
      name == "iso-10646-ucs-2" || name == "ucs-2")
    return "utf-8";
  if (name == "x-user-defined") return "windows-1252";
  return name;
}

// The attributes of one <meta> tag; the label it declares, or nullopt.
// Values come lower-cased from the reader.
std::optional<std::string> MetaCharset(AttributeReader& reader) {
  std::set<std::string> seen;
  bool gotPragma = false;
  // Unset while no label was found, false for one from the charset attribute, true for one from
  // content, which counts only along with http-equiv="content-type".
  std::optional<bool> needPragma;
  std::optional<std::string> charset;
  while (std::optional<Attribute> a = reader.next()) {
    // The first attribute of a name wins; repeats are ignored.
    if (!seen.insert(a->name).second) continue;
    if (a->name == "http-equiv") {
      gotPragma = gotPragma || a->value == "content-type";
    } else if (a->name == "content" && !charset) {
      if ((charset = CharsetInContent(a->value))) needPragma = true;
    } else if (a->name == "charset") {
      // Replaces a label from content, and keeps a later content from being looked at, so charset
      // wins in either order.
      charset = a->value;
      needPragma = false;
    }
  }
  // Decided only after the last attribute, because http-equiv may follow content. A tag cut off by
  // the end of the text declares nothing.
  if (reader.ended() || !needPragma || (*needPragma && !gotPragma)) return std::nullopt;
  std::string name = Normalised(*charset);
  if (name.empty()) return std::nullopt;
  return name;
}

// Passes over a tag other than <meta> from its name on; false at the
// end of the text or at <body>, where the search ends.
bool SkipTag(std::string_view text, std::size_t& pos) {
  const std::size_t nameStart = pos;
  while (pos < text.size() && !IsSpace(text[pos]) && text[pos] != '>') ++pos;
  // The caller has stepped over at least a '<', so nameStart - 1 is valid. That character tells
  // <body> from </body>, which does not end the search, and the length keeps out longer names that
  // begin with body.
  if (text[nameStart - 1] == '<' && pos - nameStart == 4 &&
      StartsWithNoCase(text, nameStart, "body"))
    return false;
  AttributeReader reader(text, pos);
  // The attributes are read only to find the true end of the tag, as a quoted value may hold a
  // '>'.
  while (reader.next()) {
  }
  return !reader.ended();
}

// A mark's UTF-16 is kept as it is, unlike a label from a tag, since here the bytes themselves
// show it.
std::string ByteOrderMark(std::string_view page) {
  if (page.starts_with("\xEF\xBB\xBF")) return "utf-8";
  if (page.starts_with("\xFE\xFF")) return "utf-16be";
  if (page.starts_with("\xFF\xFE")) return "utf-16le";
  return {};
}

}  // namespace

std::string DeclaredCharset(std::string_view page) {
  if (std::string bom = ByteOrderMark(page); !bom.empty()) return bom;
  // Only this first part is searched; a tag or comment running past it counts as unfinished.
  const std::string_view text = page.substr(0, kCharsetScanLimit);
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.compare(pos, 4, "<!--") == 0) {
      // Starting at the opening dashes lets them close the comment too, so "<!-->" is a whole one:
      // the find gives 2 and pos becomes 4, its '>'.
      const std::size_t end = text.find("-->", pos + 2);
      if (end == std::string_view::npos) return {};
      pos = end + 2;  // the '>'; the step below passes it
    } else if (StartsWithNoCase(text, pos, "<meta") && pos + 5 < text.size() &&
               (IsSpace(text[pos + 5]) || text[pos + 5] == '/')) {
      // Five characters of "<meta" and the blank or slash after it. That extra character is why
      // <metadata> is not taken for a <meta> tag.
      pos += 6;
      AttributeReader reader(text, pos);
      if (std::optional<std::string> charset = MetaCharset(reader)) return *charset;
      // A tag that ended without a label lets the search go on; one that ran out of text ends it.
      if (reader.ended()) return {};
    } else if (text[pos] == '<' && pos + 1 < text.size() &&
               (IsLetter(text[pos + 1]) ||
                (text[pos + 1] == '/' && pos + 2 < text.size() && IsLetter(text[pos + 2])))) {
      // Puts pos on the first letter of the name, as SkipTag expects.
      pos += text[pos + 1] == '/' ? 2u : 1u;
      if (!SkipTag(text, pos)) return {};
    } else if (text[pos] == '<' && pos + 1 < text.size() &&
               (text[pos + 1] == '!' || text[pos + 1] == '/' || text[pos + 1] == '?')) {
      // A doctype, a processing instruction or a stray "</" runs to the next '>', quotes or not.
      const std::size_t end = text.find('>', pos + 1);
      if (end == std::string_view::npos) return {};
      pos = end;
    }
    // Passes the '>' that the branches above stopped at, or one character of plain text.
    ++pos;
  }
  return {};
}

}  // namespace pw
