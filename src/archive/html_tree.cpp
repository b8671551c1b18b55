/*
 * Decides by one scan over the tags whether a page is cheap enough to parse, then has gumbo build
 * its tree and gives access to the nodes. The HtmlTree constructor runs IsParseable first, so a
 * refused page leaves output_ null and parsed() false. The node helpers treat a template like an
 * element, which lets WalkTree descend into both.
 */
#include "archive/html_tree.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace pw {

namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Elements that never hold others.
bool IsVoid(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "area", "base", "br",    "col",    "embed", "hr",  "img",    "input",
      "link", "meta", "param", "source", "track", "wbr", "keygen", "frame"};
  for (std::string_view n : kNames)
    if (name == n) return true;
  return false;
}

// Elements that the parser closes at the next start tag of their kind.
bool ClosesItsKind(std::string_view name) {
  static constexpr std::string_view kNames[] = {"p",  "li", "dt",     "dd",      "tr",
                                                "td", "th", "option", "optgroup"};
  for (std::string_view n : kNames)
    if (name == n) return true;
  return false;
}

std::string LowerName(std::string_view bytes, std::size_t at) {
  std::string name;
  // Names are cut at 16 characters, so longer ones that begin alike share one count in
  // IsParseable.
  while (at < bytes.size() && name.size() < 16) {
    char c = bytes[at];
    if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') break;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    name += c;
    ++at;
  }
  return name;
}

}  // namespace

bool IsParseable(std::string_view bytes) {
  if (bytes.size() > kLargestParsedPage) return false;
  // How many elements of each name are open, as far as the tags tell.
  std::unordered_map<std::string, std::size_t> open;
  std::size_t tags = 0;
  std::size_t depth = 0;
  std::size_t work = 0;
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  for (const char* p = begin; p < end;) {
    const void* found = std::memchr(p, '<', static_cast<std::size_t>(end - p));
    if (!found) break;
    p = static_cast<const char*>(found) + 1;
    if (p >= end) break;
    const bool closing = *p == '/';
    // Only a letter after "<" or "</" makes a tag here; "<!--" and "a < 3" are passed over.
    if (closing && (p + 1 >= end || !IsAsciiLetter(p[1]))) continue;
    if (!closing && !IsAsciiLetter(*p)) continue;
    // For an end tag, closing adds 1 to the offset and so skips the slash.
    const std::string name = LowerName(bytes, static_cast<std::size_t>(p - begin) + closing);
    if (IsVoid(name)) {
      if (!closing && ++tags > kMostParsedTags) return false;
      continue;
    }
    // depth is the sum of these counts. End tags are matched by name alone, whatever the order in
    // which the elements were opened.
    std::size_t& count = open[name];
    if (closing) {
      // An end tag without its start tag is ignored by the parser.
      if (count > 0) {
        --count;
        --depth;
      }
      continue;
    }
    if (++tags > kMostParsedTags) return false;
    // Adds the depth before this tag's own, so 10,000 nested elements cost 0 + 1 + ... + 9,999 =
    // 49,995,000 steps, just within the budget; one more start tag inside them would exceed it.
    work += depth;
    if (work > kParseWorkBudget) return false;
    // The new element takes the place of the open one: 20,000 "<li>" without end tags add a depth
    // of 1, not 20,000.
    if (count > 0 && ClosesItsKind(name)) continue;
    ++count;
    if (++depth > kDeepestParsedNesting) return false;
  }
  return true;
}

HtmlTree::HtmlTree(std::string_view bytes) : bytes_(bytes) {
  if (!IsParseable(bytes)) return;
  GumboOptions options = kGumboDefaultOptions;
  // The parse errors are of no use here, and a broken page has many.
  options.max_errors = 0;
  output_ = gumbo_parse_with_options(&options, bytes.data(), bytes.size());
}

HtmlTree::~HtmlTree() {
  // The constructor changes only max_errors in its copy of the default options, so the defaults
  // still name the matching deallocator.
  if (output_) gumbo_destroy_output(&kGumboDefaultOptions, output_);
}

// Text, comment and similar nodes keep no child vector in gumbo's union v, so the type must be
// checked before it is read.
const GumboVector* ChildrenOf(const GumboNode* node) {
  switch (node->type) {
    case GUMBO_NODE_DOCUMENT: return &node->v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: return &node->v.element.children;
    default: return nullptr;
  }
}

const GumboElement* ElementOf(const GumboNode* node) {
  return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE ? &node->v.element
                                                                               : nullptr;
}

const GumboAttribute* FindAttribute(const GumboElement& element, const char* name) {
  for (unsigned i = 0; i < element.attributes.length; ++i) {
    const auto* a = static_cast<const GumboAttribute*>(element.attributes.data[i]);
    if (std::strcmp(a->name, name) == 0) return a;
  }
  return nullptr;
}

}  // namespace pw
