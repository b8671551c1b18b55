// The headline scan of a stored quote page. Input: the ticker on the first
// line, the filter ("Alle" or a date key) on the second, the page after
// that. The scan of the page file must give what a plain reading of the
// rules gives for the same lines.
#include <cstdio>
#include <string>
#include <vector>

#include "extract/headline_scan.h"
#include "fuzz_support.h"

namespace {

using pw::HeadlineEntry;
using pw::HeadlineScanEnd;

constexpr std::size_t kNone = std::string_view::npos;
// Small, so that both ends of a full table are reached.
constexpr int kFreeSlots = 4;
const pw::LocalDateTime kToday{1998, 6, 8, 12, 0, 0};

bool Holds(std::string_view line, std::string_view mark) {
  return line.find(mark) != kNone;
}

std::string DateText(std::string_view url) {
  std::size_t first = url.find_first_of("0123456789");
  if (first == kNone) return {};
  std::string date;
  for (std::size_t i = first; i < url.size() && i < first + 8; ++i)
    if (url[i] != '/' && url[i] != ',' && date.size() < 6) date += url[i];
  return date;
}

bool ThisOrNextYear(std::string_view date) {
  char thisYear[16];
  char nextYear[16];
  std::snprintf(thisYear, sizeof thisYear, "%04i", kToday.year);
  std::snprintf(nextYear, sizeof nextYear, "%04i", kToday.year + 1);
  if (date.size() < 2) return false;
  std::string_view lead = date.substr(0, 2);
  return lead == std::string_view(thisYear + 2, 2) || lead == std::string_view(nextYear + 2, 2);
}

// One line of the stretch, straight from the rules.
bool ReferenceEntry(std::string_view line, std::string_view ticker, std::string_view filter,
                    HeadlineEntry& entry) {
  std::size_t start = line.find("http:");
  if (start == kNone) return false;
  std::size_t end = line.find("A>");
  if (end == kNone) end = line.find("a>");
  std::string_view excerpt;
  if (end != kNone && end >= 2 && end - 2 > start) excerpt = line.substr(start, end - 2 - start);
  if (filter != "Alle" && !Holds(line, filter)) return false;
  std::string_view url = excerpt.substr(0, excerpt.find('"'));
  std::size_t gt = excerpt.find('>');
  std::string_view text = gt == kNone ? std::string_view() : excerpt.substr(gt + 1);
  if (text == ticker) return false;
  std::string date(filter);
  if (filter == "Alle") {
    date = DateText(url);
    if (!ThisOrNextYear(date)) date = "??????";
  }
  entry.url = std::string(url);
  entry.text = date + ": " + std::string(ticker) + " - " + std::string(text);
  return true;
}

HeadlineScanEnd ReferenceScan(std::string_view page, std::string_view ticker,
                              std::string_view filter, std::vector<HeadlineEntry>& entries) {
  bool inSection = false;
  for (std::string_view line : pw::fuzz::SplitLines(page)) {
    if (Holds(line, "Yahoo TimeStamp")) inSection = true;
    if (Holds(line, "Copyright")) inSection = false;
    if (!inSection) continue;
    HeadlineEntry entry;
    if (!ReferenceEntry(line, ticker, filter, entry)) continue;
    if (entries.size() >= kFreeSlots) return HeadlineScanEnd::kTableWasFull;
    entries.push_back(std::move(entry));
    if (entries.size() >= kFreeSlots) return HeadlineScanEnd::kTableFilled;
  }
  return HeadlineScanEnd::kEndOfPage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = pw::fuzz::Bytes(data, size);
  const std::string_view ticker = pw::fuzz::TakeLine(input);
  const std::string_view filter = pw::fuzz::TakeLine(input);
  const std::string page = pw::fuzz::PageFileBytes(input, size);
  const std::string path = pw::fuzz::ScratchFile("page.html");
  pw::fuzz::WriteWhole(path, page);

  std::vector<HeadlineEntry> got;
  const pw::HeadlineScanResult result =
      pw::ScanHeadlinePage(pw::fuzz::Files(), path, ticker, filter, kToday, kFreeSlots,
                           [&](HeadlineEntry&& entry) { got.push_back(std::move(entry)); });
  std::vector<HeadlineEntry> expected;
  const HeadlineScanEnd end = ReferenceScan(page, ticker, filter, expected);

  pw::fuzz::Require(result.status.ok(), "the page could not be read");
  pw::fuzz::Require(result.end == end, "the scan ended otherwise than the rules say");
  pw::fuzz::Require(result.added == static_cast<int>(got.size()), "added miscounts the entries");
  pw::fuzz::Require(got.size() == expected.size(), "another number of entries");
  for (std::size_t i = 0; i < got.size(); ++i) {
    pw::fuzz::Require(got[i].url == expected[i].url, "another article address");
    pw::fuzz::Require(got[i].text == expected[i].text, "another display text");
  }
  return 0;
}
