// The quote row of a stored quote page. Input: the page. The row read from
// the page file must be the one a plain reading of the rules builds from
// the same lines.
#include <string>

#include "extract/page_reader.h"
#include "extract/quote_row.h"
#include "fuzz_support.h"
#include "support/page_scan_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page =
      pw::fuzz::PageFileBytes(pw::fuzz::Bytes(data, size), size, pw::kPageBlockSize);
  const std::string path = pw::fuzz::ScratchFile("page.html");
  pw::fuzz::WriteWhole(path, page);
  const pw::QuoteRowResult result = pw::GetQuoteRow(pw::fuzz::Files(), path);
  pw::fuzz::Require(result.status.ok(), "the page could not be read");
  pw::fuzz::Require(result.row == pw::test::ReferenceQuoteRow(page),
                    "another row than the rules build");
  pw::fuzz::Require(result.row.find('<') == std::string::npos, "a tag byte in the row");
  return 0;
}
