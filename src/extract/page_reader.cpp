#include "extract/page_reader.h"

#include <string.h>  // memrchr

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/line_reader.h"

namespace pw {

namespace {

// A block, and room before it for the part of a line carried over from
// the block before.
constexpr std::size_t kNormalCapacity = 2 * kPageBlockSize;
constexpr std::size_t kMemoryPage = 4096;

std::size_t IndexIn(const char* base, const void* at) {
  return static_cast<std::size_t>(static_cast<const char*>(at) - base);
}

// The index just past the last line feed in base[from, at), or from when
// there is none.
std::size_t AfterLastLineFeed(const char* base, std::size_t from, std::size_t at) {
#if defined(__SSE2__)
  // A mark mostly stands near the start of its line: the sixteen bytes
  // before it are looked at first, without a call.
  if (at - from >= 16) {
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at - 16));
    const unsigned feeds =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(before, _mm_set1_epi8('\n'))));
    if (feeds != 0) return at - 16 + static_cast<std::size_t>(32 - __builtin_clz(feeds));
  }
#endif
  const void* lf = ::memrchr(base + from, '\n', at - from);
  return lf != nullptr ? IndexIn(base, lf) + 1 : from;
}

}  // namespace

PageReader::Room PageReader::MakeRoom(std::size_t capacity) {
  Room room;
  room.storage = std::make_unique_for_overwrite<char[]>(capacity + kMemoryPage - 1);
  const auto at = reinterpret_cast<std::uintptr_t>(room.storage.get());
  room.bytes = room.storage.get() + (kMemoryPage - at % kMemoryPage) % kMemoryPage;
  room.capacity = capacity;
  return room;
}

PageReader::Room& PageReader::SpareRoom() {
  static thread_local Room spare;
  return spare;
}

PageReader::PageReader(std::initializer_list<const ByteSearch*> marks) {
  for (const ByteSearch* mark : marks) {
    if (markCount_ == kMaxMarks) break;
    cursors_[markCount_].mark = mark;
    cursors_[markCount_++].size = mark->size();
  }
}

PageReader::~PageReader() {
  if (room_.capacity == kNormalCapacity) SpareRoom() = std::move(room_);
}

Status PageReader::open(FileSystem& files, const std::string& path) {
  file_.reset();
  base_ = 0;
  lineStart_ = end_ = 0;
  lineBegin_ = lineEnd_ = 0;
  eof_ = false;
  status_ = Status::Ok();
  for (Cursor& cursor : cursors_) {
    cursor.hit = kNoHit;
    cursor.searched = 0;
  }
  if (Status s = files.openForReading(path, file_); !s.ok()) return s;
  // The first block is read before the kind is asked: for most pages the
  // read itself tells it (ReadableFile::kind). A read error is met by the
  // first line asked for, as any later one would be.
  refill();
  if (Status s = CheckPlainFile(*file_); !s.ok()) {
    file_.reset();
    status_ = Status::Ok();
    return s;
  }
  return Status::Ok();
}

bool PageReader::next(std::string_view& line) {
  if (!file_ || !status_.ok()) return false;
  if (lineStart_ == end_ && !refill() && lineStart_ == end_) return false;
  return takeLine(lineStart_, lineStart_, line);
}

bool PageReader::nextHolding(unsigned marks, std::string_view& line) {
  if (!file_ || !status_.ok()) return false;
  for (;;) {
    const std::uint64_t at = offsetOf(lineStart_);
    std::uint64_t first = kNoHit;
    for (unsigned rest = marks & ((1u << markCount_) - 1); rest != 0; rest &= rest - 1)
      first = std::min(
          first, firstAtOrAfter(cursors_[static_cast<std::size_t>(std::countr_zero(rest))], at));
    const char* base = room_.bytes;
    if (first != kNoHit) {
      // The lines before the one holding the mark hold none; only the
      // start of that one is looked for, backwards from the mark.
      const std::size_t hit = static_cast<std::size_t>(first - base_);
      return takeLine(AfterLastLineFeed(base, lineStart_, hit), hit, line);
    }
    if (eof_) {
      lineStart_ = end_;
      return false;
    }
    // No mark in the lines read so far: the whole ones go, and the last
    // one, not ended yet, is carried into the next block.
    if (end_ > lineStart_) {
      if (const void* lf = ::memrchr(base + lineStart_, '\n', end_ - lineStart_))
        lineStart_ = IndexIn(base, lf) + 1;
    }
    if (!refill() && !status_.ok()) return false;
  }
}

std::size_t PageReader::findSearching(std::size_t mark) {
  if (mark >= markCount_) return std::string_view::npos;
  Cursor& cursor = cursors_[mark];
  const std::uint64_t hit = firstAtOrAfter(cursor, lineBegin_);
  if (hit == kNoHit || hit + cursor.size > lineEnd_) return std::string_view::npos;
  return static_cast<std::size_t>(hit - lineBegin_);
}

std::uint64_t PageReader::search(Cursor& cursor, std::uint64_t at) {
  const std::uint64_t from = std::max(at, cursor.searched);
  const std::uint64_t dataEnd = offsetOf(end_);
  const std::size_t size = cursor.size;
  cursor.hit = kNoHit;
  if (from + size > dataEnd) return kNoHit;
  const std::size_t index = static_cast<std::size_t>(from - base_);
  const std::size_t found = cursor.mark->find(std::string_view(room_.bytes + index, end_ - index));
  if (found != ByteSearch::npos) {
    cursor.hit = from + found;
    cursor.searched = cursor.hit + 1;
    return cursor.hit;
  }
  // A mark cut by the end of the bytes read is found once the next block
  // is there.
  cursor.searched = eof_ ? dataEnd : dataEnd - (size - 1);
  return kNoHit;
}

bool PageReader::takeLine(std::size_t start, std::size_t from, std::string_view& line) {
  const std::uint64_t startOffset = offsetOf(start);
  bool ended = false;
  std::size_t stop = end_;
  for (;;) {
    const char* base = room_.bytes;
    if (const void* lf = std::memchr(base + from, '\n', end_ - from)) {
      stop = IndexIn(base, lf);
      ended = true;
      break;
    }
    if (eof_) {
      stop = end_;
      break;
    }
    const std::uint64_t searchedTo = offsetOf(end_);
    lineStart_ = start;
    if (!refill() && !status_.ok()) return false;
    start = static_cast<std::size_t>(startOffset - base_);
    from = static_cast<std::size_t>(searchedTo - base_);
  }
  std::size_t lineEnd = stop;
  if (ended && lineEnd > start && room_.bytes[lineEnd - 1] == '\r') --lineEnd;
  lineBegin_ = startOffset;
  lineEnd_ = offsetOf(lineEnd);
  line = std::string_view(room_.bytes + start, lineEnd - start);
  lineStart_ = ended ? stop + 1 : end_;
  return true;
}

bool PageReader::refill() {
  if (eof_ || !status_.ok()) return false;
  const std::size_t carry = end_ - lineStart_;
  if (carry <= kPageBlockSize) {
    // The carried bytes end where the next block goes, at a page
    // boundary; the block ends at a multiple of the block size.
    Room& spare = SpareRoom();
    if (room_.capacity == kNormalCapacity)
      carryTo(kPageBlockSize, Room());
    else
      carryTo(kPageBlockSize,
              spare.capacity == kNormalCapacity ? std::move(spare) : MakeRoom(kNormalCapacity));
  } else {
    // A line longer than a block: growing its room step by step would
    // copy it each time and hold it twice for a moment, so room for all of
    // it, and a block after it, is taken once, for the length measured
    // ahead.
    const std::size_t readAt = (carry + kMemoryPage - 1) / kMemoryPage * kMemoryPage;
    if (room_.capacity >= readAt + kPageBlockSize)
      carryTo(readAt, Room());
    else
      carryTo(readAt, MakeRoom(readAt + LineLengthAt(*file_, offsetOf(end_)) + 1 + kPageBlockSize));
  }
  std::size_t want = room_.capacity - end_;
  if (room_.capacity == kNormalCapacity)
    want = kPageBlockSize - static_cast<std::size_t>(offsetOf(end_) % kPageBlockSize);
  std::size_t got = 0;
  status_ = file_->readAt(offsetOf(end_), room_.bytes + end_, want, got);
  if (!status_.ok()) return false;
  end_ += got;
  // A read fills the room it is given but at the end of the file.
  eof_ = got < want;
  return got > 0;
}

void PageReader::carryTo(std::size_t readAt, Room fresh) {
  const std::size_t carry = end_ - lineStart_;
  const std::size_t to = readAt - carry;
  if (fresh.bytes == nullptr) {
    std::memmove(room_.bytes + to, room_.bytes + lineStart_, carry);
  } else {
    if (carry > 0) std::memcpy(fresh.bytes + to, room_.bytes + lineStart_, carry);
    if (room_.capacity == kNormalCapacity) SpareRoom() = std::move(room_);
    room_ = std::move(fresh);
  }
  // base_ wraps below zero for the first block; only the file offsets
  // made from it are compared.
  base_ = base_ + lineStart_ - to;
  lineStart_ = to;
  end_ = readAt;
}

}  // namespace pw
