#include "alerts/seen_headlines.h"

#include <vector>

#include "platform/atomic_file_writer.h"
#include "platform/file_reader.h"
#include "platform/line_reader.h"

namespace pw {

namespace {

constexpr std::size_t kReadBytes = 128 * 1024;

// Only the last kSeenHeadlinesKept count; older ones go as they are read.
void Keep(std::deque<std::string>& keys, std::string key) {
  if (key.empty()) return;
  keys.push_back(std::move(key));
  if (keys.size() > kSeenHeadlinesKept) keys.pop_front();
}

}  // namespace

std::string_view HeadlineKey(const HeadlineEntry& entry) {
  return entry.url.empty() ? std::string_view(entry.text) : std::string_view(entry.url);
}

Status SeenHeadlines::load(FileSystem& files, const std::string& path) {
  keys_.clear();
  known_.clear();
  std::unique_ptr<ReadableFile> file;
  if (Status s = OpenPlainFile(files, path, file); !s.ok()) {
    loaded_ = 0;
    return s.isNotFound() ? Status::Ok() : s;
  }
  // Split at line feeds only: a key keeps every other byte, a carriage
  // return included. A last line without one (a file cut short by hand)
  // still counts.
  std::vector<char> buffer(kReadBytes);
  std::string line;
  std::uint64_t offset = 0;
  for (;;) {
    std::size_t got = 0;
    if (Status s = file->readAt(offset, buffer.data(), buffer.size(), got); !s.ok()) return s;
    offset += got;
    std::string_view chunk(buffer.data(), got);
    for (std::size_t end; (end = chunk.find('\n')) != std::string_view::npos;) {
      line.append(chunk.substr(0, end));
      Keep(keys_, std::exchange(line, std::string()));
      chunk.remove_prefix(end + 1);
    }
    line.append(chunk);
    if (got < buffer.size()) break;
  }
  Keep(keys_, std::move(line));
  loaded_ = keys_.size();
  known_.reserve(keys_.size());
  for (const std::string& key : keys_) known_.insert(key);
  return Status::Ok();
}

bool SeenHeadlines::markNew(std::string_view key) {
  if (known_.count(key) != 0) return false;
  keys_.emplace_back(key);
  known_.insert(keys_.back());
  return true;
}

Status SeenHeadlines::save(FileSystem& files, const std::string& path) const {
  const std::size_t skipped =
      keys_.size() > kSeenHeadlinesKept ? keys_.size() - kSeenHeadlinesKept : 0;
  std::string text;
  for (std::size_t i = skipped; i < keys_.size(); ++i) text.append(keys_[i]).append("\n");
  return WriteFileAtomically(files, path, AtomicFileWriter::Links::kReplace, text);
}

}  // namespace pw
