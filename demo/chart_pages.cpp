/*
 * Serves the chart page and the images it refers to. ChartPage writes image tags whose file names
 * are the ticker plus "Bar" or "Vol", and ChartImage takes such a name apart again and draws the
 * chart for it. The two must agree on these endings.
 */
#include "demo/chart_images.h"
#include "demo/companies.h"
#include "demo/pages.h"

namespace pw::demo {

namespace {

// ALQ with kind "Bar" gives /charts/ALQBar.gif. The width and height come from the constants the
// images are drawn with, so the browser does not scale them.
std::string ImageLine(std::string_view ticker, std::string_view kind, int height,
                      std::string_view alt) {
  // Unquoted sources, as the chart service of the time wrote them.
  return "<img src=http://" + std::string(kChartHost) + "/charts/" + std::string(ticker) +
         std::string(kind) + ".gif width=" + std::to_string(kChartWidth) +
         " height=" + std::to_string(height) + " alt=\"" + std::string(alt) + "\">";
}

// The length test comes first because the unsigned subtraction would wrap around for a shorter
// name and make substr throw.
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

Page ChartPage(std::string_view ticker) {
  const Company* c = FindCompany(ticker);
  if (c == nullptr) return NotFoundPage("No chart for ticker symbol: " + std::string(ticker));
  const std::string t = c->ticker;

  Page page;
  std::string& b = page.body;
  AddLine(b, "<html>");
  AddLine(b, "<head>");
  AddLine(b, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
  AddLine(b, "<title>" + t + " - " + c->name + "</title>");
  AddLine(b, "</head>");
  AddLine(b, "<body bgcolor=white>");
  AddLine(b, "<h2>" + std::string(c->name) + " (" + t + ")</h2>");
  AddLine(b, "<p>Closing prices, last " + std::to_string(kChartDays) + " days</p>");
  AddLine(b, ImageLine(t, "Bar", kPriceChartHeight, "Closing prices"));
  AddLine(b, "<p>Volume</p>");
  AddLine(b, ImageLine(t, "Vol", kVolumeChartHeight, "Daily volume"));
  AddLine(b, "<p><a href=\"" + QuoteAddress(t) + "\">Quote for " + t + "</a></p>");
  AddLine(b, "</body>");
  AddLine(b, "</html>");
  return page;
}

Page ChartImage(std::string_view fileName, Date today) {
  const bool bar = EndsWith(fileName, "Bar.gif");
  const bool volume = EndsWith(fileName, "Vol.gif");
  // Both endings are 7 characters long, so "ALQBar.gif" leaves "ALQ"; a new ending of another
  // length would need its own cut. The subtraction is reached only after an ending has matched,
  // and a bare "Bar.gif" leaves an empty ticker, which finds no company.
  const Company* c = bar || volume ? FindCompany(fileName.substr(0, fileName.size() - 7)) : nullptr;
  if (c == nullptr) return NotFoundPage("No such chart: " + std::string(fileName));

  Page page;
  page.contentType = kGifType;
  page.body = EncodeGif(bar ? PriceChart(*c, today) : VolumeChart(*c, today));
  return page;
}

}  // namespace pw::demo
