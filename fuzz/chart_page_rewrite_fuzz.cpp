// The rewrite of a stored chart page. Input: the ticker on the first line,
// the page after it. The rewritten page file must be the page's lines,
// each rewritten by the line rule and ended by CR LF; an address found must
// be a whole image address; a local name must stay one attribute value.
#include <string>

#include "charts/chart_page_rewrite.h"
#include "fuzz_support.h"

namespace {

using pw::fuzz::Require;

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void CheckAddress(const std::string& address, std::string_view imageName) {
  if (address.empty()) return;
  Require(address.compare(0, 4, "http") == 0, "an image address that does not begin with http");
  Require(EndsWith(address, imageName), "an image address that does not end with the image");
}

void CheckLocalReference(std::string_view ticker) {
  const std::string reference = pw::LocalImageReference(ticker, "Bar.gif");
  Require(EndsWith(reference, "Bar.gif"), "a local name without its suffix");
  for (char c : reference.substr(0, reference.size() - 7)) {
    auto u = static_cast<unsigned char>(c);
    Require(u > 0x20 && u < 0x7F, "a local name with a blank, control or high byte");
    Require(std::string_view("\"'<>=`&#?:\\").find(c) == std::string_view::npos,
            "a local name that ends the attribute or changes the address");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = pw::fuzz::Bytes(data, size);
  const std::string_view ticker = pw::fuzz::TakeLine(input);
  CheckLocalReference(ticker);

  const std::string page = pw::fuzz::PageFileBytes(input, size);
  const std::string path = pw::fuzz::ScratchFile("chart.html");
  pw::fuzz::WriteWhole(path, page);
  const pw::ChartRewriteResult result = pw::RewriteChartPageFile(pw::fuzz::Files(), path, ticker);
  Require(result.status.ok(), "the page could not be rewritten");

  std::string expected;
  pw::ChartImageAddresses found;
  for (std::string_view line : pw::fuzz::SplitLines(page)) {
    std::string rewritten(line);
    pw::RewriteChartLine(rewritten, ticker, found);
    expected += rewritten;
    expected += "\r\n";
  }
  Require(pw::fuzz::ReadWhole(path) == expected, "the page file is not its lines rewritten");
  Require(result.addresses == found, "other addresses than the lines give");
  CheckAddress(found.bar, "ar.gif");
  CheckAddress(found.volume, "ol.gif");
  return 0;
}
