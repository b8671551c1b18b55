#include "transfer/ticker_attempts.h"

#include <utility>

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

// What a failed transfer was, for a message that cannot show curl's
// words: they would name a host that an {env:NAME} gives.
std::string_view KindText(StatusKind kind) {
  switch (kind) {
    case StatusKind::kRefused: return "the server could not be reached";
    case StatusKind::kTimedOut: return "no answer in time";
    case StatusKind::kTls: return "the secure connection could not be made";
    case StatusKind::kCutShort: return "the connection broke off";
    case StatusKind::kTooLarge: return "the answer is longer than the size limit";
    default: return "the transfer failed";
  }
}

// Each {env:NAME} of text with the value env gives it.
void AddEnvValues(std::string_view text, const EnvLookup& env,
                  std::vector<std::pair<std::string, std::string>>& values) {
  for (std::size_t at = text.find("{env:"); at != std::string_view::npos;
       at = text.find("{env:", at + 1)) {
    const std::size_t end = text.find('}', at);
    if (end == std::string_view::npos) return;
    const std::string name(text.substr(at + 5, end - at - 5));
    const char* value = env ? env(name.c_str()) : nullptr;
    if (value && *value) values.emplace_back(value, "{env:" + name + "}");
  }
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
      if (!list.empty())
        unserved_[kind_ == AnswerKind::kQuotes ? 0 : 1].push_back(
            FallbackReport(ticker_, kind_, {}, failures_));
      failures_.clear();
      nextKind();
      continue;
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
  shownHost_ = SplitUrl(request.shownUrl).serverName;
  secretHost_ = url.serverName != shownHost_;
  secrets_.clear();
  AddEnvValues(entry_->url, env_, secrets_);
  for (const SourceHeader& header : entry_->headers) AddEnvValues(header.value, env_, secrets_);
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
  storedQuote_ = nullptr;
  std::string row;
  if (kind_ == AnswerKind::kQuotes) {
    QuoteJudgement judgement = JudgeQuoteAnswer(*entry_, ticker_, status, body);
    if (judgement.row.empty()) {
      entryFailed(judgement.failure.empty() ? "no quote" : judgement.failure);
      return;
    }
    row = std::move(judgement.row);
  } else if (Status s = JudgeFeedAnswer(status, body); !s.ok()) {
    entryFailed(s.message());
    return;
  }
  if (Status s = StoreAnswer(files, tickerDir, ticker_, *entry_, body); !s.ok()) {
    skipReason_ = s.message();
    done_ = true;
    return;
  }
  if (kind_ == AnswerKind::kQuotes) {
    storedQuote_ = entry_;
    storedRow_ = std::move(row);
  }
  served();
}

void TickerAttempts::requestFailed(const Status& failure) {
  // No value of an {env:NAME} reaches a message: where one names the
  // host, the message names the host as the entry writes it and the kind
  // of failure alone; elsewhere every value is shown as its placeholder.
  if (secretHost_) {
    entryFailed(shownHost_ + ": " + std::string(KindText(failure.kind())));
    return;
  }
  std::string reason = failure.message();
  for (const auto& [value, placeholder] : secrets_) ReplaceAll(reason, value, placeholder);
  entryFailed(std::move(reason));
}

void TickerAttempts::streamed(Status stored) {
  if (!stored.ok()) {
    skipReason_ = stored.message();
    done_ = true;
    return;
  }
  nextKind();
}

void TickerAttempts::served() {
  if (!failures_.empty())
    fallbacks_.push_back(FallbackReport(ticker_, kind_, entry_->name, failures_));
  failures_.clear();
  nextKind();
}

void TickerAttempts::nextKind() {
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
