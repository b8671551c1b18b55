// The HTTP client's handling of what a server answers. Input: a URL on the
// first line, then the raw bytes the server sends on its connections, one
// answer per connection, separated by kNextAnswer lines (later ones serve
// the redirects the client follows); an answer that begins with kReset
// ends its connection with a reset instead of a close. A loopback server
// in this process plays them, acting as the proxy for every address, so
// no byte leaves the machine. Every answer must end in a body or a
// failed Status, never a hang; no more body bytes can come out than went in;
// and every request the server sees must be a clean GET (or the CONNECT of
// a tunnel) with nothing but Host, User-Agent and the six header lines.
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/ascii.h"
#include "platform/http.h"
#include "support/raw_http_server.h"
#include "transfer/page_download.h"

namespace {

using pw::fuzz::Require;
using pw::test::RawHttpServer;
using pw::test::RawResponse;

constexpr std::string_view kNextAnswer = "\n@@next@@\n";
constexpr std::string_view kReset = "@@reset@@";
// Read sizes taken in turn, so that a body is cut at every kind of place.
constexpr std::size_t kReadSizes[] = {1000, 1, 7, 4096, 512};
const std::string kFallback = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

// The answers of one input, handed to the server's connection threads.
class Script {
 public:
  void set(std::vector<RawResponse> answers) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_ = std::move(answers);
    next_ = 0;
  }
  RawResponse answer() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (next_ < answers_.size()) return answers_[next_++];
    return RawResponse::Raw(kFallback);
  }

 private:
  std::mutex mutex_;
  std::vector<RawResponse> answers_;
  std::size_t next_ = 0;
};

struct Loopback {
  Loopback() {
    server.setHandler([this](const pw::test::RawRequest&) { return script.answer(); });
    // Every address, a redirect's too, goes to the server.
    ::setenv("http_proxy", server.url("").c_str(), 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
    pw::HttpOptions options;
    options.connectTimeoutMs = 5000;
    options.stallTimeoutMs = 5000;
    session = pw::OpenHttpSession(options).session;
  }
  Script script;
  RawHttpServer server;
  std::shared_ptr<pw::HttpSession> session;
};

std::vector<RawResponse> Answers(std::string_view bytes) {
  std::vector<RawResponse> answers;
  for (;;) {
    const std::size_t cut = bytes.find(kNextAnswer);
    std::string_view one = bytes.substr(0, cut);
    const bool reset = one.substr(0, kReset.size()) == kReset;
    if (reset) one.remove_prefix(kReset.size());
    RawResponse answer = RawResponse::Raw(std::string(one));
    if (reset) answer.reset();
    answers.push_back(std::move(answer));
    if (cut == std::string_view::npos) return answers;
    bytes.remove_prefix(cut + kNextAnswer.size());
  }
}

bool IsAllowedHeader(std::string_view name) {
  for (std::string_view allowed : {"Host", "User-Agent", "Referer", "Accept-Language", "UA-pixels",
                                   "UA-color", "UA-OS", "UA-CPU"})
    if (pw::EqualNoCase(name, allowed)) return true;
  return false;
}

void CheckRequest(std::string_view raw) {
  std::vector<std::string_view> lines;
  while (!raw.empty()) {
    const std::size_t end = raw.find("\r\n");
    Require(end != std::string_view::npos, "a request line without CR LF");
    lines.push_back(raw.substr(0, end));
    raw.remove_prefix(end + 2);
  }
  Require(lines.size() >= 2 && lines.back().empty(), "a request without its blank line");
  const std::string_view first = lines[0];
  const bool get = first.substr(0, 4) == "GET ";
  Require(get || first.substr(0, 8) == "CONNECT ", "a request that is neither GET nor CONNECT");
  const std::string_view rest = first.substr(get ? 4 : 8);
  const std::size_t space = rest.find(' ');
  Require(space != std::string_view::npos && space > 0, "a request line without its target");
  for (char c : rest.substr(0, space)) {
    auto u = static_cast<unsigned char>(c);
    Require(u > 0x20 && u < 0x7F, "a request target with a blank, control or high byte");
  }
  const std::string_view version = rest.substr(space + 1);
  Require(version == "HTTP/1.1" || version == "HTTP/1.0", "a request line with another version");
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::size_t colon = lines[i].find(':');
    Require(colon != std::string_view::npos, "a request header line without a name");
    Require(IsAllowedHeader(lines[i].substr(0, colon)), "a request header nobody asked for");
    for (char c : lines[i]) {
      auto u = static_cast<unsigned char>(c);
      Require((u >= 0x20 || c == '\t') && u != 0x7F, "a request header with a control byte");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Loopback* loopback = new Loopback;  // lives to the end; its threads too
  std::string_view input = pw::fuzz::Bytes(data, size);
  const std::string_view url = pw::fuzz::TakeLine(input);
  loopback->script.set(Answers(input));

  std::size_t total = 0;
  std::unique_ptr<pw::HttpRequest> request;
  // A refused address or a broken answer ends the fetch: what the callers
  // report.
  if (pw::SendPageRequest(*loopback->session, pw::SplitUrl(url), request).ok()) {
    std::vector<char> buffer(4096);
    for (std::size_t turn = 0;; ++turn) {
      const std::size_t want = kReadSizes[turn % std::size(kReadSizes)];
      std::size_t n = 0;
      const pw::Status s = request->read(buffer.data(), want, n);
      Require(n <= want, "a read gave more than asked");
      if (!s.ok() || n == 0) break;
      total += n;
      Require(total <= size + 16 * kFallback.size(), "more body bytes than the server sent");
    }
  }
  // Every request has arrived: the client has had its answers.
  for (const std::string& seen : loopback->server.takeRequests()) CheckRequest(seen);
  return 0;
}
