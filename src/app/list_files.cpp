#include "app/list_files.h"

#include <algorithm>

#include "platform/atomic_file_writer.h"
#include "platform/line_reader.h"

namespace pw {

namespace {

// Opens path for reading, creating it empty when nothing is there.
// nothingThere tells a failure with nothing at the path, where a file that
// could not be made holds nothing to lose, from one that leaves a file
// unread in part.
Status OpenOrCreate(FileSystem& files, const std::string& path, LineReader& reader,
                    bool& nothingThere) {
  Status opened = reader.open(files, path);
  nothingThere = opened.isNotFound();
  if (!nothingThere) return opened;
  Status made = files.createNewFile(path);
  opened = reader.open(files, path);
  nothingThere = opened.isNotFound();
  // A file that could not be made says why, unless another one came.
  return nothingThere && !made.ok() ? made : opened;
}

TickerListLoad ReadTickerLines(FileSystem& files, const std::string& path, bool createMissing) {
  TickerListLoad result;
  LineReader reader;
  bool nothingThere = false;
  if (createMissing) {
    result.status = OpenOrCreate(files, path, reader, nothingThere);
  } else {
    result.status = reader.open(files, path);
    nothingThere = result.status.isNotFound();
    if (nothingThere) result.status = Status::Ok();
  }
  if (result.status.ok() && !nothingThere) {
    std::string line;
    while (reader.next(line)) {
      if (!line.empty()) result.tickers.push_back(line);
    }
    result.status = reader.status();
  }
  result.readWhole = result.status.ok() || nothingThere;
  return result;
}

}  // namespace

TickerListLoad LoadTickerList(FileSystem& files, const std::string& path) {
  return ReadTickerLines(files, path, true);
}

TickerListLoad ReadTickerList(FileSystem& files, const std::string& path) {
  return ReadTickerLines(files, path, false);
}

NewsListLoad LoadNewsList(FileSystem& files, const std::string& path,
                          std::array<NewsRecord, kNewsCapacity>& newsTable) {
  NewsListLoad result;
  LineReader reader;
  bool nothingThere = false;
  result.status = OpenOrCreate(files, path, reader, nothingThere);
  if (!result.status.ok()) {
    result.readWhole = nothingThere;
    return result;
  }
  std::size_t k = 0;
  std::string display;
  std::string file;
  // Lines come in pairs: display text, then file name. A pair with an
  // empty display line is skipped whole and a display line without a file
  // name still makes an entry, so Newslist lines and records stay in step.
  while (k < newsTable.size() && reader.next(display)) {
    bool gotFile = reader.next(file);
    if (!gotFile) file.clear();
    if (!display.empty()) {
      result.lines.push_back(display);
      newsTable[k].text = display;
      newsTable[k].fileName = file;
      ++k;
    }
    if (!gotFile) break;
  }
  result.status = reader.status();
  result.readWhole = result.status.ok();
  return result;
}

NewsEntriesLoad ReadNewsEntries(FileSystem& files, const std::string& path) {
  NewsEntriesLoad result;
  LineReader reader;
  result.status = reader.open(files, path);
  if (result.status.isNotFound()) {
    result.status = Status::Ok();
    return result;
  }
  if (!result.status.ok()) {
    result.readWhole = false;
    return result;
  }
  std::string display;
  std::string file;
  // The pairs as LoadNewsList reads them.
  while (reader.next(display)) {
    bool gotFile = reader.next(file);
    if (!gotFile) file.clear();
    if (!display.empty()) result.entries.push_back({file, display});
    if (!gotFile) break;
  }
  result.status = reader.status();
  result.readWhole = result.status.ok();
  return result;
}

Status SaveTickerList(FileSystem& files, const std::string& path,
                      const std::vector<std::string>& tickers) {
  std::string contents;
  for (const std::string& t : tickers) {
    contents += t;
    contents += "\r\n";
  }
  return WriteFileAtomically(files, path, AtomicFileWriter::Links::kFollow, contents);
}

Status SaveNewsList(FileSystem& files, const std::string& path,
                    const std::array<NewsRecord, kNewsCapacity>& newsTable, int count) {
  const auto n = static_cast<std::size_t>(std::clamp(count, 0, kNewsCapacity));
  return SaveNewsEntries(files, path, std::span<const NewsRecord>(newsTable.data(), n));
}

Status SaveNewsEntries(FileSystem& files, const std::string& path,
                       std::span<const NewsRecord> entries) {
  std::string contents;
  for (const NewsRecord& r : entries) {
    contents += r.text;
    contents += "\r\n";
    contents += r.fileName;
    contents += "\r\n";
  }
  return WriteFileAtomically(files, path, AtomicFileWriter::Links::kFollow, contents);
}

}  // namespace pw
