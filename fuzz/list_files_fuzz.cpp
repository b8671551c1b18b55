// Both list files. Input: the bytes of "t_list.txt", and the same bytes as
// "n_list.txt". Each load must give what the rules give for those lines;
// saving what was loaded and loading it again must give the same lists;
// and no name read from a file may reach outside its folder.
#include <algorithm>
#include <string>
#include <vector>

#include "app/list_files.h"
#include "app/ticker_order.h"
#include "app/workspace.h"
#include "fuzz_support.h"
#include "lists/article_path.h"
#include "platform/cp1252_text.h"

namespace {

using pw::fuzz::Require;
using NewsTable = std::array<pw::NewsRecord, pw::kNewsCapacity>;

// Drops only lines of length zero; a line of blanks still counts as a ticker, and file order and
// duplicates are kept, so the comparison with the loaded list is exact.
std::vector<std::string> ReferenceTickers(std::string_view bytes) {
  std::vector<std::string> tickers;
  for (std::string_view line : pw::fuzz::SplitLines(bytes))
    if (!line.empty()) tickers.emplace_back(line);
  return tickers;
}

// Display line, then file line; an empty display line drops its pair, a
// display line at the end without a file line keeps an empty file name.
std::vector<pw::NewsRecord> ReferenceNews(std::string_view bytes) {
  const std::vector<std::string_view> lines = pw::fuzz::SplitLines(bytes);
  std::vector<pw::NewsRecord> records;
  // The capacity limits the records kept, not the pairs read: a dropped pair uses up two lines but
  // no slot.
  for (std::size_t i = 0; i < lines.size() && records.size() < pw::kNewsCapacity; i += 2) {
    std::string file = i + 1 < lines.size() ? std::string(lines[i + 1]) : std::string();
    // A dropped pair takes its file line with it, so later pairs stay aligned: the lines "",
    // "a.html", "Title", "b.html" give the single record "Title" with "b.html".
    if (!lines[i].empty()) records.push_back({file, std::string(lines[i])});
  }
  return records;
}

// The order the Tickerlist shows.
std::vector<std::string> Sorted(std::vector<std::string> tickers) {
  // The sort is stable, so tickers that compare equal keep their order and sorting a sorted list
  // changes nothing; CheckTickerList relies on that after its reload.
  std::stable_sort(tickers.begin(), tickers.end(), pw::TickerLess);
  // Equal neighbours pass; only a later ticker that compares less than the one before it fails.
  for (std::size_t i = 1; i < tickers.size(); ++i)
    Require(!pw::TickerLess(tickers[i], tickers[i - 1]), "the ticker order is not an order");
  return tickers;
}

void CheckPagesStayInside(const std::vector<std::string>& tickers) {
  for (const std::string& ticker : tickers) {
    const std::string path = pw::TickerFilePath("ticker/", ticker, pw::kPageSuffix);
    if (path.empty()) continue;
    // The name is the ticker in UTF-8: it reads back as the ticker, so two
    // tickers never name one file, and an ASCII ticker is its own name.
    Require(path.size() > 12 && path.compare(0, 7, "ticker/") == 0 &&
                path.compare(path.size() - 5, 5, ".html") == 0,
            "a page path that is not in the ticker folder");
    const std::string name = path.substr(7, path.size() - 12);
    Require(pw::Utf8ToCp1252(name) == ticker, "a page name that is not the ticker's");
    Require(std::any_of(ticker.begin(), ticker.end(), [](char c) { return c & 0x80; }) ||
                name == ticker,
            "an ASCII ticker that is not its own page name");
    Require(path.find('/', 7) == std::string::npos && path.find('\0') == std::string::npos,
            "a page path outside the ticker folder");
  }
}

void CheckArticlesStayInside(const NewsTable& news, std::size_t newsCount) {
  for (std::size_t k = 0; k < newsCount; ++k) {
    const std::string& name = news[k].fileName;
    const std::string path = pw::DataFilePath("news/", name);
    if (path.empty()) continue;
    Require(path == "news/" + name, "an article path that is not the record's");
    Require(name != "." && name != ".." && path.find('/', 5) == std::string::npos &&
                path.find('\0') == std::string::npos,
            "an article path outside the news folder");
  }
}

void CheckTickerList(std::string_view bytes) {
  const std::string path = pw::fuzz::ScratchFile(pw::kTickerListFile);
  pw::fuzz::WriteWhole(path, bytes);
  const pw::TickerListLoad first = pw::LoadTickerList(pw::fuzz::Files(), path);
  Require(first.status.ok(), "the ticker list could not be read");
  Require(first.tickers == ReferenceTickers(bytes), "other tickers than the file's lines");
  const std::vector<std::string> shown = Sorted(first.tickers);
  // The save overwrites the input file with the sorted list, so the reload is held against shown
  // and not against the order first loaded.
  Require(pw::SaveTickerList(pw::fuzz::Files(), path, shown).ok(),
          "the ticker list could not be saved");
  const pw::TickerListLoad again = pw::LoadTickerList(pw::fuzz::Files(), path);
  Require(again.status.ok() && again.tickers == shown, "saved and loaded, the tickers changed");
  Require(Sorted(again.tickers) == shown, "saved and loaded, the ticker order changed");
  CheckPagesStayInside(first.tickers);
}

void CheckNewsList(std::string_view bytes) {
  const std::string path = pw::fuzz::ScratchFile(pw::kNewsListFile);
  pw::fuzz::WriteWhole(path, bytes);
  static NewsTable table;
  // The table is static and outlives a run; clearing it keeps records of an earlier input from
  // passing as loaded ones.
  table.fill({});
  const pw::NewsListLoad first = pw::LoadNewsList(pw::fuzz::Files(), path, table);
  Require(first.status.ok(), "the news list could not be read");
  const std::vector<pw::NewsRecord> expected = ReferenceNews(bytes);
  Require(first.lines.size() == expected.size(), "another number of news entries");
  // The sizes were found equal just before, and ReferenceNews stops at the capacity, so k stays
  // within both first.lines and the table.
  for (std::size_t k = 0; k < expected.size(); ++k) {
    Require(first.lines[k] == expected[k].text && table[k].text == expected[k].text,
            "another news line than the file's");
    Require(table[k].fileName == expected[k].fileName, "another file name than the file's");
  }
  CheckArticlesStayInside(table, expected.size());

  const int count = static_cast<int>(first.lines.size());
  Require(pw::SaveNewsList(pw::fuzz::Files(), path, table, count).ok(),
          "the news list could not be saved");
  // A second table, because loading into the first would overwrite the records the reload is
  // compared with.
  static NewsTable reloaded;
  reloaded.fill({});
  const pw::NewsListLoad again = pw::LoadNewsList(pw::fuzz::Files(), path, reloaded);
  Require(again.status.ok() && again.lines == first.lines, "saved and loaded, the lines changed");
  for (std::size_t k = 0; k < expected.size(); ++k)
    Require(reloaded[k].text == table[k].text && reloaded[k].fileName == table[k].fileName,
            "saved and loaded, a record changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = pw::fuzz::Bytes(data, size);
  CheckTickerList(bytes);
  CheckNewsList(bytes);
  return 0;
}
