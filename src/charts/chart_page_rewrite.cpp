#include "charts/chart_page_rewrite.h"

#include "app/workspace.h"
#include "platform/atomic_file_writer.h"
#include "platform/line_reader.h"
#include "platform/percent_encoding.h"

namespace pw {

namespace {

constexpr std::string_view kSourceMark = "src=http";
// "src=" stays on the line; the address begins at its "http".
constexpr std::size_t kAddressOffset = 4;
// Short lines are gathered into writes of about this size.
constexpr std::size_t kWriteChunk = 64 * 1024;

// Besides what a URL cannot hold: what ends an unquoted attribute value,
// starts a character reference, or turns a relative address into a
// scheme, a query, a fragment or an escape.
bool NeedsEscapeInReference(unsigned char c) {
  if (c <= 0x20 || c >= 0x7F) return true;
  switch (c) {
    case '"':
    case '\'':
    case '<':
    case '>':
    case '=':
    case '`':
    case '&':
    case '%':
    case '#':
    case '?':
    case ':':
    case '\\': return true;
    default: return false;
  }
}

void RewriteReference(std::string& line, std::string_view imageName, std::string_view ticker,
                      std::string_view suffix, std::string& address) {
  const std::size_t source = line.find(kSourceMark);
  if (source == std::string::npos) return;
  const std::size_t name = line.find(imageName, source + kSourceMark.size());
  if (name == std::string::npos) return;
  const std::size_t from = source + kAddressOffset;
  const std::size_t length = name + imageName.size() - from;
  if (address.empty()) address.assign(line, from, length);
  line.replace(from, length, LocalImageReference(ticker, suffix));
}

// Gathers short lines into larger writes; a long line goes out directly.
class ChunkedWriter {
 public:
  explicit ChunkedWriter(AtomicFileWriter& out) : out_(out) { pending_.reserve(kWriteChunk); }

  Status put(std::string_view bytes) {
    if (pending_.size() + bytes.size() > kWriteChunk) {
      Status s = flush();
      if (!s.ok()) return s;
      if (bytes.size() >= kWriteChunk) return out_.write(bytes);
    }
    pending_.append(bytes);
    return Status::Ok();
  }

  Status flush() {
    Status s = out_.write(pending_);
    pending_.clear();
    return s;
  }

 private:
  AtomicFileWriter& out_;
  std::string pending_;
};

Status CopyRewritten(LineReader& reader, AtomicFileWriter& out, const std::string& pagePath,
                     std::string_view ticker, ChartImageAddresses& found) {
  ChunkedWriter writer(out);
  std::string line;
  while (reader.next(line)) {
    RewriteChartLine(line, ticker, found);
    Status s = writer.put(line);
    if (s.ok()) s = writer.put("\r\n");
    if (!s.ok()) return s;
  }
  if (!reader.status().ok())
    return Status::Error("Cannot read " + pagePath + " (" + reader.status().message() + ")");
  Status s = writer.flush();
  // A chart page is fetched again by every run: atomic, not durable.
  if (s.ok()) s = out.commit(AtomicFileWriter::Sync::kNone);
  return s;
}

}  // namespace

std::string LocalImageReference(std::string_view ticker, std::string_view suffix) {
  // The bytes of the file's name, so that whatever the page's code page,
  // a browser that decodes the reference opens that file.
  const std::string name = TickerFileName(ticker);
  std::string reference;
  reference.reserve(name.size() + suffix.size());
  AppendPercentEncoded(reference, name, NeedsEscapeInReference);
  reference += suffix;
  return reference;
}

void RewriteChartLine(std::string& line, std::string_view ticker, ChartImageAddresses& found) {
  RewriteReference(line, "ar.gif", ticker, "Bar.gif", found.bar);
  RewriteReference(line, "ol.gif", ticker, "Vol.gif", found.volume);
}

ChartRewriteResult RewriteChartPageFile(FileSystem& files, const std::string& pagePath,
                                        std::string_view ticker) {
  ChartRewriteResult result;
  LineReader reader;
  result.status = reader.open(files, pagePath);
  if (!result.status.ok()) return result;
  AtomicFileWriter out;
  result.status = out.open(files, pagePath, AtomicFileWriter::Links::kReplace);
  if (result.status.ok())
    result.status = CopyRewritten(reader, out, pagePath, ticker, result.addresses);
  // Images of a page that was not rewritten are not fetched.
  if (!result.status.ok()) result.addresses = {};
  return result;
}

}  // namespace pw
