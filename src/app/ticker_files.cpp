/*
 * Keeps, for each ticker, a small text note of which source entry stored its quotes and its
 * headlines, and in which format. Recording reads the old note, changes one kind and writes the
 * whole note back; looking up the quote answer reads the note and turns its format into a file
 * suffix. One table of formats serves both directions, so names written to a note parse back to
 * the same format.
 */
#include "app/ticker_files.h"

#include "app/workspace.h"
#include "platform/atomic_file_writer.h"
#include "platform/file_reader.h"

namespace pw {

namespace {

struct FormatInfo {
  AnswerFormat format;
  std::string_view name;
  std::string_view suffix;
};

// A new format needs a row here: without one it is written under the first row's name and suffix.
// The classic row stays first because InfoOf falls back to it.
constexpr std::array<FormatInfo, 4> kFormats = {{
    {AnswerFormat::kClassic, "classic", ".html"},
    {AnswerFormat::kCsv, "csv", ".csv"},
    {AnswerFormat::kJson, "json", ".json"},
    {AnswerFormat::kFeed, "feed", ".xml"},
}};

constexpr std::string_view kQuotesWord = "quotes";
constexpr std::string_view kHeadlinesWord = "headlines";
// A note is a few dozen bytes; anything near this is not one of ours.
constexpr std::size_t kProvenanceLimit = 1 << 20;

const FormatInfo& InfoOf(AnswerFormat format) {
  for (const FormatInfo& info : kFormats)
    if (info.format == format) return info;
  return kFormats[0];
}

}  // namespace

std::string_view AnswerFormatName(AnswerFormat format) {
  return InfoOf(format).name;
}

std::optional<AnswerFormat> AnswerFormatNamed(std::string_view name) {
  for (const FormatInfo& info : kFormats)
    if (info.name == name) return info.format;
  return std::nullopt;
}

std::string_view AnswerSuffix(AnswerFormat format) {
  return InfoOf(format).suffix;
}

std::string ProvenanceText(const Provenance& provenance) {
  std::string text;
  // A kind without an entry gets no line, so an empty note gives empty text.
  auto line = [&](std::string_view word, const std::optional<StoredBy>& by) {
    if (!by) return;
    text.append(word).append(" ").append(AnswerFormatName(by->format)).append(" ");
    text.append(by->entry).append("\n");
  };
  line(kQuotesWord, provenance.quotes);
  line(kHeadlinesWord, provenance.headlines);
  return text;
}

Provenance ParseProvenance(std::string_view text) {
  Provenance provenance;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    // The last line may lack its LF; then the rest of the text is consumed, which ends the loop.
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos) continue;
    // Only the first two spaces split the line, so an entry name may hold spaces: "quotes json my
    // feed" gives the word "quotes", the format "json" and the entry "my feed".
    const std::size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view word = line.substr(0, first);
    const std::optional<AnswerFormat> format =
        AnswerFormatNamed(line.substr(first + 1, second - first - 1));
    const std::string_view entry = line.substr(second + 1);
    if (!format || entry.empty()) continue;
    // When a kind is named twice, the later line wins.
    if (word == kQuotesWord) provenance.quotes = StoredBy{*format, std::string(entry)};
    if (word == kHeadlinesWord) provenance.headlines = StoredBy{*format, std::string(entry)};
  }
  return provenance;
}

Status ReadProvenance(FileSystem& files, const std::string& tickerDir, std::string_view ticker,
                      Provenance& provenance) {
  // Cleared before anything can fail, so callers that ignore the status see an empty note, not old
  // values.
  provenance = {};
  const std::string path = TickerFilePath(tickerDir, ticker, kProvenanceSuffix);
  if (path.empty()) return Status::Ok();
  std::string text;
  Status s = ReadWholeFile(files, path, kProvenanceLimit, text);
  if (s.isNotFound()) return Status::Ok();
  if (!s.ok()) return s;
  provenance = ParseProvenance(text);
  return Status::Ok();
}

Status RecordProvenance(FileSystem& files, const std::string& tickerDir, std::string_view ticker,
                        AnswerKind kind, const StoredBy& storedBy) {
  const std::string path = TickerFilePath(tickerDir, ticker, kProvenanceSuffix);
  if (path.empty())
    return Status::Error("The ticker " + std::string(ticker) + " cannot be a file name.");
  Provenance provenance;
  // A note that cannot be read is written anew: it is ours, and the answer
  // just stored is what it must name.
  (void)ReadProvenance(files, tickerDir, ticker, provenance);
  // Only this kind changes; the other, as read above, is written back with it.
  provenance.of(kind) = storedBy;
  // Like the answers it names: replaced whole, fetched anew by every run.
  AtomicFileWriter file;
  Status s = file.open(files, path, AtomicFileWriter::Links::kReplace);
  if (s.ok()) s = file.write(ProvenanceText(provenance));
  if (s.ok()) s = file.commit(AtomicFileWriter::Sync::kNone);
  return s;
}

std::string QuoteAnswerPath(FileSystem& files, const std::string& tickerDir,
                            std::string_view ticker) {
  Provenance provenance;
  (void)ReadProvenance(files, tickerDir, ticker, provenance);
  // A missing or unreadable note, or one with headlines alone, leads to the ".html" page; "quotes
  // csv primary" leads to ".csv".
  const AnswerFormat format =
      provenance.quotes ? provenance.quotes->format : AnswerFormat::kClassic;
  return TickerFilePath(tickerDir, ticker, AnswerSuffix(format));
}

}  // namespace pw
