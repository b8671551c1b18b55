#include "archive/article_rewrite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "archive/html_tree.h"
#include "archive/url_reference.h"
#include "lists/article_charset.h"
#include "platform/charset_decoding.h"

namespace pw {

namespace {

// Readings of a rewritten page before it is kept as text instead; each
// one only takes bytes out, and no real page needs a second.
constexpr int kCleanupReadings = 16;

// Unfetchable references named for one page at most.
constexpr std::size_t kMostNamed = 20;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

std::string QuotedValue(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out + "\"";
}

// An address made here, as an attribute value may hold it: controls,
// blanks and DEL percent-encoded, so that it adds no byte a page's text
// could not hold (an escape byte, say, from the article's own address).
std::string AddressText(std::string_view address) {
  std::string out;
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", u);
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

std::string EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// A page that cannot be read as HTML, shown as its text: every byte there,
// no tag of its own.
std::string TextForm(std::string_view page, std::string_view charset) {
  std::string label;
  for (char c : charset)
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
        c == ':')
      label += c;
  if (label.empty()) label = "windows-1252";
  std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"" + label + "\">";
  out += kStoredPagePolicy;
  out += "</head><body><pre>";
  out += EscapeText(page);
  return out + "</pre></body></html>\n";
}

bool IsHtml(const GumboElement& e) {
  return e.tag_namespace == GUMBO_NAMESPACE_HTML;
}

bool Within(const HtmlTree& tree, const GumboStringPiece& p) {
  const std::string_view bytes = tree.bytes();
  return p.data != nullptr && p.data >= bytes.data() &&
         p.data + p.length <= bytes.data() + bytes.size();
}

bool ElementExtent(const HtmlTree& tree, const GumboElement& e, std::size_t& begin,
                   std::size_t& end) {
  if (e.original_tag.length == 0 || !Within(tree, e.original_tag)) return false;
  begin = tree.offsetOf(e.original_tag.data);
  if (e.original_end_tag.length > 0 && Within(tree, e.original_end_tag)) {
    end = tree.offsetOf(e.original_end_tag.data) + e.original_end_tag.length;
  } else {
    // Closed by the parser: up to where it was closed, at least the tag.
    end = std::max<std::size_t>(begin + e.original_tag.length, e.end_pos.offset);
    end = std::min(end, tree.bytes().size());
  }
  return true;
}

bool AttributeExtent(const HtmlTree& tree, const GumboAttribute& a, std::size_t& begin,
                     std::size_t& end) {
  if (a.original_name.length == 0 || !Within(tree, a.original_name)) return false;
  begin = tree.offsetOf(a.original_name.data);
  end = begin + a.original_name.length;
  if (a.original_value.length > 0) {
    if (!Within(tree, a.original_value)) return false;
    end = tree.offsetOf(a.original_value.data) + a.original_value.length;
  }
  return end >= begin;
}

bool IsScriptAddress(std::string_view cleanedLower) {
  return StartsWith(cleanedLower, "javascript:") || StartsWith(cleanedLower, "vbscript:") ||
         StartsWith(cleanedLower, "livescript:");
}

// Whether attribute a of element e would run code.
bool IsCodeAttribute(const GumboElement& e, const GumboAttribute& a) {
  const std::string name = LowerAscii(a.name);
  if (StartsWith(name, "on") || name == "srcdoc") return true;
  const std::string value = LowerAscii(CleanUrlValue(a.value));
  if (IsScriptAddress(value)) return true;
  // The values an SVG animation gives an address.
  if ((name == "values" || name == "to" || name == "from" || name == "by") &&
      value.find("javascript:") != std::string::npos)
    return true;
  // A frame or plug-in made of a data: address runs the page it holds.
  const bool framing = e.tag == GUMBO_TAG_IFRAME || e.tag == GUMBO_TAG_FRAME ||
                       e.tag == GUMBO_TAG_EMBED || e.tag == GUMBO_TAG_OBJECT;
  return framing && (name == "src" || name == "data") && StartsWith(value, "data:");
}

bool IsRefresh(const GumboElement& e) {
  if (e.tag != GUMBO_TAG_META) return false;
  const GumboAttribute* equiv = FindAttribute(e, "http-equiv");
  return equiv && LowerAscii(CleanUrlValue(equiv->value)) == "refresh";
}

// Elements that go whole: scripts in any namespace; noscript, whose
// content a browser with scripts on reads otherwise than the parser; a
// meta that reloads or leaves the page; a base, which would send the
// local references to the server.
bool GoesWhole(const GumboElement& e) {
  if (e.tag == GUMBO_TAG_SCRIPT) return true;
  if (!IsHtml(e)) return false;
  return e.tag == GUMBO_TAG_NOSCRIPT || e.tag == GUMBO_TAG_BASE || IsRefresh(e);
}

// The code of one element: false when the element goes whole, so that
// its children need no look. lost is set for code whose bytes cannot be
// found, which a rewrite cannot then take out.
bool FindElementCode(const HtmlTree& tree, const GumboElement& e, std::vector<PageEdit>& edits,
                     bool& lost) {
  std::size_t begin = 0;
  std::size_t end = 0;
  if (GoesWhole(e)) {
    if (ElementExtent(tree, e, begin, end))
      edits.push_back({begin, end, {}});
    else
      lost = true;
    return false;
  }
  for (unsigned i = 0; i < e.attributes.length; ++i) {
    const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
    if (!IsCodeAttribute(e, *a)) continue;
    if (AttributeExtent(tree, *a, begin, end))
      edits.push_back({begin, end, {}});
    else
      lost = true;
  }
  return true;
}

std::vector<PageEdit> FindCode(const HtmlTree& tree, bool& lost) {
  std::vector<PageEdit> edits;
  WalkTree(tree.document(), [&](const GumboNode* node) {
    const GumboElement* e = ElementOf(node);
    return !e || FindElementCode(tree, *e, edits, lost);
  });
  return edits;
}

// gumbo knows no picture element: its name is read from its start tag.
bool IsPicture(const GumboNode* node) {
  const GumboElement* e = ElementOf(node);
  if (!e || e->tag != GUMBO_TAG_UNKNOWN || e->tag_namespace != GUMBO_NAMESPACE_HTML) return false;
  GumboStringPiece name = e->original_tag;
  if (name.length == 0) return false;
  gumbo_tag_from_original_text(&name);
  constexpr std::string_view kPicture = "picture";
  if (name.length != kPicture.size()) return false;
  for (std::size_t i = 0; i < name.length; ++i)
    if ((name.data[i] | 0x20) != kPicture[i]) return false;
  return true;
}

struct SrcsetCandidate {
  std::string address;
  std::string descriptor;
};

// The first image candidate of a srcset value, as the HTML standard's
// srcset parser takes it apart.
SrcsetCandidate FirstCandidate(std::string_view value) {
  auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
  };
  std::size_t pos = 0;
  while (pos < value.size() && (isSpace(value[pos]) || value[pos] == ',')) ++pos;
  std::size_t start = pos;
  while (pos < value.size() && !isSpace(value[pos])) ++pos;
  SrcsetCandidate c;
  c.address = std::string(value.substr(start, pos - start));
  if (!c.address.empty() && c.address.back() == ',') {
    while (!c.address.empty() && c.address.back() == ',') c.address.pop_back();
    return c;
  }
  while (pos < value.size() && isSpace(value[pos])) ++pos;
  start = pos;
  int parens = 0;
  while (pos < value.size() && (value[pos] != ',' || parens > 0)) {
    if (value[pos] == '(') ++parens;
    if (value[pos] == ')' && parens > 0) --parens;
    ++pos;
  }
  std::string_view descriptor = value.substr(start, pos - start);
  while (!descriptor.empty() && isSpace(descriptor.back())) descriptor.remove_suffix(1);
  c.descriptor = std::string(descriptor);
  return c;
}

bool HasToken(std::string_view list, std::string_view token) {
  const std::string lower = LowerAscii(list);
  std::size_t pos = 0;
  while (pos < lower.size()) {
    while (pos < lower.size() && static_cast<unsigned char>(lower[pos]) <= 0x20) ++pos;
    std::size_t end = pos;
    while (end < lower.size() && static_cast<unsigned char>(lower[end]) > 0x20) ++end;
    if (std::string_view(lower).substr(pos, end - pos) == token) return true;
    pos = end;
  }
  return false;
}

const GumboNode* ChildElement(const GumboNode* parent, GumboTag tag) {
  const GumboVector* children = parent ? ChildrenOf(parent) : nullptr;
  if (!children) return nullptr;
  for (unsigned i = 0; i < children->length; ++i) {
    const auto* child = static_cast<const GumboNode*>(children->data[i]);
    if (const GumboElement* e = ElementOf(child); e && e->tag == tag) return child;
  }
  return nullptr;
}

// Where the policy goes: right after the page's own <head> tag, else
// before the first thing the page holds, which opens the head the parser
// makes itself.
std::size_t PolicyPlace(const HtmlTree& tree) {
  const GumboNode* html = ChildElement(tree.document(), GUMBO_TAG_HTML);
  const GumboNode* head = ChildElement(html, GUMBO_TAG_HEAD);
  if (head && head->v.element.original_tag.length > 0 && Within(tree, head->v.element.original_tag))
    return tree.offsetOf(head->v.element.original_tag.data) + head->v.element.original_tag.length;
  // Never before a byte order mark, which only counts at the very start.
  const std::size_t mark = tree.bytes().substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  std::size_t first = tree.bytes().size();
  WalkTree(html, [&](const GumboNode* node) {
    if (node == html) return true;
    const GumboStringPiece* piece = nullptr;
    if (const GumboElement* e = ElementOf(node))
      piece = &e->original_tag;
    else if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
             node->type == GUMBO_NODE_CDATA || node->type == GUMBO_NODE_COMMENT)
      piece = &node->v.text.original_text;
    if (piece && piece->length > 0 && Within(tree, *piece))
      first = std::min(first, tree.offsetOf(piece->data));
    return true;
  });
  // A page of nothing the parser keeps: at its start, since at its end an
  // unclosed tag would take the policy in.
  if (first == tree.bytes().size()) first = mark;
  return std::max(first, mark);
}

// The first base element's address, resolved against the page's.
std::string BaseAddress(const HtmlTree& tree, std::string_view pageAddress, bool& found) {
  std::string base;
  WalkTree(tree.document(), [&](const GumboNode* node) {
    const GumboElement* e = ElementOf(node);
    if (found || !e) return !found;
    if (e->tag == GUMBO_TAG_BASE && IsHtml(*e)) {
      if (const GumboAttribute* href = FindAttribute(*e, "href")) {
        found = true;
        base = ResolveReference(pageAddress, CleanUrlValue(href->value));
      }
    }
    return true;
  });
  return base;
}

bool NoAsciiSuperset(std::string_view charset) {
  return charset == "utf-16le" || charset == "utf-16be" || charset == "iso-2022-jp" ||
         charset == "csiso2022jp";
}

std::string WithoutEscapes(std::string_view page) {
  std::string out;
  out.reserve(page.size());
  for (char c : page)
    if (c != '\x1B') out += c;
  return out;
}

std::string PreparedPage(std::string_view page, std::string& charset) {
  // Pages in an encoding whose bytes are no ASCII superset are read by the
  // parser after a conversion, and kept as UTF-8 under a byte order mark,
  // which every browser obeys. No other text holds an escape byte; without
  // them no browser takes the page for ISO-2022-JP and reads tags the
  // parser did not see. The escapes may have hidden a declaration, so the
  // page is looked at once more without them.
  std::string prepared(page);
  for (int look = 0; look < 2; ++look) {
    charset = DeclaredCharset(prepared);
    if (NoAsciiSuperset(charset)) {
      prepared = "\xEF\xBB\xBF" + DecodeToUtf8(prepared, charset);
      charset = "utf-8";
    }
    prepared = WithoutEscapes(prepared);
  }
  return prepared;
}

}  // namespace

std::string ApplyEdits(std::string_view page, std::vector<PageEdit> edits) {
  std::stable_sort(edits.begin(), edits.end(), [](const PageEdit& a, const PageEdit& b) {
    return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
  });
  std::string out;
  out.reserve(page.size());
  std::size_t at = 0;
  for (const PageEdit& e : edits) {
    if (e.begin < at || e.end > page.size() || e.end < e.begin) continue;
    out.append(page.substr(at, e.begin - at));
    out += e.replacement;
    at = e.end;
  }
  out.append(page.substr(at));
  return out;
}

std::vector<PageEdit> CodeEdits(std::string_view page) {
  HtmlTree tree(page);
  if (!tree.parsed()) return {{0, page.size(), {}}};
  bool lost = false;
  std::vector<PageEdit> edits = FindCode(tree, lost);
  if (lost) return {{0, page.size(), {}}};
  return edits;
}

ArticleRewrite::ArticleRewrite(std::string_view page, std::string_view pageAddress) {
  page_ = PreparedPage(page, charset_);
  read(pageAddress);
}

// One reading of the page, the first: what runs code, what the page
// refers to, and the links a base element made relative.
class ArticleRewrite::Reading {
 public:
  Reading(ArticleRewrite& rewrite, const HtmlTree& tree, std::string base, bool hasBase)
      : r_(rewrite), tree_(tree), base_(std::move(base)), hasBase_(hasBase) {}

  // False when the element's children need no look.
  bool element(const GumboNode* node, int templates) {
    const GumboElement* e = ElementOf(node);
    if (!e) return true;
    if (!FindElementCode(tree_, *e, r_.fixed_, lost)) return false;
    if (!IsHtml(*e) || templates > 0 || node->type == GUMBO_NODE_TEMPLATE) return true;
    if (e->tag == GUMBO_TAG_IMG) {
      if (const GumboAttribute* src = FindAttribute(*e, "src"); src && !IsCodeAttribute(*e, *src))
        site(*src, src->value, ResourceKind::kImage, {});
      sourceSet(*e);
    } else if (e->tag == GUMBO_TAG_SOURCE && IsPicture(node->parent)) {
      // A browser takes a picture's first fitting source over its img.
      sourceSet(*e);
    } else if (e->tag == GUMBO_TAG_LINK) {
      const GumboAttribute* rel = FindAttribute(*e, "rel");
      const GumboAttribute* href = FindAttribute(*e, "href");
      if (rel && href && HasToken(rel->value, "stylesheet") && !IsCodeAttribute(*e, *href))
        site(*href, href->value, ResourceKind::kStyleSheet, {});
    } else if (hasBase_ && (e->tag == GUMBO_TAG_A || e->tag == GUMBO_TAG_AREA)) {
      keepLeading(*e);
    }
    return true;
  }

  bool lost = false;  // code whose bytes cannot be found

 private:
  void site(const GumboAttribute& a, std::string_view reference, ResourceKind kind,
            const std::string& descriptor) {
    const std::string cleaned = CleanUrlValue(reference);
    const std::string address = FetchableAddress(ResolveReference(base_, cleaned));
    if (address.empty()) {
      const std::string scheme = SchemeOf(cleaned);
      if (!scheme.empty() && scheme != "data" && r_.unfetchable_.size() < kMostNamed)
        r_.unfetchable_.push_back(cleaned);
      return;
    }
    // An address with bytes that were not text cannot be known for sure.
    if (address.find("\xEF\xBF\xBD") != std::string::npos) return;
    if (a.original_value.length == 0 || !Within(tree_, a.original_value)) return;
    auto [it, added] = known_.emplace(address, r_.resources_.size());
    if (added) r_.resources_.push_back({address, kind});
    const std::size_t begin = tree_.offsetOf(a.original_value.data);
    r_.sites_.push_back({begin, begin + a.original_value.length, it->second,
                         descriptor.empty() ? std::string() : " " + descriptor});
  }

  // A srcset's first candidate; the others go when it has a local copy.
  void sourceSet(const GumboElement& e) {
    const GumboAttribute* srcset = FindAttribute(e, "srcset");
    if (!srcset || IsCodeAttribute(e, *srcset)) return;
    SrcsetCandidate first = FirstCandidate(srcset->value);
    if (!first.address.empty())
      site(*srcset, first.address, ResourceKind::kImage, first.descriptor);
  }

  // Without its base element a relative link would lead into the news
  // folder; it keeps leading where the page meant.
  void keepLeading(const GumboElement& e) {
    const GumboAttribute* href = FindAttribute(e, "href");
    const std::string cleaned = href ? CleanUrlValue(href->value) : std::string();
    if (cleaned.empty() || cleaned[0] == '#' || !SchemeOf(cleaned).empty() ||
        href->original_value.length == 0 || !Within(tree_, href->original_value))
      return;
    const std::size_t begin = tree_.offsetOf(href->original_value.data);
    r_.fixed_.push_back({begin, begin + href->original_value.length,
                         QuotedValue(AddressText(ResolveReference(base_, cleaned)))});
  }

  ArticleRewrite& r_;
  const HtmlTree& tree_;
  const std::string base_;
  const bool hasBase_;
  std::map<std::string, std::size_t> known_;  // address, its resource
};

void ArticleRewrite::read(std::string_view pageAddress) {
  HtmlTree tree(page_);
  if (!tree.parsed()) return;
  bool hasBase = false;
  std::string base = BaseAddress(tree, pageAddress, hasBase);
  if (base.empty()) base = std::string(pageAddress);
  Reading reading(*this, tree, std::move(base), hasBase);
  // What a template holds is not shown: its code goes, nothing is fetched.
  int templates = 0;
  WalkTree(
      tree.document(),
      [&](const GumboNode* node) {
        if (!reading.element(node, templates)) return false;
        if (node->type == GUMBO_NODE_TEMPLATE) ++templates;
        return true;
      },
      [&](const GumboNode* node) {
        if (node->type == GUMBO_NODE_TEMPLATE) --templates;
      });
  if (reading.lost) {
    fixed_.clear();
    sites_.clear();
    resources_.clear();
    unfetchable_.clear();
    return;
  }
  const std::size_t policy = PolicyPlace(tree);
  fixed_.push_back({policy, policy, std::string(kStoredPagePolicy)});
  readable_ = true;
}

namespace {

// Reads page again until a reading finds nothing to take out; false when
// it cannot be brought there within the readings.
bool CleanUp(std::string& page) {
  for (int reading = 0; reading < kCleanupReadings; ++reading) {
    HtmlTree tree(page);
    if (!tree.parsed()) return false;
    bool lost = false;
    std::vector<PageEdit> code = FindCode(tree, lost);
    if (lost) return false;
    if (code.empty()) return true;
    page = ApplyEdits(page, std::move(code));
  }
  return false;
}

}  // namespace

std::string ArticleRewrite::apply(const std::map<std::string, std::string>& localRefs) const {
  if (!readable_) return TextForm(page_, charset_);
  std::vector<PageEdit> edits = fixed_;
  for (const Site& s : sites_) {
    auto it = localRefs.find(resources_[s.resource].address);
    if (it != localRefs.end())
      edits.push_back({s.begin, s.end, QuotedValue(it->second + s.descriptor)});
  }
  std::string page = ApplyEdits(page_, std::move(edits));
  if (!CleanUp(page)) return TextForm(page, charset_);
  // What was taken out may have hidden a declaration that a browser would
  // now find: the page is then kept in UTF-8 under a byte order mark, read
  // as it was before, so that it is read as it was checked.
  if (NoAsciiSuperset(DeclaredCharset(page))) {
    page = "\xEF\xBB\xBF" + WithoutEscapes(DecodeToUtf8(page, charset_));
    if (!CleanUp(page)) return TextForm(page, "utf-8");
  }
  return page;
}

}  // namespace pw
