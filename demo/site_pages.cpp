/*
 * Makes the fixed pages and holds the text helpers that the other page makers share. A page grows
 * line by line in its body string: AddHead opens it, AddLine appends the content, and AddFoot
 * closes what AddHead opened, so the two belong in pairs. Markup is appended as given; text from
 * outside has to pass EscapeHtml first, as NotFoundPage does with its message.
 */
#include "demo/companies.h"
#include "demo/pages.h"

namespace pw::demo {

namespace {

// The title goes in unescaped; the callers here pass literals.
void AddHead(std::string& page, std::string_view title) {
  AddLine(page, "<html>");
  AddLine(page, "<head>");
  AddLine(page, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
  AddLine(page, "<title>" + std::string(title) + "</title>");
  AddLine(page, "</head>");
  AddLine(page, "<body bgcolor=white>");
}

void AddFoot(std::string& page) {
  AddLine(page, "</body>");
  AddLine(page, "</html>");
}

}  // namespace

// The single place that writes the CR LF line end, so callers pass the line without one. Filler
// counts on these two bytes in its sizes.
void AddLine(std::string& page, std::string_view line) {
  page += line;
  page += "\r\n";
}

// Single quotes stay as they are, so the result fits element text and attributes in double quotes,
// not in single ones.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string QuoteAddress(std::string_view ticker) {
  return "http://" + std::string(kQuoteHost) + "/q?s=" + std::string(ticker) + "&d=v1";
}

std::string ArticleAddress(Date date, std::string_view name) {
  return "http://" + std::string(kQuoteHost) + "/news/" + DateKey(date) + "/" + std::string(name) +
         ".html";
}

Page HomePage() {
  Page page;
  AddHead(page.body, "Demo Quote Service");
  AddLine(page.body, "<h1>Demo Quote Service</h1>");
  AddLine(page.body,
          "<p>Invented companies with invented quotes and headlines, for trying out "
          "Pellwick without a network.</p>");
  AddLine(page.body, "<ul>");
  for (const Company& c : Companies()) {
    // The link names no host, so it leads back to whatever address and port served this page.
    AddLine(page.body, "<li><a href=\"/q?s=" + std::string(c.ticker) + "&amp;d=v1\">" + c.ticker +
                           "</a> " + c.name);
  }
  AddLine(page.body, "</ul>");
  AddLine(page.body, "<p><a href=\"/pellwick/\">About Pellwick</a></p>");
  AddFoot(page.body);
  return page;
}

Page ProgramPage() {
  Page page;
  AddHead(page.body, "Pellwick");
  AddLine(page.body, "<h1>Pellwick</h1>");
  AddLine(page.body,
          "<p>Pellwick follows stocks by their ticker symbols: it downloads the quote "
          "pages of your tickers, picks out the news headlines and the quotes, and "
          "keeps the articles you choose.</p>");
  AddLine(page.body,
          "<p>This copy talks to the demo quote service; every company, figure and "
          "headline you see is made up.</p>");
  AddLine(page.body, "<p><a href=\"/\">Demo Quote Service</a></p>");
  AddFoot(page.body);
  return page;
}

// message is plain text and may repeat part of the request. It is escaped here once; text escaped
// before would show its entities, "&lt;" turning into "&amp;lt;".
Page NotFoundPage(std::string_view message) {
  Page page;
  page.status = 404;
  AddHead(page.body, "Not found");
  AddLine(page.body, "<h1>Not found</h1>");
  AddLine(page.body, "<p>" + EscapeHtml(message) + "</p>");
  AddLine(page.body, "<p><a href=\"/\">Demo Quote Service</a></p>");
  AddFoot(page.body);
  return page;
}

}  // namespace pw::demo
