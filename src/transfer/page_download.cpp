/*
 * Splits addresses into scheme, server and path, builds the request headers, and sends the GET
 * that both page and article downloads start with. DownloadPage() runs the whole way: split, send,
 * then copy the body piece by piece into a temporary file that is committed at the end. Failures
 * come back as a Status, and those of the network keep their kind and gain the address.
 */
#include "transfer/page_download.h"

#include "platform/ascii.h"
#include "platform/atomic_file_writer.h"

namespace pw {

UrlParts SplitUrl(std::string_view url) {
  UrlParts parts;
  if (StartsWithNoCase(url, "https://")) parts.scheme = HttpScheme::kHttps;
  int slashes = 0;
  for (char c : url) {
    if (slashes == 2 && c != '/') parts.serverName += c;
    if (c == '/') ++slashes;
    if (slashes >= 3) parts.objectPath += c;
  }
  return parts;
}

UrlParts SplitHostSetting(std::string_view host) {
  UrlParts parts;
  for (HttpScheme scheme : {HttpScheme::kHttp, HttpScheme::kHttps}) {
    if (StartsWithNoCase(host, SchemePrefix(scheme))) {
      parts.scheme = scheme;
      host.remove_prefix(SchemePrefix(scheme).size());
      break;
    }
  }
  parts.serverName = host;
  return parts;
}

std::string_view SchemePrefix(HttpScheme scheme) {
  return scheme == HttpScheme::kHttps ? "https://" : "http://";
}

std::string BuildRequestHeaders(std::string_view serverName, HttpScheme scheme) {
  std::string block = "Referer: ";
  block += SchemePrefix(scheme);
  block += serverName;
  block +=
      "/\r\nAccept-Language: de, en\r\nUA-pixels: 800x600\r\nUA-color: color32\r\n"
      "UA-OS: Windows 95\r\nUA-CPU: x86\r\n";
  return block;
}

Status SendPageRequest(HttpSession& session, const UrlParts& url,
                       std::unique_ptr<HttpRequest>& request) {
  request = session.openGet(url.scheme, url.serverName, url.objectPath, HttpVersion::kHttp11);
  const std::string headers = BuildRequestHeaders(url.serverName, url.scheme);
  // On failure request still holds the opened request, so a caller that keeps it must drop it.
  if (Status s = request->addHeaders(headers); !s.ok()) return s;
  return request->send(headers);
}

Status DownloadPage(HttpSession& session, FileSystem& files, const std::string& url,
                    const std::string& targetPath) {
  std::unique_ptr<HttpRequest> request;
  if (Status s = SendPageRequest(session, SplitUrl(url), request); !s.ok())
    return Status::Failure(s.kind(), "Cannot download " + url + ": " + s.message());

  // The old file stays until the new body is complete.
  AtomicFileWriter file;
  // Opened only once the response headers are in, so a request that fails creates no file.
  Status s = file.open(files, targetPath, AtomicFileWriter::Links::kReplace);
  if (!s.ok()) return s;
  char buffer[kPageBufferSize];
  for (;;) {
    std::size_t n = 0;
    if (Status r = request->read(buffer, sizeof buffer, n); !r.ok())
      return Status::Failure(r.kind(), "Cannot download " + url + ": " + r.message());
    if (n == 0) break;
    s = file.write(std::string_view(buffer, n));
    if (!s.ok()) return s;
  }
  // Not synced to disk: like the quote pages, what comes this way is fetched
  // anew by every run; the rename alone keeps a failed download off the old
  // file.
  return file.commit(AtomicFileWriter::Sync::kNone);
}

std::string QuoteRequestPath(std::string_view ticker) {
  // The ticker "ABC" gives "/q?s=ABC&d=v1".
  return "/q?s=" + EncodeTickerForPath(ticker) + "&d=v1";
}

bool IsHttpUrl(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

}  // namespace pw
