// The helpers that turn outside text into requests: the URL split, the
// request header block and its lines, the server-name check of a
// connection, and the ticker's place in the quote and chart addresses.
// Input: one text, given to each of them.
#include <curl/curl.h>

#include <memory>
#include <string>

#include "charts/chart_fetch.h"
#include "fuzz_support.h"
#include "platform/ascii.h"
#include "platform/host_port.h"
#include "platform/http.h"
#include "platform/http_header_lines.h"
#include "transfer/page_download.h"
#include "transfer/quote_download_worker.h"

namespace {

using pw::fuzz::Require;

bool IsControl(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7F;
}

bool HasControl(std::string_view text) {
  for (char c : text)
    if (IsControl(c)) return true;
  return false;
}

// The first n bytes of text in ASCII lower case.
std::string LowerHead(std::string_view text, std::size_t n) {
  std::string head(text.substr(0, n));
  for (char& c : head)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return head;
}

void CheckSplit(std::string_view url) {
  const pw::UrlParts parts = pw::SplitUrl(url);
  std::size_t second = std::string_view::npos;
  std::size_t third = std::string_view::npos;
  int slashes = 0;
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (url[i] != '/') continue;
    if (++slashes == 2) second = i;
    if (slashes == 3) third = i;
  }
  std::string_view server;
  if (second != std::string_view::npos) server = url.substr(second + 1, third - second - 1);
  std::string_view path;
  if (third != std::string_view::npos) path = url.substr(third);
  Require(parts.serverName == server, "another server name than between the slashes");
  Require(parts.objectPath == path, "another object path than from the third slash");
  Require((parts.scheme == pw::HttpScheme::kHttps) == (LowerHead(url, 8) == "https://"),
          "https taken for another scheme, or another scheme for https");
}

// A host setting loses only a leading http:// or https://, and says which.
void CheckHostSetting(std::string_view host) {
  const pw::UrlParts parts = pw::SplitHostSetting(host);
  std::string_view rest = host;
  pw::HttpScheme scheme = pw::HttpScheme::kHttp;
  if (LowerHead(host, 7) == "http://") {
    rest.remove_prefix(7);
  } else if (LowerHead(host, 8) == "https://") {
    rest.remove_prefix(8);
    scheme = pw::HttpScheme::kHttps;
  }
  Require(parts.serverName == rest && parts.scheme == scheme && parts.objectPath.empty(),
          "a host setting split anywhere else than after its scheme");
}

// For a server name that the client takes (it is asked first), the block
// gives six lines, the first naming the server's root; given twice it
// must not grow.
void CheckRequestHeaders(std::string_view serverName) {
  const std::string block = pw::BuildRequestHeaders(serverName);
  pw::HeaderLines lines;
  lines.addIfNew(block);
  Require(lines.lines().size() == 6, "not six header lines");
  Require(lines.lines()[0] == "Referer: http://" + std::string(serverName) + "/",
          "the Referer does not name the server's root");
  lines.addIfNew(block);
  Require(lines.lines().size() == 6, "the same block given twice added lines");
}

// Any block: whatever is taken is one valid line per header name.
void CheckHeaderLines(std::string_view block) {
  pw::HeaderLines lines;
  if (!lines.addIfNew(block).ok()) return;
  const std::vector<std::string>& taken = lines.lines();
  for (std::size_t i = 0; i < taken.size(); ++i) {
    Require(!taken[i].empty() && !HasControl(taken[i]), "a header line with a control byte");
    const std::size_t colon = taken[i].find(':');
    Require(colon != std::string::npos && colon > 0, "a header line without a name");
    Require(taken[i].front() != ' ' && taken[i].front() != '\t' && taken[i][colon - 1] != ' ' &&
                taken[i][colon - 1] != '\t',
            "a header name with blanks around it");
    for (std::size_t j = 0; j < i; ++j)
      Require(!pw::EqualNoCase(pw::HeaderName(taken[i]), pw::HeaderName(taken[j])),
              "a header name taken twice");
  }
}

struct UrlHandle {
  UrlHandle() : url(curl_url()) {}
  ~UrlHandle() { curl_url_cleanup(url); }
  UrlHandle(const UrlHandle&) = delete;
  UrlHandle& operator=(const UrlHandle&) = delete;

  bool parse(const std::string& text) {
    return curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
  }
  // Empty when the part is absent.
  std::string part(CURLUPart which) {
    char* value = nullptr;
    if (curl_url_get(url, which, &value, 0) != CURLUE_OK || value == nullptr) return {};
    std::string out(value);
    curl_free(value);
    return out;
  }

  CURLU* url;
};

// A server name the client takes must name a server and nothing else: no
// user, no path, no query, no fragment, no header line.
void CheckServerName(const std::string& hostPort) {
  // The rule every request of a session is held to.
  if (!pw::IsHostPort(hostPort)) return;
  CheckRequestHeaders(hostPort);
  UrlHandle url;
  if (!url.parse("http://" + hostPort + "/")) return;
  Require(url.part(CURLUPART_USER).empty() && url.part(CURLUPART_PASSWORD).empty(),
          "a server name with a user");
  Require(url.part(CURLUPART_PATH) == "/", "a server name that changes the path");
  Require(url.part(CURLUPART_QUERY).empty() && url.part(CURLUPART_FRAGMENT).empty(),
          "a server name that adds a query or fragment");
  Require(!url.part(CURLUPART_HOST).empty(), "a server name without a host");
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Every '%' must start an escape of two hex digits.
bool Decode(std::string_view encoded, std::string& out) {
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      out += encoded[i];
      continue;
    }
    if (i + 2 >= encoded.size()) return false;
    const int high = HexValue(encoded[i + 1]);
    const int low = HexValue(encoded[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// The ticker stays one value of one parameter, and comes back whole.
void CheckTickerInAddresses(std::string_view ticker) {
  const std::string encoded = pw::EncodeTickerForPath(ticker);
  std::string decoded;
  Require(Decode(encoded, decoded), "a '%' in the encoded ticker that starts no escape");
  Require(decoded == ticker, "the encoded ticker does not decode to the ticker");
  for (char c : encoded) {
    Require(!IsControl(c) && c != ' ' && static_cast<unsigned char>(c) < 0x7F,
            "a byte in the encoded ticker that cannot stand in a URL");
    Require(c != '&' && c != '#' && c != '=' && c != '+' && c != ';',
            "the ticker can end its value");
  }
  const std::string path = pw::QuoteRequestPath(ticker);
  Require(path == "/q?s=" + encoded + "&d=v1", "another quote request path");
  UrlHandle quote;
  Require(quote.parse("http://quote.demo" + path), "the quote address is no URL");
  Require(quote.part(CURLUPART_PATH) == "/q" && quote.part(CURLUPART_FRAGMENT).empty() &&
              quote.part(CURLUPART_QUERY) == "s=" + encoded + "&d=v1",
          "the ticker changes the quote address");
  UrlHandle chart;
  const std::string chartUrl = pw::ChartPageUrl("chart.demo", ticker);
  Require(chart.parse(chartUrl), "the chart address is no URL");
  Require(chart.part(CURLUPART_HOST) == "chart.demo" &&
              chart.part(CURLUPART_PATH) == "/cgi-bin/chart.cgi" &&
              chart.part(CURLUPART_FRAGMENT).empty() &&
              chart.part(CURLUPART_QUERY) == "Submit=yes&symbol=" + encoded,
          "the ticker changes the chart address");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = pw::fuzz::Bytes(data, size);
  CheckSplit(input);
  CheckHostSetting(input);
  CheckHeaderLines(input);
  CheckServerName(std::string(input));
  CheckServerName(pw::SplitUrl(input).serverName);
  CheckTickerInAddresses(input);
  return 0;
}
