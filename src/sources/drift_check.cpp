#include "sources/drift_check.h"

#include <vector>

#include "app/workspace.h"
#include "extract/quote_row.h"
#include "platform/file_reader.h"
#include "sources/answer_judge.h"
#include "sources/feed_reader.h"
#include "sources/stored_answers.h"

namespace pw {

namespace {

void CheckClassicPage(FileSystem& files, const std::string& tickerDir, const std::string& ticker,
                      std::vector<std::string>& faults) {
  const std::string page = TickerFilePath(tickerDir, ticker, kPageSuffix);
  if (files.kindOf(page) == FileKind::kMissing) {
    faults.push_back("no stored quote page");
    return;
  }
  const QuoteRowResult row = GetQuoteRow(files, page);
  if (!row.status.ok())
    faults.push_back(row.status.message());
  else if (row.row.empty())
    faults.push_back("no quote row on the stored page");
}

std::string ForgottenEntry(const SourceSet& set, const StoredAnswer& stored, const char* what) {
  return std::string(what) + " was stored by \"" + stored.unknownEntry + "\", which " + set.path +
         " no longer names";
}

void CheckQuotes(FileSystem& files, const SourceSet& set, const std::string& tickerDir,
                 const std::string& ticker, std::vector<std::string>& faults) {
  const StoredAnswer stored = FindStoredAnswer(files, set, tickerDir, ticker, AnswerKind::kQuotes);
  if (!stored.unknownEntry.empty())
    faults.push_back(ForgottenEntry(set, stored, "the quote answer"));
  if (stored.entry == nullptr) {
    if (stored.unknownEntry.empty()) faults.push_back("no stored quote answer");
    return;
  }
  const SourceEntry& entry = *stored.entry;
  if (entry.format == AnswerFormat::kClassic) {
    CheckClassicPage(files, tickerDir, ticker, faults);
    return;
  }
  std::string body;
  if (Status s = ReadWholeFile(files, stored.path, kAnswerReadLimit, body); !s.ok()) {
    faults.push_back(s.message());
    return;
  }
  const QuoteJudgement judgement = JudgeQuoteAnswer(entry, ticker, 0, body);
  const std::string of = " in the answer of \"" + entry.name + "\"";
  if (!judgement.failure.empty()) faults.push_back(judgement.failure + of);
  for (const std::string& field : judgement.missing) {
    // The quote's absence is the failure already named.
    if (!judgement.failure.empty() && field.starts_with("quote ")) continue;
    faults.push_back("no " + field + of);
  }
}

void CheckFeed(FileSystem& files, const SourceSet& set, const std::string& tickerDir,
               const std::string& ticker, std::vector<std::string>& faults) {
  const StoredAnswer stored =
      FindStoredAnswer(files, set, tickerDir, ticker, AnswerKind::kHeadlines);
  if (!stored.unknownEntry.empty()) faults.push_back(ForgottenEntry(set, stored, "the feed"));
  if (stored.entry == nullptr) {
    if (stored.unknownEntry.empty()) faults.push_back("no stored feed");
    return;
  }
  const FeedFileRead read = ReadFeedFile(files, stored.path, [](const FeedItem&) { return true; });
  if (!read.file.ok())
    faults.push_back(read.file.message());
  else if (!read.feed.ok())
    faults.push_back(read.feed.message() + " in the answer of \"" + stored.entry->name + "\"");
}

}  // namespace

std::string CheckTicker(FileSystem& files, const SourceSet& set, const std::string& tickerDir,
                        const std::string& ticker) {
  std::vector<std::string> faults;
  if (TickerFilePath(tickerDir, ticker, kPageSuffix).empty()) return "cannot be a file name";
  if (set.quotes.empty())
    CheckClassicPage(files, tickerDir, ticker, faults);
  else
    CheckQuotes(files, set, tickerDir, ticker, faults);
  if (!set.headlines.empty()) CheckFeed(files, set, tickerDir, ticker, faults);
  std::string text;
  for (const std::string& fault : faults) text += (text.empty() ? "" : "; ") + fault;
  return text;
}

}  // namespace pw
