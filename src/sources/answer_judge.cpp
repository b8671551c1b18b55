#include "sources/answer_judge.h"

#include "app/workspace.h"
#include "extract/quote_row.h"
#include "platform/atomic_file_writer.h"
#include "sources/csv_answer.h"
#include "sources/feed_reader.h"
#include "sources/json_answer.h"

namespace pw {

namespace {

bool Is2xx(int status) {
  return status >= 200 && status <= 299;
}

std::string ClassicRow(std::string_view body) {
  QuoteBlockCollector collector;
  while (!body.empty() && !collector.full()) {
    const std::size_t lf = body.find('\n');
    std::string_view line = body.substr(0, lf);
    body.remove_prefix(lf == std::string_view::npos ? body.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    collector.addLine(line);
  }
  return BuildQuoteRow(collector.text(), collector.start());
}

// Each mapped field whose value the answer lacks.
std::vector<std::string> MissingFields(const SourceEntry& entry, const AnswerValues& values) {
  std::vector<std::string> missing;
  for (std::size_t f = 0; f < kQuoteFieldCount; ++f) {
    if (!entry.fields[f]) continue;
    const AnswerValue& v = values[f];
    const bool lacking =
        v.kind == AnswerValue::Kind::kMissing || v.kind == AnswerValue::Kind::kOther;
    if (lacking) missing.push_back(std::string(kQuoteFieldKeys[f]) + " (" + *entry.fields[f] + ")");
  }
  return missing;
}

}  // namespace

QuoteJudgement JudgeQuoteAnswer(const SourceEntry& entry, std::string_view ticker, int status,
                                std::string_view body) {
  QuoteJudgement judgement;
  if (status != 0 && !Is2xx(status)) {
    judgement.failure = "HTTP " + std::to_string(status);
    return judgement;
  }
  AnswerValues values;
  switch (entry.format) {
    case AnswerFormat::kClassic:
      judgement.row = ClassicRow(body);
      if (judgement.row.empty()) judgement.failure = "no quote row";
      return judgement;
    case AnswerFormat::kCsv: {
      CsvHead head;
      if (Status s = ReadCsvHead(body, head); !s.ok()) {
        judgement.failure = "no CSV (" + s.message() + ")";
        return judgement;
      }
      if (head.first.empty()) {
        judgement.failure = "no data line";
        return judgement;
      }
      values = CsvValues(entry, head);
      break;
    }
    case AnswerFormat::kJson:
      if (Status s = JsonValues(entry, ticker, body, values); !s.ok()) {
        judgement.failure = s.message();
        return judgement;
      }
      break;
    case AnswerFormat::kFeed: judgement.failure = "a feed gives no quote"; return judgement;
  }
  judgement.missing = MissingFields(entry, values);
  AnswerRow row = BuildAnswerRow(ticker, values);
  judgement.row = std::move(row.row);
  judgement.failure = std::move(row.failure);
  judgement.date = std::move(row.date);
  return judgement;
}

Status JudgeFeedAnswer(int status, std::string_view body) {
  if (status != 0 && !Is2xx(status)) return Status::Error("HTTP " + std::to_string(status));
  return ReadFeed(body, [](const FeedItem&) { return true; });
}

std::string AnswerPath(const std::string& tickerDir, std::string_view ticker,
                       const SourceEntry& entry) {
  return TickerFilePath(tickerDir, ticker, AnswerSuffix(entry.format));
}

Status StoreAnswer(FileSystem& files, const std::string& tickerDir, std::string_view ticker,
                   const SourceEntry& entry, std::string_view body) {
  const std::string path = AnswerPath(tickerDir, ticker, entry);
  if (path.empty()) return Status::Error("The ticker cannot be a file name.");
  AtomicFileWriter file;
  Status s = file.open(files, path, AtomicFileWriter::Links::kReplace);
  if (s.ok()) s = file.write(body);
  // Fetched anew by every run, as the quote pages are: atomic, not synced.
  if (s.ok()) s = file.commit(AtomicFileWriter::Sync::kNone);
  if (!s.ok()) return s;
  return RecordProvenance(files, tickerDir, ticker, entry.kind, {entry.format, entry.name});
}

std::string FallbackReport(std::string_view ticker, AnswerKind kind, std::string_view used,
                           const std::vector<EntryFailure>& failures) {
  const std::string noun = kind == AnswerKind::kQuotes ? "quotes" : "headlines";
  std::string text(ticker);
  text += used.empty() ? ": no " + noun : ": " + noun + " from " + std::string(used);
  if (failures.empty()) return text;
  text += " (";
  for (std::size_t i = 0; i < failures.size(); ++i) {
    if (i > 0) text += "; ";
    text += failures[i].entry + ": " + failures[i].reason;
  }
  return text + ")";
}

}  // namespace pw
