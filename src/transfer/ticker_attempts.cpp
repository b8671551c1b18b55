#include "transfer/ticker_attempts.h"

#include "sources/source_request.h"
#include "transfer/page_download.h"

namespace pw {

namespace {

// What each format's answer is asked for as.
std::string_view AcceptLine(AnswerFormat format) {
  switch (format) {
    case AnswerFormat::kCsv: return "Accept: text/csv, text/plain;q=0.5\r\n";
    case AnswerFormat::kJson: return "Accept: application/json\r\n";
    case AnswerFormat::kFeed:
      return "Accept: application/rss+xml, application/atom+xml, application/xml;q=0.9, "
             "text/xml;q=0.8\r\n";
    case AnswerFormat::kClassic: break;
  }
  return {};
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty() || from == to) return;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

TickerAttempts::TickerAttempts(const SourceSet& set, const EnvLookup& env, std::string quoteHost,
                               std::string ticker)
    : set_(set), env_(env), quoteHost_(std::move(quoteHost)), ticker_(std::move(ticker)) {}

std::optional<AttemptRequest> TickerAttempts::next() {
  while (!done_) {
    const std::vector<SourceEntry>& list = entries(kind_);
    if (kind_ == AnswerKind::kQuotes && list.empty()) {
      // The classic page: one request, followed by streamed().
      entry_ = nullptr;
      return classicRequest();
    }
    if (index_ >= list.size()) {
      // No feed entries: the headlines come from the page. Else none served.
      if (!list.empty()) failure_ = FallbackReport(ticker_, kind_, {}, failures_);
      done_ = true;
      break;
    }
    entry_ = &list[index_];
    if (std::optional<AttemptRequest> request = entryRequest()) return request;
  }
  return std::nullopt;
}

std::optional<AttemptRequest> TickerAttempts::classicRequest() const {
  const UrlParts server = SplitHostSetting(quoteHost_);
  return AttemptRequest{server.scheme, server.serverName, QuoteRequestPath(ticker_),
                        HttpVersion::kHttp10,
                        BuildRequestHeaders(server.serverName, server.scheme)};
}

std::optional<AttemptRequest> TickerAttempts::entryRequest() {
  SourceRequest request;
  if (Status s = ExpandRequest(*entry_, ticker_, env_, request); !s.ok()) {
    entryFailed(s.message());
    return std::nullopt;
  }
  if (!IsHttpUrl(request.url)) {
    entryFailed("not an http or https address: " + request.shownUrl);
    return std::nullopt;
  }
  const UrlParts url = SplitUrl(request.url);
  shownUrl_ = request.shownUrl;
  realUrl_ = request.url;
  realHost_ = url.serverName;
  shownHost_ = SplitUrl(request.shownUrl).serverName;
  // A classic entry asks as the quote job always has; the entry's own
  // header lines come first, so that they win over ours.
  if (entry_->format == AnswerFormat::kClassic)
    return AttemptRequest{url.scheme, url.serverName, url.objectPath, HttpVersion::kHttp10,
                          BuildRequestHeaders(url.serverName, url.scheme) + request.headers};
  return AttemptRequest{url.scheme, url.serverName, url.objectPath, HttpVersion::kHttp11,
                        request.headers + std::string(AcceptLine(entry_->format))};
}

void TickerAttempts::answered(FileSystem& files, const std::string& tickerDir, int status,
                              std::string_view body) {
  if (kind_ == AnswerKind::kQuotes) {
    const QuoteJudgement judgement = JudgeQuoteAnswer(*entry_, ticker_, status, body);
    if (judgement.row.empty()) {
      entryFailed(judgement.failure.empty() ? "no quote" : judgement.failure);
      return;
    }
  } else if (Status s = JudgeFeedAnswer(status, body); !s.ok()) {
    entryFailed(s.message());
    return;
  }
  if (Status s = StoreAnswer(files, tickerDir, ticker_, *entry_, body); !s.ok()) {
    skipReason_ = s.message();
    done_ = true;
    return;
  }
  served();
}

void TickerAttempts::requestFailed(const Status& failure) {
  // The address may hold an {env:NAME}'s value: the message shows it as
  // the entry writes it.
  std::string reason = failure.message();
  ReplaceAll(reason, realUrl_, shownUrl_);
  ReplaceAll(reason, realHost_, shownHost_);
  entryFailed(std::move(reason));
}

void TickerAttempts::streamed(Status stored) {
  if (!stored.ok()) {
    skipReason_ = stored.message();
    done_ = true;
    return;
  }
  kind_ = AnswerKind::kHeadlines;
  index_ = 0;
}

void TickerAttempts::served() {
  if (!failures_.empty())
    fallbacks_.push_back(FallbackReport(ticker_, kind_, entry_->name, failures_));
  failures_.clear();
  if (kind_ == AnswerKind::kHeadlines) {
    done_ = true;
    return;
  }
  kind_ = AnswerKind::kHeadlines;
  index_ = 0;
}

void TickerAttempts::entryFailed(std::string reason) {
  failures_.push_back({entry_->name, std::move(reason)});
  ++index_;
}

}  // namespace pw
