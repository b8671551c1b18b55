#include "archive/article_text.h"

#include "archive/html_tree.h"
#include "lists/article_charset.h"
#include "platform/charset_decoding.h"

namespace pw {

namespace {

// What a browser does not show as text.
bool IsHidden(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_HEAD:  // its title is taken on its own
      return true;
    default: return false;
  }
}

// Elements within a line of text, which set no word apart.
bool IsInline(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_ABBR:
    case GUMBO_TAG_B:
    case GUMBO_TAG_BDI:
    case GUMBO_TAG_BDO:
    case GUMBO_TAG_BIG:
    case GUMBO_TAG_CITE:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_DATA:
    case GUMBO_TAG_DFN:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_FONT:
    case GUMBO_TAG_I:
    case GUMBO_TAG_KBD:
    case GUMBO_TAG_MARK:
    case GUMBO_TAG_NOBR:
    case GUMBO_TAG_Q:
    case GUMBO_TAG_S:
    case GUMBO_TAG_SAMP:
    case GUMBO_TAG_SMALL:
    case GUMBO_TAG_SPAN:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_SUB:
    case GUMBO_TAG_SUP:
    case GUMBO_TAG_TIME:
    case GUMBO_TAG_TT:
    case GUMBO_TAG_U:
    case GUMBO_TAG_VAR: return true;
    default: return false;
  }
}

void Separate(std::string& text) {
  if (!text.empty() && text.back() != ' ') text += ' ';
}

void AppendTitle(const GumboNode* document, std::string& text) {
  WalkTree(document, [&](const GumboNode* node) {
    if (node->type == GUMBO_NODE_DOCUMENT) return true;
    const GumboElement* e = ElementOf(node);
    if (!e) return false;
    if (e->tag == GUMBO_TAG_BODY) return false;
    if (e->tag != GUMBO_TAG_TITLE) return true;
    for (unsigned i = 0; i < e->children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(e->children.data[i]);
      if (child->type == GUMBO_NODE_TEXT) text += child->v.text.text;
    }
    Separate(text);
    return false;
  });
}

}  // namespace

std::string ArticleText(std::string_view page) {
  std::string utf8 = DecodeToUtf8(page, DeclaredCharset(page));
  HtmlTree tree(utf8);
  if (!tree.parsed()) return utf8;
  std::string text;
  text.reserve(utf8.size() / 2);
  AppendTitle(tree.document(), text);
  WalkTree(
      tree.document(),
      [&](const GumboNode* node) {
        switch (node->type) {
          case GUMBO_NODE_TEXT:
          case GUMBO_NODE_CDATA: text += node->v.text.text; return false;
          case GUMBO_NODE_WHITESPACE: Separate(text); return false;
          case GUMBO_NODE_ELEMENT: {
            const GumboTag tag = node->v.element.tag;
            if (IsHidden(tag)) return false;
            if (!IsInline(tag)) Separate(text);
            return true;
          }
          case GUMBO_NODE_DOCUMENT: return true;
          default: return false;
        }
      },
      [&](const GumboNode* node) {
        if (node->type == GUMBO_NODE_ELEMENT && !IsInline(node->v.element.tag)) Separate(text);
      });
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace pw
