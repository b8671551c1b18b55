/*
 * Turns a request path into a page. The caller runs OriginPath first, to strip scheme and host
 * from a proxy request; Answer then compares the result with the fixed paths and, after those,
 * with two prefixes, and hands the query values or the rest of the path to a page maker. No state
 * is kept between requests, and a path that matches nothing ends in a not-found page.
 */
#include "demo/routes.h"

#include <cctype>

#include "demo/api_pages.h"

namespace pw::demo {

namespace {

// head must be given in lower case, since only s is folded.
bool StartsWithNoCase(std::string_view s, std::string_view head) {
  if (s.size() < head.size()) return false;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != head[i]) return false;
  }
  return true;
}

std::string Param(const QueryParams& params, const char* name) {
  auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

// "/news/<yymmdd>/<name>.html"; rest is what follows "/news/".
Page News(std::string_view rest) {
  const std::size_t slash = rest.find('/');
  constexpr std::string_view kSuffix = ".html";
  if (slash == std::string_view::npos) return NotFoundPage("No such article.");
  std::string_view name = rest.substr(slash + 1);
  // The <= also refuses a bare ".html", so the name is never empty. "260608/x.html" gives the date
  // key "260608" and the name "x".
  if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix) {
    return NotFoundPage("No such article.");
  }
  name.remove_suffix(kSuffix.size());
  return ArticlePage(rest.substr(0, slash), name);
}

}  // namespace

std::string_view OriginPath(std::string_view path) {
  constexpr std::string_view kScheme = "http://";
  if (!StartsWithNoCase(path, kScheme)) return path;
  // Starts behind the scheme, whose own slashes would otherwise be found first.
  const std::size_t slash = path.find('/', kScheme.size());
  return slash == std::string_view::npos ? std::string_view("/") : path.substr(slash);
}

Page Answer(std::string_view path, const QueryParams& params, const Moment& now,
            std::size_t padToBytes) {
  constexpr std::string_view kNews = "/news/";
  constexpr std::string_view kCharts = "/charts/";
  if (path == "/") return HomePage();
  if (path == "/pellwick/" || path == "/pellwick" || path == "/pellwick/index.html") {
    return ProgramPage();
  }
  if (path == "/q") {
    const std::string ticker = Param(params, "s");
    if (ticker.empty()) return NotFoundPage("No ticker symbol given.");
    return QuotePage(ticker, now, padToBytes);
  }
  if (path == "/cgi-bin/chart.cgi") return ChartPage(Param(params, "symbol"));
  if (path == "/v7/finance/quote") return JsonQuote(Param(params, "symbols"), now);
  if (path == "/q/l/") return CsvQuote(Param(params, "s"), now);
  if (path == "/rss") return RssFeed(Param(params, "s"), now);
  if (path == "/atom") return AtomFeed(Param(params, "s"), now);
  // These two must come before the "/news/" prefix, which they share: News would refuse them for
  // having no second slash.
  if (path == kArticleStyleSheetPath) return ArticleStyleSheet();
  if (path == kArticleScriptPath) return ArticleScript();
  if (path.starts_with(kNews)) return News(path.substr(kNews.size()));
  if (path.starts_with(kCharts)) return ChartImage(path.substr(kCharts.size()), now.date);
  return NotFoundPage("No such page: " + std::string(path));
}

}  // namespace pw::demo
