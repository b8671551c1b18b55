// The pellwick program run as a script runs it, on a working folder of
// its own, and the stored pages it reads.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace pw::test {

inline const std::string kPellwick = PW_PELLWICK;

// A stored quote page as the quote service lays it out: the quote row
// after "More Info", closed by the chart line, then one headline line per
// entry of headlines ({address, link text}) between the time stamp and
// the copyright line.
inline std::string StockPage(
    const std::string& ticker, const std::string& quote,
    const std::vector<std::pair<std::string, std::string>>& headlines = {}) {
  std::string page =
      "<html><body>\n<!-- Yahoo TimeStamp: 897339660 -->\n<table>\n"
      "<tr><th>Symbol</th><th>Last Trade</th><th>Volume</th><th>More Info</th></tr>\n"
      "<tr><td><a href=\"/q?s=" +
      ticker + "\">" + ticker + "</a></td><td>4:01PM</td><td><b>" + quote +
      "</b></td>\n<td>+1/4</td><td>+2.04%</td><td>1,234,500</td>\n"
      "<td><a href=\"/q?s=" +
      ticker + "&d=c\">Chart</a></td></tr>\n</table>\n<ul>\n";
  for (const auto& [address, text] : headlines)
    page += "<li><a href=\"" + address + "\">" + text + "</a>\n";
  return page + "</ul>\n<hr><small>Copyright 1998 Example Quotes</small>\n</body></html>\n";
}

// The quotes table line of StockPage(ticker, quote), for a ticker of at
// most 7 bytes and a quote of at most 10.
inline std::string StockLine(const std::string& ticker, const std::string& quote) {
  auto pad = [](std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
  };
  return pad(ticker, 8) + pad("4:01PM", 9) + pad(quote, 11) + "+1/4      +2.04%   1,234,500   ";
}

class CliWorkdir {
 public:
  void file(const std::string& name, const std::string& bytes) const {
    WriteFile(dir.file(name), bytes);
  }
  void page(const std::string& ticker, const std::string& bytes) const {
    std::filesystem::create_directories(dir.file("ticker"));
    file("ticker/" + ticker + ".html", bytes);
  }
  void tickerList(const std::vector<std::string>& tickers) const {
    std::string text;
    for (const std::string& t : tickers) text += t + "\r\n";
    file("t_list.txt", text);
  }
  std::string pagePath(const std::string& ticker) const {
    return dir.file("ticker/" + ticker + ".html");
  }

  // pellwick --workdir <folder> args..., in PlainEnvironment(extraEnv).
  ProgramEnd run(const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv = {}, ChildOptions options = {}) const {
    return RunProgram(command(args), PlainEnvironment(extraEnv), std::move(options));
  }
  std::vector<std::string> command(const std::vector<std::string>& args) const {
    std::vector<std::string> all{kPellwick, "--workdir", dir.path()};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }

  ScopedTempDir dir;
};

}  // namespace pw::test
