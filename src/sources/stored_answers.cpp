#include "sources/stored_answers.h"

#include "app/workspace.h"
#include "extract/quote_row.h"
#include "platform/file_reader.h"
#include "sources/answer_judge.h"

namespace pw {

StoredAnswer FindStoredAnswer(FileSystem& files, const SourceSet& set, const std::string& tickerDir,
                              std::string_view ticker, AnswerKind kind) {
  StoredAnswer found;
  Provenance provenance;
  // A note that cannot be read is as good as none: the files tell.
  (void)ReadProvenance(files, tickerDir, ticker, provenance);
  if (const std::optional<StoredBy>& by = provenance.of(kind)) {
    if (const SourceEntry* entry = set.find(kind, by->entry)) {
      found.entry = entry;
      found.path = AnswerPath(tickerDir, ticker, *entry);
      return found;
    }
    found.unknownEntry = by->entry;
  }
  for (const SourceEntry& entry : set.entries(kind)) {
    const std::string path = AnswerPath(tickerDir, ticker, entry);
    if (!path.empty() && files.kindOf(path) != FileKind::kMissing) {
      found.entry = &entry;
      found.path = path;
      break;
    }
  }
  return found;
}

namespace {

// The answer a reader of kind takes: with one entry of the kind, its file
// straight away, since no note can make another entry read it (and a
// file that is not there says so when it is opened); else the one the
// note names or the files tell.
StoredAnswer AnswerToRead(FileSystem& files, const SourceSet& set, const std::string& tickerDir,
                          std::string_view ticker, AnswerKind kind) {
  const std::vector<SourceEntry>& entries = set.entries(kind);
  if (entries.size() != 1) return FindStoredAnswer(files, set, tickerDir, ticker, kind);
  StoredAnswer only;
  only.path = AnswerPath(tickerDir, ticker, entries.front());
  if (!only.path.empty()) only.entry = &entries.front();
  return only;
}

}  // namespace

TickerQuoteRow ReadTickerQuoteRow(FileSystem& files, const SourceSet& set,
                                  const std::string& tickerDir, const std::string& ticker) {
  TickerQuoteRow result;
  std::string path;
  const SourceEntry* entry = nullptr;
  if (set.quotes.empty()) {
    path = TickerFilePath(tickerDir, ticker, kPageSuffix);
  } else {
    const StoredAnswer stored = AnswerToRead(files, set, tickerDir, ticker, AnswerKind::kQuotes);
    entry = stored.entry;
    path = stored.path;
  }
  if (path.empty()) {
    result.missing = true;
    return result;
  }
  if (entry == nullptr || entry->format == AnswerFormat::kClassic) {
    result.source = kClassicSourceName;
    QuoteRowResult row = GetQuoteRow(files, path);
    result.row = std::move(row.row);
    result.file = std::move(row.status);
    result.missing = row.missing;
    return result;
  }
  std::string body;
  if (Status s = ReadWholeFile(files, path, kAnswerReadLimit, body); !s.ok()) {
    result.missing = s.isNotFound();
    if (!s.isNotFound()) result.file = std::move(s);
    return result;
  }
  QuoteJudgement judgement = JudgeQuoteAnswer(*entry, ticker, 0, body);
  result.source = entry->name;
  result.date = std::move(judgement.date);
  result.row = std::move(judgement.row);
  if (!judgement.failure.empty())
    result.problem =
        ticker + ": " + judgement.failure + " in the answer of \"" + entry->name + "\"";
  return result;
}

namespace {

// The scan of ticker's classic page; none where its name can name no page.
template <typename Scan>
FeedScanResult ScanClassicPage(const std::string& tickerDir, const std::string& ticker,
                               const Scan& scan) {
  FeedScanResult result;
  const std::string page = TickerFilePath(tickerDir, ticker, kPageSuffix);
  if (page.empty())
    result.scan.end = HeadlineScanEnd::kNoPage;
  else
    result.scan = scan(page);
  return result;
}

}  // namespace

FeedScanResult ScanClassicHeadlineParts(FileSystem& files, const std::string& tickerDir,
                                        const std::string& ticker, std::string_view filter,
                                        const LocalDateTime& today, int freeSlots,
                                        const HeadlinePartsSink& sink) {
  return ScanClassicPage(tickerDir, ticker, [&](const std::string& page) {
    return ScanHeadlinePageParts(files, page, ticker, filter, today, freeSlots, sink);
  });
}

FeedScanResult ScanTickerHeadlines(FileSystem& files, const SourceSet& set,
                                   const std::string& tickerDir, const std::string& ticker,
                                   std::string_view filter, const LocalDateTime& today,
                                   int freeSlots, const HeadlineSink& sink) {
  if (set.headlines.empty())
    return ScanClassicPage(tickerDir, ticker, [&](const std::string& page) {
      return ScanHeadlinePage(files, page, ticker, filter, today, freeSlots, sink);
    });
  FeedScanResult result;
  const StoredAnswer stored = AnswerToRead(files, set, tickerDir, ticker, AnswerKind::kHeadlines);
  if (stored.entry == nullptr) {
    result.scan.end = HeadlineScanEnd::kNoPage;
    return result;
  }
  result = ScanFeedHeadlines(files, stored.path, ticker, filter, freeSlots, sink);
  if (!result.feed.ok()) result.feed = Status::Error(ticker + ": " + result.feed.message());
  return result;
}

std::string HeadlineSource(FileSystem& files, const SourceSet& set, const std::string& tickerDir,
                           const std::string& ticker) {
  if (set.headlines.empty()) return kClassicSourceName;
  const StoredAnswer stored =
      FindStoredAnswer(files, set, tickerDir, ticker, AnswerKind::kHeadlines);
  return stored.entry == nullptr ? std::string() : stored.entry->name;
}

}  // namespace pw
