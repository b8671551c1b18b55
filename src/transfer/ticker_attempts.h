// TickerAttempts: the requests that one ticker of a quote job takes, and
// what becomes of their answers. Without a sources file that is the one
// classic quote page from the quote host, stored as it comes, whatever
// its status. With one, each kind of answer has its entries, tried in the
// file's order: the quotes entries (or, without any, the classic page),
// then the feed entries. An entry fails for the ticker when its request
// cannot be made or its transfer fails, its status is not 2xx, or its
// answer gives no quote (quotes) or does not read as a feed; then the
// next is tried. The one that serves is stored with the note of which
// entry stored it; when none serves, the ticker's answer of that kind
// stays as it was, as a classic page that cannot be fetched does, and the
// failures are named. Used by the quote job's worker thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "platform/file_system.h"
#include "platform/http.h"
#include "sources/answer_judge.h"
#include "sources/source_set.h"

namespace pw {

// One request of the quote job, ready for HttpRequestGroup::start.
struct AttemptRequest {
  HttpScheme scheme = HttpScheme::kHttp;
  std::string hostPort;
  std::string objectPath;
  HttpVersion version = HttpVersion::kHttp10;
  std::string headers;
};

class TickerAttempts {
 public:
  // REQUIRES: set and env outlive the object; ticker can name a file.
  TickerAttempts(const SourceSet& set, const EnvLookup& env, std::string quoteHost,
                 std::string ticker);

  const std::string& ticker() const { return ticker_; }
  // The next request, or nothing when the ticker is done. An entry whose
  // request cannot be made fails at once.
  std::optional<AttemptRequest> next();
  // The current request is the classic quote page of the quote host: its
  // body goes to the page file as it comes, its failure ends the job.
  bool streams() const { return entry_ == nullptr; }
  // The current entry's answer, whole: judged, and stored when it serves.
  // A file that cannot be written ends the ticker with skipReason().
  void answered(FileSystem& files, const std::string& tickerDir, int status, std::string_view body);
  // The current entry's request failed before an answer came.
  void requestFailed(const Status& failure);
  // The classic page is stored, or could not be (skipReason() then).
  void streamed(Status stored);

  // For each kind no entry served: FallbackReport's line naming each
  // entry's failure ("AAA: no quotes (primary: HTTP 404)").
  const std::vector<std::string>& unservedQuotes() const { return unserved_[0]; }
  const std::vector<std::string>& unservedHeadlines() const { return unserved_[1]; }
  // The quotes entry whose answer the last answered() stored, and the row
  // it gave; null when that call stored no quote answer.
  const SourceEntry* storedQuote() const { return storedQuote_; }
  const std::string& storedRow() const { return storedRow_; }
  // Why an answer that served was not stored; empty when it was.
  const std::string& skipReason() const { return skipReason_; }
  // Each kind served after a failure before it, as FallbackReport says so.
  const std::vector<std::string>& fallbacks() const { return fallbacks_; }

 private:
  // The entries of kind, or nothing for the classic page.
  const std::vector<SourceEntry>& entries(AnswerKind kind) const { return set_.entries(kind); }
  // The entry took kind's answer: on to the next kind.
  void served();
  // kind_ is done with: on to the next kind, or the ticker is done.
  void nextKind();
  // The entry failed with reason: on to the next entry of the kind.
  void entryFailed(std::string reason);
  std::optional<AttemptRequest> classicRequest() const;
  std::optional<AttemptRequest> entryRequest();

  const SourceSet& set_;
  const EnvLookup& env_;
  const std::string quoteHost_;
  const std::string ticker_;
  AnswerKind kind_ = AnswerKind::kQuotes;
  std::size_t index_ = 0;               // of the entry of kind_ tried next
  const SourceEntry* entry_ = nullptr;  // the current one; null for the classic page
  bool done_ = false;
  std::vector<EntryFailure> failures_;  // of kind_ so far
  // The current request's host as a message may show it (every
  // {env:NAME} as written), whether an {env:NAME} is part of it, and the
  // values of the entry's {env:NAME}s with their placeholders.
  std::string shownHost_;
  bool secretHost_ = false;
  std::vector<std::pair<std::string, std::string>> secrets_;
  std::array<std::vector<std::string>, 2> unserved_;  // quotes, headlines
  std::string skipReason_;
  const SourceEntry* storedQuote_ = nullptr;
  std::string storedRow_;
  std::vector<std::string> fallbacks_;
};

}  // namespace pw
