#include "app/list_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace pw {

namespace {

// Opens path for reading, creating it empty when it does not exist.
Status OpenOrCreate(const std::string& path, LineReader& reader) {
  if (!FileExists(path) && !DirectoryExists(path)) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST)
      return Status::Error("Cannot create " + path + ": " + ErrnoText(errno));
    if (fd >= 0) ::close(fd);
  }
  return reader.open(path);
}

// A failure leaves the file unread in part unless nothing is there: a
// file that is missing and could not be made holds nothing to lose.
bool ReadWhole(const std::string& path, const Status& read) {
  return read.ok() || !PathExists(path);
}

}  // namespace

TickerListLoad LoadTickerList(const std::string& path) {
  TickerListLoad result;
  LineReader reader;
  result.status = OpenOrCreate(path, reader);
  if (result.status.ok()) {
    std::string line;
    while (reader.next(line)) {
      if (!line.empty()) result.tickers.push_back(line);
    }
    result.status = reader.status();
  }
  result.readWhole = ReadWhole(path, result.status);
  return result;
}

NewsListLoad LoadNewsList(const std::string& path,
                          std::array<NewsRecord, kNewsCapacity>& newsTable) {
  NewsListLoad result;
  LineReader reader;
  result.status = OpenOrCreate(path, reader);
  if (!result.status.ok()) {
    result.readWhole = ReadWhole(path, result.status);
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
  result.readWhole = ReadWhole(path, result.status);
  return result;
}

Status SaveTickerList(const std::string& path, const std::vector<std::string>& tickers) {
  std::string contents;
  for (const std::string& t : tickers) {
    contents += t;
    contents += "\r\n";
  }
  return WriteFileAtomically(path, contents);
}

Status SaveNewsList(const std::string& path, const std::array<NewsRecord, kNewsCapacity>& newsTable,
                    int count) {
  std::string contents;
  for (int j = 0; j < count && j < kNewsCapacity; ++j) {
    const NewsRecord& r = newsTable[static_cast<std::size_t>(j)];
    contents += r.text;
    contents += "\r\n";
    contents += r.fileName;
    contents += "\r\n";
  }
  return WriteFileAtomically(path, contents);
}

}  // namespace pw
