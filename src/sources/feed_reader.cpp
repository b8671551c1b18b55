/*
 * Streams RSS or Atom XML through expat and builds one FeedItem at a time. A FeedParser owns a
 * State, whose static handlers receive expat's events; they track the depth, collect the text of
 * one field at a time and call the sink when an item's element ends. The sink's false, a refused
 * root element and a declared entity all stop expat, which then reports an error; the members of
 * State tell these cases apart. ReadFeedFile drives it in blocks, asking for a buffer before each
 * parseBuffer.
 */
#include "sources/feed_reader.h"

#include <expat.h>

#include <string>

#include "platform/line_reader.h"
#include "sources/feed_dates.h"

namespace pw {

namespace {

// Names as expat gives them with namespaces on: "uri" + kNamespaceMark +
// "local", or the local name alone outside any namespace.
constexpr char kNamespaceMark = '\x01';
// The mark is part of the prefix, so a namespace that merely begins with this URI does not match.
constexpr std::string_view kAtomNamespace = "http://www.w3.org/2005/Atom\x01";
constexpr std::size_t kReadBlock = 128 * 1024;

enum class Kind { kUnknown, kRss, kAtom };

// What an item's child element is taken for.
enum class Field { kNone, kTitle, kLink, kDate, kPublished, kUpdated };

// The local name of an element in Atom's namespace; empty for all others, which then equals none
// of the names compared with it.
std::string_view AtomName(std::string_view name) {
  return name.starts_with(kAtomNamespace) ? name.substr(kAtomNamespace.size()) : std::string_view();
}

}  // namespace

struct FeedParser::State {
  // expat keeps this pointer for its handlers, so a State must stay at one address; FeedParser
  // holds it through a unique_ptr.
  explicit State(FeedItemSink s) : sink(std::move(s)) {
    parser = XML_ParserCreateNS(nullptr, kNamespaceMark);
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &State::Start, &State::End);
    XML_SetCharacterDataHandler(parser, &State::Text);
    XML_SetEntityDeclHandler(parser, &State::EntityDecl);
    // Parameter entities, and with them any external DTD, are never read.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  }
  ~State() { XML_ParserFree(parser); }

  static void Start(void* data, const XML_Char* name, const XML_Char** attributes) {
    static_cast<State*>(data)->start(name, attributes);
  }
  static void End(void* data, const XML_Char*) { static_cast<State*>(data)->end(); }
  // expat may deliver one run of text in several calls, so the pieces are appended, up to
  // kFeedTextLimit bytes. Text in elements nested inside the field is collected too, as field
  // stays set until its own end.
  static void Text(void* data, const XML_Char* text, int length) {
    State& s = *static_cast<State*>(data);
    if (s.field == Field::kNone) return;
    std::string& target = s.fieldText;
    if (target.size() < kFeedTextLimit)
      target.append(text, std::min(static_cast<std::size_t>(length), kFeedTextLimit - target.size()));
  }
  static void EntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                         const XML_Char*, const XML_Char*, const XML_Char*) {
    State& s = *static_cast<State*>(data);
    s.refusal = "it declares entities, which are not expanded";
    // XML_FALSE makes the stop final, so the parse call returns an error and status() finds the
    // refusal.
    XML_StopParser(s.parser, XML_FALSE);
  }

  void start(std::string_view name, const XML_Char** attributes) {
    ++depth;
    if (depth == 1) {
      if (name == "rss") kind = Kind::kRss;
      if (AtomName(name) == "feed") kind = Kind::kAtom;
      if (kind == Kind::kUnknown) {
        refusal = "it is neither RSS nor Atom (its root element is " + RootName(name) + ")";
        XML_StopParser(parser, XML_FALSE);
      }
      return;
    }
    const bool rss = kind == Kind::kRss;
    // Counts the root as depth 1: RSS nests rss, channel, item, so an item is at 3 and its fields
    // at 4; Atom nests feed, entry, so 2 and 3. The same name at another depth is ignored.
    if (depth == (rss ? 3 : 2) && (rss ? name == "item" : AtomName(name) == "entry")) {
      inItem = true;
      // Clears what the former item left, so an item without a link or date does not inherit one.
      item = {};
      alternate.reset();
      plain.reset();
      dates = {};
      return;
    }
    if (!inItem || depth != (rss ? 4 : 3) || field != Field::kNone) return;
    fieldDepth = depth;
    fieldText.clear();
    if (rss) {
      // Compared with the bare name, so a title or link from a namespace, which expat prefixes
      // with its URI, is passed over.
      if (name == "title") field = Field::kTitle;
      if (name == "link") field = Field::kLink;
      if (name == "pubDate") field = Field::kDate;
      return;
    }
    const std::string_view local = AtomName(name);
    if (local == "title") field = Field::kTitle;
    if (local == "published") field = Field::kPublished;
    if (local == "updated") field = Field::kUpdated;
    // The address is in an attribute, so field stays kNone and the element's text is not
    // collected.
    if (local == "link") atomLink(attributes);
  }

  void atomLink(const XML_Char** attributes) {
    const char* rel = nullptr;
    const char* href = nullptr;
    // expat gives names and values in turn, ended by a null; both are gathered first because rel
    // may stand after href.
    for (int i = 0; attributes[i] != nullptr; i += 2) {
      const std::string_view attribute = attributes[i];
      if (attribute == "rel") rel = attributes[i + 1];
      if (attribute == "href") href = attributes[i + 1];
    }
    if (href == nullptr) return;
    if (rel == nullptr && !plain) plain = std::string(href).substr(0, kFeedTextLimit);
    if (rel != nullptr && std::string_view(rel) == "alternate" && !alternate)
      alternate = std::string(href).substr(0, kFeedTextLimit);
  }

  void end() {
    // depth is lowered only at the bottom, so here it is still that of the element ending and
    // matches the depth start() noted.
    if (field != Field::kNone && depth == fieldDepth) takeField();
    const bool rss = kind == Kind::kRss;
    if (inItem && depth == (rss ? 3 : 2)) {
      inItem = false;
      // Chosen only now, since an alternate link may follow a plain one.
      if (!rss) item.link = alternate ? *alternate : plain.value_or("");
      item.date = rss ? ParseRfc822Date(dates.date) : AtomDate();
      if (!sink(item)) {
        stoppedBySink = true;
        XML_StopParser(parser, XML_FALSE);
      }
    }
    --depth;
  }

  // When an item has a field twice, the later text replaces the earlier.
  void takeField() {
    switch (field) {
      case Field::kTitle: item.title = std::move(fieldText); break;
      case Field::kLink: item.link = Trimmed(fieldText); break;
      case Field::kDate: dates.date = std::move(fieldText); break;
      case Field::kPublished: dates.published = std::move(fieldText); break;
      case Field::kUpdated: dates.updated = std::move(fieldText); break;
      case Field::kNone: break;
    }
    field = Field::kNone;
    fieldText.clear();
  }

  std::optional<std::int64_t> AtomDate() const {
    if (std::optional<std::int64_t> published = ParseRfc3339Date(dates.published)) return published;
    return ParseRfc3339Date(dates.updated);
  }

  static std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
  }

  static std::string RootName(std::string_view name) {
    const std::size_t mark = name.find(kNamespaceMark);
    return std::string(mark == std::string_view::npos ? name : name.substr(mark + 1));
  }

  Status status() const {
    if (!refusal.empty()) return Status::Error("the feed is not read: " + refusal);
    // expat counts columns from 0, hence the + 1.
    return Status::Error("the feed does not parse (line " +
                         std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                         std::to_string(XML_GetCurrentColumnNumber(parser) + 1) + ": " +
                         XML_ErrorString(XML_GetErrorCode(parser)) + ")");
  }

  XML_Parser parser = nullptr;
  FeedItemSink sink;
  Kind kind = Kind::kUnknown;
  int depth = 0;
  bool inItem = false;
  Field field = Field::kNone;
  int fieldDepth = 0;
  std::string fieldText;
  FeedItem item;
  std::optional<std::string> alternate;
  std::optional<std::string> plain;
  struct {
    std::string date;
    std::string published;
    std::string updated;
  } dates;
  std::string refusal;
  bool stoppedBySink = false;
  bool failed = false;
};

FeedParser::FeedParser(FeedItemSink sink) : state_(std::make_unique<State>(std::move(sink))) {}

FeedParser::~FeedParser() = default;

bool FeedParser::stopped() const {
  return state_->stoppedBySink;
}

Status FeedParser::parse(std::string_view bytes, bool last) {
  State& s = *state_;
  if (s.failed) return Status::Error("the feed does not parse");
  if (s.stoppedBySink) return Status::Ok();
  // expat takes an int of bytes at a time.
  constexpr std::size_t kMaxPiece = std::size_t{1} << 30;
  // Runs once even for empty bytes, so that an empty last piece still tells expat the feed has
  // ended.
  do {
    const std::size_t piece = std::min(bytes.size(), kMaxPiece);
    const bool final = last && piece == bytes.size();
    if (XML_Parse(s.parser, bytes.data(), static_cast<int>(piece), final ? 1 : 0) ==
        XML_STATUS_ERROR) {
      if (s.stoppedBySink) return Status::Ok();
      s.failed = true;
      return s.status();
    }
    bytes.remove_prefix(piece);
  } while (!bytes.empty());
  if (last && s.kind == Kind::kUnknown) {
    s.failed = true;
    return Status::Error("the feed is empty");
  }
  return Status::Ok();
}

char* FeedParser::buffer(std::size_t size) {
  return static_cast<char*>(XML_GetBuffer(state_->parser, static_cast<int>(size)));
}

Status FeedParser::parseBuffer(std::size_t size, bool last) {
  State& s = *state_;
  if (s.failed) return Status::Error("the feed does not parse");
  if (s.stoppedBySink) return Status::Ok();
  if (XML_ParseBuffer(s.parser, static_cast<int>(size), last ? 1 : 0) == XML_STATUS_ERROR) {
    if (s.stoppedBySink) return Status::Ok();
    s.failed = true;
    return s.status();
  }
  return Status::Ok();
}

Status ReadFeed(std::string_view bytes, const FeedItemSink& sink) {
  FeedParser parser(sink);
  return parser.parse(bytes, true);
}

FeedFileRead ReadFeedFile(FileSystem& files, const std::string& path, const FeedItemSink& sink) {
  FeedFileRead read;
  std::unique_ptr<ReadableFile> file;
  read.file = OpenPlainFile(files, path, file);
  if (!read.file.ok()) return read;
  FeedParser parser(sink);
  for (std::uint64_t offset = 0;;) {
    // Read straight into the parser's own buffer: no copy of the feed.
    char* buffer = parser.buffer(kReadBlock);
    if (buffer == nullptr) {
      read.feed = Status::Error("the feed is not read: no memory for it");
      return read;
    }
    std::size_t got = 0;
    read.file = file->readAt(offset, buffer, kReadBlock, got);
    // Items from earlier blocks have already reached the sink when a later read fails.
    if (!read.file.ok()) return read;
    offset += got;
    // A short read marks the end. A file of exactly 262144 bytes gives two full blocks, then a
    // read of 0 bytes that ends the parse.
    const bool last = got < kReadBlock;
    read.feed = parser.parseBuffer(got, last);
    if (!read.feed.ok() || parser.stopped() || last) return read;
  }
}

}  // namespace pw
