// RSS 2.0 and Atom feeds, told apart by their root element, read with
// expat as a stream: each item (RSS item, Atom entry) is handed on as soon
// as it ends, and only the item in hand is held. Nothing from a document
// type declaration is expanded and nothing outside the feed is read: a
// feed that declares entities is refused, before any could be used.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/status.h"

namespace pw {

// A title or address longer than this is cut here.
inline constexpr std::size_t kFeedTextLimit = 64 * 1024;

struct FeedItem {
  std::string title;  // the text, entities and CDATA undone; UTF-8 as written
  std::string link;   // RSS link; Atom rel="alternate", else the first without rel
  std::optional<std::int64_t> date;  // RSS pubDate, Atom published else updated
};

// Takes each item in feed order; false ends the reading (not a failure).
using FeedItemSink = std::function<bool(const FeedItem& item)>;

class FeedParser {
 public:
  explicit FeedParser(FeedItemSink sink);
  ~FeedParser();
  FeedParser(const FeedParser&) = delete;
  FeedParser& operator=(const FeedParser&) = delete;

  // The next bytes of the feed; last with the final ones. Fails, saying
  // where and why, for a feed that is not well-formed XML, not RSS or
  // Atom, or declares entities. Nothing more after a failure.
  Status parse(std::string_view bytes, bool last);
  // The same for bytes put straight into the parser's own room: buffer()
  // gives room for size bytes (REQUIRES: at most 1 GB), which the next
  // parseBuffer() takes the first size of.
  char* buffer(std::size_t size);
  Status parseBuffer(std::size_t size, bool last);
  // The sink ended the reading.
  bool stopped() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

Status ReadFeed(std::string_view bytes, const FeedItemSink& sink);

struct FeedFileRead {
  Status file;  // the file cannot be read (NotFound when missing)
  Status feed;  // what it holds is no feed that is read
};

// The feed stored at path, read in blocks.
FeedFileRead ReadFeedFile(FileSystem& files, const std::string& path, const FeedItemSink& sink);

}  // namespace pw
