// The pages and images of the demo service. Every HTML page is
// Windows-1252 text with CR LF line ends, as the quote service of the
// program's time sent them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "demo/calendar.h"

namespace pw::demo {

// Host names without digits: the program takes an article's date from the
// first digit of its address.
inline constexpr std::string_view kQuoteHost = "quote.demo";
inline constexpr std::string_view kChartHost = "chart.demo";

inline constexpr std::string_view kHtmlType = "text/html; charset=windows-1252";
inline constexpr std::string_view kGifType = "image/gif";
inline constexpr std::string_view kCssType = "text/css";
inline constexpr std::string_view kJavaScriptType = "text/javascript";

// The style sheet and the script every article page refers to.
inline constexpr std::string_view kArticleStyleSheetPath = "/news/article.css";
inline constexpr std::string_view kArticleScriptPath = "/news/reader.js";

struct Page {
  int status = 200;
  std::string contentType{kHtmlType};
  std::string body;
};

// The quote page of a ticker. padToBytes > 0 pads the page with filler
// lines in its head, before the time-stamp line, to about that size.
Page QuotePage(std::string_view ticker, const Moment& now, std::size_t padToBytes);
// dateKey is yymmdd, name the article file name without ".html".
Page ArticlePage(std::string_view dateKey, std::string_view name);
Page ArticleStyleSheet();
Page ArticleScript();
Page ChartPage(std::string_view ticker);
// fileName is "<ticker>Bar.gif" or "<ticker>Vol.gif".
Page ChartImage(std::string_view fileName, Date today);
Page HomePage();
Page ProgramPage();
Page NotFoundPage(std::string_view message);

// "http://quote.demo/q?s=T&d=v1".
std::string QuoteAddress(std::string_view ticker);
// "http://quote.demo/news/<yymmdd>/<name>.html".
std::string ArticleAddress(Date date, std::string_view name);

// Helpers shared by the page makers.
void AddLine(std::string& page, std::string_view line);
std::string EscapeHtml(std::string_view text);

}  // namespace pw::demo
