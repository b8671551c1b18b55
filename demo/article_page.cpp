/*
 * Builds an invented news article as an HTML page, plus the style sheet and the script it links
 * to. ArticlePage looks up the date and the headline first and stops with a not-found page if
 * either fails. The text is then derived from these two, the headline's company and that day's
 * market figures. Nothing depends on the current time or on stored state, so an address gives the
 * same page on each request.
 */
#include <array>
#include <string>

#include "demo/companies.h"
#include "demo/market.h"
#include "demo/pages.h"

namespace pw::demo {

namespace {

// Filler paragraphs; which one an article gets follows from its name.
constexpr std::array<const char*, 4> kBackground = {
    "Analysts who follow the company called the step expected and said it fits the plan the "
    "board set out at the start of the year.",
    "The company declined to give further figures and said more details would follow with its "
    "next report to shareholders.",
    "Traders said the news had been talked about for some days and that much of it was already "
    "in the share price.",
    "People familiar with the matter said talks had gone on for several months before the "
    "announcement.",
};

// Hashes the name in base 31 and reduces it to an index into kBackground. For "ab" that is 97 * 31
// + 98 = 3105, and 3105 % 4 = 1, the second paragraph. A long name only wraps the unsigned sum,
// and an empty one gives 0.
std::size_t Pick(std::string_view name) {
  std::size_t sum = 0;
  for (char c : name) sum = sum * 31 + static_cast<unsigned char>(c);
  return sum % kBackground.size();
}

}  // namespace

Page ArticleStyleSheet() {
  Page page;
  page.contentType = kCssType;
  page.body =
      "body { font-family: Georgia, serif; max-width: 40em; margin: 2em auto; color: #222; }\n"
      "h1 { font-size: 1.6em; color: #003366; }\n"
      "img { border: 1px solid #999; }\n";
  return page;
}

Page ArticleScript() {
  Page page;
  page.contentType = kJavaScriptType;
  page.body = "function countReader() { document.title += ' (read)'; }\n";
  return page;
}

Page ArticlePage(std::string_view dateKey, std::string_view name) {
  const auto date = ParseDateKey(dateKey);
  const auto found = FindHeadline(name);
  // The date only has to be a real one: it is not compared with the headline's daysAgo, so a known
  // name is answered under any date that ParseDateKey accepts.
  if (!date || !found) {
    return NotFoundPage("No such article: " + std::string(dateKey) + "/" + std::string(name));
  }
  const Company& c = *found->company;
  const std::string title = found->headline->text;
  const std::string when = LongDate(*date);
  // Figures of the article's own day, not of today.
  const QuoteCells q = QuoteFor(c, *date);

  Page page;
  std::string& b = page.body;
  AddLine(b, "<html>");
  AddLine(b, "<head>");
  // Repeats the charset of the HTTP header, which a copy saved to disk no longer has.
  AddLine(b, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
  AddLine(b, "<title>" + title + "</title>");
  // What a stored article keeps (the style sheet, the picture) and what it
  // leaves out (the script, the handler), to be seen offline.
  AddLine(b, "<link rel=\"stylesheet\" href=\"" + std::string(kArticleStyleSheetPath) + "\">");
  AddLine(b, "<script src=\"" + std::string(kArticleScriptPath) + "\"></script>");
  AddLine(b, "</head>");
  AddLine(b, "<body bgcolor=white onload=\"countReader()\">");
  AddLine(b, "<p><small>Demo Quote Service News - " + when + "</small></p>");
  AddLine(b, "<h1>" + title + "</h1>");
  AddLine(b, "<p>" + std::string(c.city) + ", " + when + " - " + title + ", " + c.name + " (" +
                 c.ticker + ") said in a statement on " + when + ".</p>");
  AddLine(b, "<p>" + std::string(kBackground[Pick(name)]) + "</p>");
  AddLine(b, "<p><img src=\"/charts/" + std::string(c.ticker) + "Bar.gif\" alt=\"" + c.ticker +
                 " price chart\"></p>");
  // A change of "0" gets a word of its own; the others carry their sign, as in "a change of +1/4".
  AddLine(b, "<p>Shares of " + std::string(c.name) + " closed at " + q.price + " on the day, " +
                 (q.change == "0" ? std::string("unchanged") : "a change of " + q.change) +
                 ", on a volume of " + q.volume + " shares.</p>");
  AddLine(b, "<p><a href=\"" + QuoteAddress(c.ticker) + "\">Quote for " + c.ticker + "</a></p>");
  AddLine(b,
          "<p><small>This article is invented sample data of the demo quote service.</small></p>");
  AddLine(b, "</body>");
  AddLine(b, "</html>");
  return page;
}

}  // namespace pw::demo
