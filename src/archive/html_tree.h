// A page parsed with gumbo, the HTML parser that follows the browsers'
// parsing rules, so that what the archive finds in a page is what a
// browser would build from the same bytes. gumbo reads UTF-8; other bytes
// of an ASCII-compatible page leave its tags and attributes where they are.
//
// gumbo's tree building costs time in proportion to the nesting depth at
// each tag, and its memory grows with the number of nodes, so a page that
// would cost too much is not parsed: a cheap count over its bytes bounds
// both first. Owns the tree; the bytes must outlive it. One thread at a
// time; separate trees on separate threads are fine.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace pw {

// Larger pages are not parsed (no article is this large).
inline constexpr std::size_t kLargestParsedPage = std::size_t{8} << 20;

// True when bytes can be parsed within the bounds above: at most this many
// start tags, no deeper nesting than kDeepestParsedNesting, and no more
// than kParseWorkBudget steps of depth summed over the tags. The counts
// over-estimate (tags in comments and scripts count, end tags that a
// browser would ignore close), which only makes the bound safe.
bool IsParseable(std::string_view bytes);
inline constexpr std::size_t kMostParsedTags = 1'000'000;
inline constexpr std::size_t kDeepestParsedNesting = 10'000;
inline constexpr std::size_t kParseWorkBudget = 50'000'000;

class HtmlTree {
 public:
  // Parses bytes when IsParseable(bytes); otherwise the tree is empty.
  explicit HtmlTree(std::string_view bytes);
  ~HtmlTree();
  HtmlTree(const HtmlTree&) = delete;
  HtmlTree& operator=(const HtmlTree&) = delete;

  bool parsed() const { return output_ != nullptr; }
  // The document node; null when not parsed.
  const GumboNode* document() const { return output_ ? output_->document : nullptr; }
  // The offset in the bytes of a pointer gumbo gives into them.
  std::size_t offsetOf(const char* p) const { return static_cast<std::size_t>(p - bytes_.data()); }
  std::string_view bytes() const { return bytes_; }

 private:
  std::string_view bytes_;
  GumboOutput* output_ = nullptr;
};

// The children of a document, element or template node; empty for others.
const GumboVector* ChildrenOf(const GumboNode* node);

// An element's (or template's) own part; null for other nodes.
const GumboElement* ElementOf(const GumboNode* node);

// The attribute name (as gumbo gives it, lower case for HTML) or null.
const GumboAttribute* FindAttribute(const GumboElement& element, const char* name);

// Calls enter(node) for every node below root in document order, and
// leave(node) once the children of a node that enter() descended into are
// done; without recursion, since a page may nest deeply. enter returns
// false to pass over the node's children.
template <typename Enter, typename Leave>
void WalkTree(const GumboNode* root, Enter&& enter, Leave&& leave) {
  struct Step {
    const GumboNode* node;
    bool leaving;
  };
  std::vector<Step> stack;
  if (root) stack.push_back({root, false});
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    if (step.leaving) {
      leave(step.node);
      continue;
    }
    if (!enter(step.node)) continue;
    stack.push_back({step.node, true});
    if (const GumboVector* children = ChildrenOf(step.node)) {
      for (unsigned i = children->length; i-- > 0;)
        stack.push_back({static_cast<const GumboNode*>(children->data[i]), false});
    }
  }
}

template <typename Enter>
void WalkTree(const GumboNode* root, Enter&& enter) {
  WalkTree(root, std::forward<Enter>(enter), [](const GumboNode*) {});
}

}  // namespace pw
