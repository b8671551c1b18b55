// What every download shares: the URL split, the request header block, and
// the fetch of one URL into one file. No Qt; network failures come back as
// a Status, never as an exception.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/http.h"
#include "platform/percent_encoding.h"
#include "platform/status.h"

namespace pw {

// Body bytes per read and write of a page or article.
inline constexpr std::size_t kPageBufferSize = 1000;

struct UrlParts {
  std::string serverName;  // "host" or "host:port"
  std::string objectPath;  // from the third '/' on; empty without one
  HttpScheme scheme = HttpScheme::kHttp;
  bool operator==(const UrlParts&) const = default;
};

// The text between the second and third '/' is the server name, the rest
// from the third '/' the object path. An address that begins with
// "https://" (any letter case) is fetched over https, any other over http.
UrlParts SplitUrl(std::string_view url);

// A service's host setting: "host[:port]" for http, or the same after
// "http://" or "https://" (any letter case); no object path.
UrlParts SplitHostSetting(std::string_view host);

// "http://" or "https://"
std::string_view SchemePrefix(HttpScheme scheme);

// The six header lines, each ended by CR LF; the Referer names the root of
// serverName under scheme.
std::string BuildRequestHeaders(std::string_view serverName, HttpScheme scheme = HttpScheme::kHttp);

// A GET for url's object path on its server over its scheme, given the
// header block and sent, into request; it returns with the response
// headers in, or why not. For callers that read the body themselves.
Status SendPageRequest(HttpSession& session, const UrlParts& url,
                       std::unique_ptr<HttpRequest>& request);

// Stores the response body of url (any status, error pages included) as
// targetPath. The body goes to a temporary file beside the target that
// replaces it only once the whole body has arrived; on failure the target
// is left as it was and the message says what went wrong. A link at
// targetPath is replaced, never followed.
Status DownloadPage(HttpSession& session, FileSystem& files, const std::string& url,
                    const std::string& targetPath);

// "/q?s=" + ticker + "&d=v1", the quote page's request path, the ticker
// percent-encoded only where a byte could not stand in a request path as
// itself.
std::string QuoteRequestPath(std::string_view ticker);

// True when url begins with "http://" or "https://", in any letter case.
bool IsHttpUrl(std::string_view url);

}  // namespace pw
