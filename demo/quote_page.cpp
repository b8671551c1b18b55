/*
 * Builds the quote page as two strings, one up to the title and one from the closing head tag on,
 * so that filler can go between them once both sizes are known. The figures come from QuoteFor and
 * the links from the shared address helpers. A headline's date is worked out from the day of the
 * request, so its article address moves along with the calendar.
 */
#include <algorithm>
#include <cstdint>

#include "demo/companies.h"
#include "demo/market.h"
#include "demo/pages.h"

namespace pw::demo {

namespace {

// kLastYear is a marker and not a number of days, so it must be tested before daysAgo goes to
// DaysBefore.
Date HeadlineDate(const Headline& h, Date today) {
  return h.daysAgo == Headline::kLastYear ? SameDayLastYear(today) : DaysBefore(today, h.daysAgo);
}

// Comment lines of up to 80 bytes that bring the page up to the wanted size.
std::string Filler(std::size_t bytes) {
  // The bytes a filler line takes without its dots: 5 + 4 + 2. Fewer wanted bytes than this give
  // no filler at all, so the page may end up to 10 bytes short.
  constexpr std::size_t kOverhead = 11;  // "<!-- ", " -->", CR LF
  constexpr std::size_t kLine = 80;
  std::string filler;
  while (bytes >= kOverhead) {
    std::size_t line = std::min(bytes, kLine);
    // Never leave a remainder too short for a line of its own.
    if (bytes > line && bytes - line < kOverhead) line = bytes - kOverhead;
    AddLine(filler, "<!-- " + std::string(line - kOverhead, '.') + " -->");
    bytes -= line;
  }
  return filler;
}

}  // namespace

Page QuotePage(std::string_view ticker, const Moment& now, std::size_t padToBytes) {
  const Company* company = FindCompany(ticker);
  if (company == nullptr) {
    return NotFoundPage("No such ticker symbol: " + std::string(ticker));
  }
  // From here on the page uses the company's own ticker, not the text of the request; only the
  // not-found page repeats that, and it escapes it.
  const std::string t = company->ticker;
  const QuoteCells q = QuoteFor(*company, now.date);

  std::string head;
  AddLine(head, "<html>");
  AddLine(head, "<head>");
  AddLine(head, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
  AddLine(head, "<title>" + t + ": Summary for " + company->name + "</title>");

  std::string body;
  // The head is closed here and not in the first string, so that the filler still falls inside it.
  AddLine(body, "</head>");
  AddLine(body, "<body bgcolor=white>");
  AddLine(body, "<!-- Yahoo TimeStamp: " + std::to_string(now.unixTime) + " -->");
  AddLine(body, "<center><h2>" + std::string(company->name) + " (" + t + ")</h2></center>");
  AddLine(body, "<table border=1 cellpadding=2 cellspacing=0>");
  AddLine(body,
          "<tr><th>Symbol</th><th>Time</th><th>Last Trade</th><th>Change</th><th>Rel.</th>"
          "<th>Volume</th><th>More Info</th></tr>");
  AddLine(body, "<tr align=right><td nowrap><a href=\"/q?s=" + t + "&d=v1\">" + t +
                    "</a></td><td nowrap>" + ClockTime(now.hour, now.minute) + "</td><td><b>" +
                    q.price + "</b></td>");
  AddLine(body, "<td>" + q.change + "</td><td>" + q.relChange + "</td><td>" + q.volume + "</td>");
  AddLine(body, "<td nowrap><a href=\"/cgi-bin/chart.cgi?Submit=yes&symbol=" + t +
                    "\">Chart</a></td></tr>");
  AddLine(body, "</table>");
  AddLine(body, "<h3>Headlines</h3>");
  AddLine(body, "<ul>");
  // Each headline chooses the case of its end tag, so one page can hold both spellings.
  for (const Headline& h : company->headlines) {
    AddLine(body, "<li><a href=\"" + ArticleAddress(HeadlineDate(h, now.date), h.name) + "\">" +
                      h.text + (h.upperEndTag ? "</A>" : "</a>"));
  }
  AddLine(body, "<li>Quote: <a href=\"" + QuoteAddress(t) + "\">" + t + "</a>");
  AddLine(body, "</ul>");
  AddLine(body, "<hr>");
  AddLine(body, "<p><small>Copyright &copy; " + std::to_string(now.date.year) +
                    " Demo Quote Service. Invented data for demonstration only.</small></p>");
  AddLine(body, "<p><small>No real company is meant by any name on this page.</small></p>");
  AddLine(body,
          "<p><a href=\"http://" + std::string(kQuoteHost) + "/\">Demo Quote Service</a></p>");
  AddLine(body, "</body>");
  AddLine(body, "</html>");

  Page page;
  // Padding only adds: a page already at or above padToBytes goes out at its natural size.
  const std::size_t natural = head.size() + body.size();
  page.body = head;
  if (padToBytes > natural) page.body += Filler(padToBytes - natural);
  page.body += body;
  return page;
}

}  // namespace pw::demo
