#include "archive/article_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "app/workspace.h"
#include "archive/html_tree.h"
#include "lists/article_charset.h"
#include "lists/article_path.h"
#include "platform/charset_decoding.h"
#include "platform/shared_library.h"

namespace pw {

namespace {

// What an element is to the text: hidden (what a browser does not show;
// the head's title is taken on its own), inline (within a line of text,
// setting no word apart), or a block that does.
enum class Kind { kBlock, kHidden, kInline, kHead, kTitle, kBody };

Kind KindOf(const xmlChar* name) {
  static const std::unordered_map<std::string_view, Kind> kinds = [] {
    std::unordered_map<std::string_view, Kind> m;
    for (const char* n :
         {"script", "style", "noscript", "template", "iframe", "noembed", "noframes", "object"})
      m.emplace(n, Kind::kHidden);
    for (const char* n :
         {"a",    "abbr",   "b",      "bdi", "bdo",  "big",  "cite", "code", "data", "dfn",
          "em",   "font",   "i",      "kbd", "mark", "nobr", "q",    "s",    "samp", "small",
          "span", "strike", "strong", "sub", "sup",  "time", "tt",   "u",    "var"})
      m.emplace(n, Kind::kInline);
    m.emplace("head", Kind::kHead);
    m.emplace("title", Kind::kTitle);
    m.emplace("body", Kind::kBody);
    return m;
  }();
  const auto it = kinds.find(reinterpret_cast<const char*>(name));
  return it == kinds.end() ? Kind::kBlock : it->second;
}

void Separate(std::string& text) {
  if (!text.empty() && text.back() != ' ') text += ' ';
}

bool IsBlank(const xmlChar* bytes, int length) {
  for (int i = 0; i < length; ++i)
    if (std::strchr(" \t\n\r\f", bytes[i]) == nullptr) return false;
  return true;
}

// The text as the parser's events come: the title apart, and the body's
// text outside hidden elements.
struct Reader {
  std::string title;
  std::string body;
  int hidden = 0;   // hidden elements open around the parser's place
  int inTitle = 0;  // title elements open outside the body
  bool inBody = false;

  static Reader& Of(void* context) {
    return *static_cast<Reader*>(static_cast<htmlParserCtxtPtr>(context)->_private);
  }
  static void Start(void* context, const xmlChar* name, const xmlChar**) {
    Reader& r = Of(context);
    const Kind kind = KindOf(name);
    if (kind == Kind::kBody) r.inBody = true;
    if (kind == Kind::kTitle && !r.inBody) ++r.inTitle;
    if (kind == Kind::kHidden || kind == Kind::kHead)
      ++r.hidden;
    else if (r.hidden == 0 && kind != Kind::kInline)
      Separate(r.body);
  }
  static void End(void* context, const xmlChar* name) {
    Reader& r = Of(context);
    const Kind kind = KindOf(name);
    if (kind == Kind::kTitle && r.inTitle > 0) {
      --r.inTitle;
      Separate(r.title);
    }
    if (kind == Kind::kHidden || kind == Kind::kHead) {
      if (r.hidden > 0) --r.hidden;
    } else if (r.hidden == 0 && kind != Kind::kInline) {
      Separate(r.body);
    }
  }
  static void Characters(void* context, const xmlChar* bytes, int length) {
    Reader& r = Of(context);
    if (r.inTitle > 0) {
      r.title.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
      return;
    }
    if (r.hidden > 0) return;
    if (IsBlank(bytes, length))
      Separate(r.body);
    else
      r.body.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  }
};

// The parser's complaints go here, never to the standard error. An end tag
// that closes nothing still ends a block where a browser reads one (an
// empty paragraph for a stray "</p>"), so that the words beside it stay
// apart.
void OnError(void* context, xmlErrorPtr error) {
  if (!context || !error || error->code != XML_ERR_TAG_NAME_MISMATCH || !error->str1) return;
  Reader& r = Reader::Of(context);
  const Kind kind = KindOf(reinterpret_cast<const xmlChar*>(error->str1));
  if (r.hidden == 0 && r.inTitle == 0 && kind == Kind::kBlock) Separate(r.body);
}

const xmlSAXHandler& Handler() {
  static const xmlSAXHandler handler = [] {
    xmlSAXHandler h{};
    h.startElement = Reader::Start;
    h.endElement = Reader::End;
    h.characters = Reader::Characters;
    h.ignorableWhitespace = Reader::Characters;
    h.cdataBlock = Reader::Characters;
    h.initialized = XML_SAX2_MAGIC;
    h.serror = OnError;
    return h;
  }();
  return handler;
}

// libxml2's functions that the reader calls: the library is opened at the
// first page read, not at every start of the program.
struct LibXml2 {
  decltype(&xmlInitParser) initParser = nullptr;
  decltype(&htmlCreateMemoryParserCtxt) createContext = nullptr;
  decltype(&xmlSwitchEncoding) switchEncoding = nullptr;
  decltype(&htmlCtxtUseOptions) useOptions = nullptr;
  decltype(&htmlParseDocument) parseDocument = nullptr;
  decltype(&htmlFreeParserCtxt) freeContext = nullptr;
};

// Null when the library cannot be had.
const LibXml2* Library() {
  static const LibXml2* loaded = []() -> const LibXml2* {
    static const SharedLibrary library("libxml2.so.2");
    static LibXml2 x;
    if (!library.opened()) return nullptr;
    SharedLibrary::Binder bind(library);
    bind("xmlInitParser", x.initParser);
    bind("htmlCreateMemoryParserCtxt", x.createContext);
    bind("xmlSwitchEncoding", x.switchEncoding);
    bind("htmlCtxtUseOptions", x.useOptions);
    bind("htmlParseDocument", x.parseDocument);
    bind("htmlFreeParserCtxt", x.freeContext);
    if (!bind.missing().empty()) return nullptr;
    // Before any thread parses: the parser's tables are set up once.
    x.initParser();
    return &x;
  }();
  return loaded;
}

// Parses utf8 into r; false when the parser could not be had.
bool Read(const std::string& utf8, Reader& r) {
  const LibXml2* xml = Library();
  if (!xml) return false;
  htmlParserCtxtPtr context = xml->createContext(utf8.data(), static_cast<int>(utf8.size()));
  if (!context) return false;
  std::memcpy(context->sax, &Handler(), sizeof(xmlSAXHandler));
  context->_private = &r;
  context->userData = context;
  // The page is UTF-8 by now, whatever its meta element says; nothing is
  // fetched and no error printed.
  xml->switchEncoding(context, XML_CHAR_ENCODING_UTF8);
  xml->useOptions(context, HTML_PARSE_NONET | HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC |
                               HTML_PARSE_NODEFDTD);
  xml->parseDocument(context);
  xml->freeContext(context);
  return true;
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

Kind KindOf(GumboTag tag) {
  return KindOf(reinterpret_cast<const xmlChar*>(gumbo_normalized_tagname(tag)));
}

}  // namespace

std::string TreeText(const std::string& utf8) {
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
            const Kind kind = KindOf(node->v.element.tag);
            if (kind == Kind::kHidden || kind == Kind::kHead) return false;
            if (kind != Kind::kInline) Separate(text);
            return true;
          }
          case GUMBO_NODE_DOCUMENT: return true;
          default: return false;
        }
      },
      [&](const GumboNode* node) {
        if (node->type == GUMBO_NODE_ELEMENT && KindOf(node->v.element.tag) != Kind::kInline)
          Separate(text);
      });
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

Status ReadArticleText(FileSystem& files, const std::string& newsDir, const std::string& fileName,
                       std::uint64_t limit, std::string& text) {
  const std::string path = DataFilePath(newsDir, fileName);
  if (path.empty()) return Status::NotFound("Not an article in the news folder: " + fileName);
  std::string bytes;
  Status s = ReadArticle(files, path, limit, bytes);
  if (s.ok()) text = ArticleText(bytes);
  return s;
}

std::string ArticleText(std::string_view page) {
  std::string utf8 = DecodeToUtf8(page, DeclaredCharset(page));
  // The same bounds as for the tree of the page, so that what cannot be
  // indexed as text is the same page whichever parser reads it.
  if (!IsParseable(utf8)) return utf8;
  // libxml2 stops at a NUL byte, where a browser passes over it.
  if (utf8.find('\0') != std::string::npos) std::erase(utf8, '\0');
  Reader r;
  r.body.reserve(utf8.size() / 2);
  if (!Read(utf8, r)) return TreeText(utf8);
  std::string text = std::move(r.title);
  Separate(text);
  text += r.body;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace pw
