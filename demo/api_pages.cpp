// The demo service's answers in today's formats, for the sources file of
// demo-work/: a JSON quote in the shape of the common v7 quote answer, a
// CSV quote in the shape of the light CSV quote services, and the
// company's headlines as RSS 2.0 and as Atom. Invented data only.
#include <cstdio>
#include <cstdlib>

#include "demo/api_pages.h"
#include "demo/companies.h"
#include "demo/market.h"
#include "demo/pages.h"

namespace pw::demo {

namespace {

// Whole eighths as a decimal: 197 -> "24.625".
std::string Decimal(int eighths) {
  // One eighth is 125 thousandths, so the remainder times 125 gives the three decimals exactly:
  // 193 is 24 and 1 eighth, "24.125". The padding matters for whole numbers, where 192 must give
  // "24.000". The value must not be negative, since the remainder would then carry its own minus
  // sign into the decimals; callers write the sign themselves.
  char text[32];
  std::snprintf(text, sizeof text, "%d.%03d", eighths / 8, eighths % 8 * 125);
  return text;
}

// Both prices are in eighths, which keeps differences exact until Decimal writes them out.
struct Figures {
  int close = 0;
  int previous = 0;
  std::int64_t volume = 0;
};

// The previous close is that of the day number just before, so the quote formats agree on the same
// day's figures.
Figures FiguresOf(const Company& company, Date date) {
  const std::int64_t day = DayNumber(date);
  return {CloseEighths(company, day), CloseEighths(company, day - 1), DayVolume(company, day)};
}

// kLastYear is a marker kept in daysAgo, not a number of days, so it must be tested before the
// value is used for counting back.
Date HeadlineDate(const Headline& h, Date today) {
  return h.daysAgo == Headline::kLastYear ? SameDayLastYear(today) : DaysBefore(today, h.daysAgo);
}

// Each character is looked at once and the replacements go straight to the output, so the
// ampersand of an inserted entity is not escaped again. The double quote is included because
// AtomFeed puts addresses inside an attribute.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Windows-1252 text of the companies as UTF-8, as feeds are written.
std::string Utf8(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Where char is signed, a byte such as 0xE9 would be negative and pass for ASCII in the test
    // below; the cast prevents that.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out += c;
    } else {
      // The byte value is used as the code point and split into two bytes: 0xE9 gives 0xC3 from
      // its top two bits and 0xA9 from its low six.
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// The list is indexed by day number modulo 7, so it has to begin with the weekday of day 0, a
// Thursday as on 1 January 1970. The names are fixed in English because the date format demands
// it, whatever the locale.
const char* kDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Noon of date in UTC, as RSS writes a date.
std::string Rfc822Noon(Date date) {
  char text[64];
  const std::int64_t day = DayNumber(date);
  // The remainder of a negative number is negative in C++, so 7 is added and the remainder taken
  // again: day -1 becomes 6, "Wed". Months count from 1, the array from 0.
  std::snprintf(text, sizeof text, "%s, %02d %s %04d 12:00:00 +0000",
                kDays[((day % 7) + 7) % 7], date.day, kMonths[date.month - 1], date.year);
  return text;
}

std::string Rfc3339Noon(Date date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT12:00:00Z", date.year, date.month, date.day);
  return text;
}

// Sets the type and the body; the remaining fields of Page keep their defaults.
Page Answer(std::string type, std::string body) {
  Page page;
  page.contentType = std::move(type);
  page.body = std::move(body);
  return page;
}

}  // namespace

Page JsonQuote(std::string_view ticker, const Moment& now) {
  const Company* company = FindCompany(ticker);
  if (company == nullptr)
    return Answer("application/json", R"({"quoteResponse":{"result":[],"error":null}})");
  const Figures f = FiguresOf(*company, now.date);
  const int change = f.close - f.previous;
  char percent[32];
  // The factor 100.0 makes this a floating-point division; with integers a small change would be
  // cut to 0. The previous close must not be zero. From 200 eighths down to 197 the result is
  // -1.500000.
  std::snprintf(percent, sizeof percent, "%.6f", 100.0 * change / f.previous);
  // The minus sign is written apart because Decimal takes only the absolute value: a change of -3
  // eighths becomes "-0.375". The figures stand without quotation marks, so that they are JSON
  // numbers.
  return Answer("application/json",
                std::string(R"({"quoteResponse":{"result":[{"symbol":")") + company->ticker +
                    R"(","shortName":")" + Utf8(company->name) +
                    R"(","regularMarketPrice":)" + Decimal(f.close) +
                    R"(,"regularMarketChange":)" + (change < 0 ? "-" : "") +
                    Decimal(std::abs(change)) + R"(,"regularMarketChangePercent":)" + percent +
                    R"(,"regularMarketTime":)" + std::to_string(now.unixTime) +
                    R"(,"regularMarketPreviousClose":)" + Decimal(f.previous) +
                    R"(,"regularMarketVolume":)" + std::to_string(f.volume) +
                    R"(}],"error":null}})" + "\n");
}

// An unknown ticker still gets a header and a row with all eight columns, N/D in place of each
// value, so a reader finds the usual shape.
Page CsvQuote(std::string_view ticker, const Moment& now) {
  const std::string header = "Symbol,Date,Time,Open,High,Low,Close,Volume\r\n";
  const Company* company = FindCompany(ticker);
  if (company == nullptr)
    return Answer("text/csv", header + std::string(ticker) + ",N/D,N/D,N/D,N/D,N/D,N/D,N/D\r\n");
  const Figures f = FiguresOf(*company, now.date);
  char row[160];
  // The day's range is made from two prices: the open is the previous close, and high and low are
  // the larger and smaller of open and close. The strings from Decimal are temporaries that live
  // until the call ends, so their pointers stay valid.
  std::snprintf(row, sizeof row, "%s,%04d-%02d-%02d,%02d:%02d:00,%s,%s,%s,%s,%lld\r\n",
                company->ticker, now.date.year, now.date.month, now.date.day, now.hour,
                now.minute, Decimal(f.previous).c_str(),
                Decimal(std::max(f.close, f.previous)).c_str(),
                Decimal(std::min(f.close, f.previous)).c_str(), Decimal(f.close).c_str(),
                static_cast<long long>(f.volume));
  return Answer("text/csv", header + row);
}

// Unlike the quote answers, an unknown ticker gets a not-found page here, not an empty feed.
Page RssFeed(std::string_view ticker, const Moment& now) {
  const Company* company = FindCompany(ticker);
  if (company == nullptr) return NotFoundPage("No such ticker symbol: " + std::string(ticker));
  std::string feed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n<channel>\n<title>" +
      Escaped(Utf8(company->name)) + " headlines</title>\n<link>http://quote.demo/q?s=" +
      company->ticker + "&amp;d=v1</link>\n<description>Invented headlines of the demo " +
      "service</description>\n";
  for (const Headline& h : company->headlines) {
    // The same date goes into the article's address and into pubDate, so the two cannot disagree.
    const Date date = HeadlineDate(h, now.date);
    feed += "<item>\n<title>" + Escaped(Utf8(h.text)) + "</title>\n<link>" +
            Escaped(ArticleAddress(date, h.name)) + "</link>\n<pubDate>" + Rfc822Noon(date) +
            "</pubDate>\n</item>\n";
  }
  return Answer("application/rss+xml", feed + "</channel>\n</rss>\n");
}

Page AtomFeed(std::string_view ticker, const Moment& now) {
  const Company* company = FindCompany(ticker);
  if (company == nullptr) return NotFoundPage("No such ticker symbol: " + std::string(ticker));
  // The feed's own updated time is today's noon, while the entries below carry the dates of their
  // headlines.
  std::string feed = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n<title>" +
                     Escaped(Utf8(company->name)) + " headlines</title>\n<id>urn:demo:" +
                     company->ticker + "</id>\n<updated>" + Rfc3339Noon(now.date) +
                     "</updated>\n";
  for (const Headline& h : company->headlines) {
    const Date date = HeadlineDate(h, now.date);
    // The entry's id is made from the headline's name without the date, so it stays the same when
    // the address, which is built from the date, moves on with the day.
    feed += "<entry>\n<title>" + Escaped(Utf8(h.text)) + "</title>\n<link rel=\"alternate\" href=\"" +
            Escaped(ArticleAddress(date, h.name)) + "\"/>\n<id>urn:demo:" + h.name +
            "</id>\n<updated>" + Rfc3339Noon(date) + "</updated>\n</entry>\n";
  }
  return Answer("application/atom+xml", feed + "</feed>\n");
}

}  // namespace pw::demo
