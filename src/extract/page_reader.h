// Reads a stored page in large blocks and hands out its lines as views into
// the block, without a copy per line. The scans skip to the next line that
// holds one of their marks: the lines between are neither split nor
// copied, only searched, block by block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "extract/byte_search.h"
#include "platform/file_system.h"

namespace pw {

// The file is read in blocks of this size, at offsets that are multiples
// of it (until a line longer than a block has been read).
inline constexpr std::size_t kPageBlockSize = 128 * 1024;

// Lines end as LineReader's do: at a line feed, a carriage return right
// before it going with it; a last line without one still counts. Only the
// current line is held beside two blocks: a line longer than a block is
// measured ahead and read into room taken once, which goes again after
// it. One thread at a time.
class PageReader {
 public:
  static constexpr std::size_t kMaxMarks = 4;

  // The marks that nextHolding() and holds() know by their index here.
  // REQUIRES: at most kMaxMarks, each outliving the reader, none empty or
  // holding a line feed or a carriage return.
  explicit PageReader(std::initializer_list<const ByteSearch*> marks);
  ~PageReader();
  PageReader(const PageReader&) = delete;
  PageReader& operator=(const PageReader&) = delete;

  // Only a plain file (or a link to one) opens; a missing one gives
  // NotFound.
  Status open(FileSystem& files, const std::string& path);

  // The next line, whatever it holds. False at the end of the page or on
  // a read error (see status()). The view lasts until the next call.
  bool next(std::string_view& line);
  // The next line that holds at least one of the marks whose bit
  // (1 << index) is set in marks, skipping the lines before it.
  bool nextHolding(unsigned marks, std::string_view& line);
  // The index in the line last handed out of the first occurrence of the
  // mark of index mark, or npos.
  std::size_t find(std::size_t mark) {
    // Mostly the hit that led to the line, one known to lie further on, or
    // none in all the bytes searched, which reach past the line.
    if (mark < markCount_) {
      const Cursor& cursor = cursors_[mark];
      if (cursor.hit != kNoHit && cursor.hit >= lineBegin_)
        return cursor.hit + cursor.size > lineEnd_
                   ? std::string_view::npos
                   : static_cast<std::size_t>(cursor.hit - lineBegin_);
      if (cursor.hit == kNoHit && cursor.searched + cursor.size > lineEnd_)
        return std::string_view::npos;
    }
    return findSearching(mark);
  }
  bool holds(std::size_t mark) { return find(mark) != std::string_view::npos; }

  // Ok, or the read error that ended next(), naming the file.
  const Status& status() const { return status_; }

 private:
  static constexpr std::uint64_t kNoHit = UINT64_MAX;

  // Where a mark was last seen, so that no byte is searched twice: hit is
  // the first occurrence at or after the position last asked about (kNoHit:
  // none in the bytes read so far), searched where the search went to.
  struct Cursor {
    const ByteSearch* mark = nullptr;
    std::size_t size = 0;  // the mark's
    std::uint64_t hit = kNoHit;
    std::uint64_t searched = 0;
  };

  // Room whose start is aligned to a memory page. Reads go to page
  // boundaries in it, where the system copies a file fastest (several
  // times faster than to some other addresses on some processors).
  struct Room {
    std::unique_ptr<char[]> storage;
    char* bytes = nullptr;
    std::size_t capacity = 0;
  };
  static Room MakeRoom(std::size_t capacity);
  // A block's room that this thread is done with: a run over many pages
  // takes it once instead of once a page, which also spares the allocator
  // tidying up its small chunks for a large one each time.
  static Room& SpareRoom();

  std::size_t findSearching(std::size_t mark);
  // The file offset of the first occurrence of mark at or after at, or
  // kNoHit when the bytes read so far hold none.
  std::uint64_t firstAtOrAfter(Cursor& cursor, std::uint64_t at) {
    // Positions only grow, so a hit at or after at is still the first one;
    // a mark searched for up to the end of the bytes read has none there.
    if (cursor.hit != kNoHit && cursor.hit >= at) return cursor.hit;
    if (cursor.hit == kNoHit && cursor.searched + cursor.size > offsetOf(end_)) return kNoHit;
    return search(cursor, at);
  }
  std::uint64_t search(Cursor& cursor, std::uint64_t at);
  // Hands out the line that begins at index start, searching its line
  // feed from index from on; reads on as far as the line runs.
  bool takeLine(std::size_t start, std::size_t from, std::string_view& line);
  // Keeps the bytes from lineStart_ on and reads the next block after
  // them. False at the end of the file or on a read error.
  bool refill();
  // Moves the bytes from lineStart_ on to end at index readAt: in the
  // reader's room, or in fresh room (when it has bytes) that then becomes
  // the reader's.
  void carryTo(std::size_t readAt, Room fresh);
  std::uint64_t offsetOf(std::size_t index) const { return base_ + index; }

  std::unique_ptr<ReadableFile> file_;
  Room room_;
  std::uint64_t base_ = 0;     // file offset of room_.bytes[0]
  std::size_t lineStart_ = 0;  // where the bytes not yet handed out begin
  std::size_t end_ = 0;        // where the bytes read end
  bool eof_ = false;
  Status status_;
  // The line last handed out, as file offsets: its bytes end at lineEnd_.
  std::uint64_t lineBegin_ = 0;
  std::uint64_t lineEnd_ = 0;
  std::array<Cursor, kMaxMarks> cursors_{};
  std::size_t markCount_ = 0;
};

}  // namespace pw
