// The headline scan of a stored quote page. Input: the ticker on the first
// line, the filter ("Alle" or a date key) on the second, the page after
// that. The scan of the page file must give what a plain reading of the
// rules gives for the same lines.
#include <string>
#include <vector>

#include "extract/byte_search.h"
#include "extract/headline_scan.h"
#include "extract/page_reader.h"
#include "fuzz_support.h"
#include "support/page_scan_reference.h"

namespace {

using pw::HeadlineEntry;
using pw::HeadlineScanEnd;

// Small, so that both ends of a full table are reached.
constexpr int kFreeSlots = 4;
const pw::LocalDateTime kToday{1998, 6, 8, 12, 0, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = pw::fuzz::Bytes(data, size);
  const std::string_view ticker = pw::fuzz::TakeLine(input);
  const std::string_view filter = pw::fuzz::TakeLine(input);
  const std::string page = pw::fuzz::PageFileBytes(input, size, pw::kPageBlockSize);
  const std::string path = pw::fuzz::ScratchFile("page.html");
  pw::fuzz::WriteWhole(path, page);

  // Every third input takes the paths without AVX2 (where the processor
  // has it at all).
  pw::SetUsesAvx2(size % 3 != 0);
  // A copy of each entry, so that the scan fills the strings it handed
  // out again, whatever they held.
  std::vector<HeadlineEntry> got;
  const pw::HeadlineScanResult result =
      pw::ScanHeadlinePage(pw::fuzz::Files(), path, ticker, filter, kToday, kFreeSlots,
                           [&](HeadlineEntry& entry) { got.push_back(entry); });
  std::vector<HeadlineEntry> expected;
  const HeadlineScanEnd end =
      pw::test::ReferenceHeadlineScan(page, ticker, filter, kToday, kFreeSlots, expected);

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
