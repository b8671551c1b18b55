// Feeds. Input: the bytes of a feed. Read whole or in two pieces (cut at
// the first byte's value), it gives the same items or the same failure;
// each item's Headlines line is one line with its date key in front.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sources/feed_headlines.h"
#include "sources/feed_reader.h"

namespace {

using pw::fuzz::Require;

struct Read {
  std::vector<pw::FeedItem> items;
  bool ok = false;
};

Read ReadInPieces(std::string_view text, std::size_t cut) {
  Read read;
  pw::FeedParser parser([&](const pw::FeedItem& item) {
    read.items.push_back(item);
    return true;
  });
  cut = std::min(cut, text.size());
  read.ok = parser.parse(text.substr(0, cut), false).ok() &&
            parser.parse(text.substr(cut), true).ok();
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = pw::fuzz::Bytes(data, size);
  const Read whole = ReadInPieces(text, text.size());
  const Read pieces = ReadInPieces(text, size > 0 ? data[0] : 0);
  Require(whole.ok == pieces.ok, "pieces read otherwise than the whole");
  if (whole.ok) Require(whole.items.size() == pieces.items.size(), "pieces give other items");
  for (std::size_t i = 0; whole.ok && i < whole.items.size(); ++i) {
    Require(whole.items[i].title == pieces.items[i].title, "pieces give another title");
    Require(whole.items[i].link == pieces.items[i].link, "pieces give another address");
    Require(whole.items[i].title.size() <= pw::kFeedTextLimit, "a title past the limit");
    pw::HeadlineEntry entry;
    Require(pw::HeadlineFromItem(whole.items[i], "T", "Alle", entry), "an item left out");
    Require(entry.text.size() >= 12 && entry.text.substr(6, 6) == ": T - ", "a line of another form");
    for (char c : entry.text)
      Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a control byte in a line");
  }
  return 0;
}
