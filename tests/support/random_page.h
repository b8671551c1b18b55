// Random stored pages for the property tests of the page scans: the marks
// and cell tags the scans look for, pieces of links and cells, line ends
// of every kind (a lone CR among them), any byte (NUL included), runs
// longer than a read block, and marks cut by a block boundary.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace pw::test {

// The marks and cell tags first, then line ends, then pieces of links and
// cells.
// clang-format off
inline constexpr std::string_view kPagePieces[] = {
    "Yahoo TimeStamp", "Copyright", "http:", "A>", "a>", "More Info", "Chart", "<td", "/td",
    "\n", "\r\n", "\r",
    "<td>", "</td>", "\"", ">", "<", "\t", "/", ",", "98", "99", "0608", "980608", "ACME",
    "<a href=\"http://h/n/980608/x.html\">", "</a>", "<A HREF=http://h/99/1>", "</A>",
    ">ACME</a>", "<td nowrap><b>12 1/2</b></td>", "Yahoo", "TimeStamp", "More", " Info", " ",
    "https://", "\r\r\n", "\n\n"};
// clang-format on

class RandomPage {
 public:
  // block: the read block of the scan under test, so that boundaries can
  // be aimed at.
  RandomPage(unsigned seed, std::size_t block) : rng_(seed), block_(block) {}

  // Up to about size bytes; long runs and aimed boundaries only when
  // size reaches past a block.
  std::string make(std::size_t size) {
    std::string page;
    while (page.size() < size) addPiece(page, size > block_);
    return page;
  }

  std::size_t below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

 private:
  void addPiece(std::string& page, bool big) {
    if (big) {
      // In a page of a few blocks: a couple of long lines, and most
      // boundaries aimed at.
      const std::size_t rare = below(8000);
      if (rare == 0) {
        // A line longer than a block, sometimes two.
        page.append(block_ / 2 + below(block_), static_cast<char>('a' + below(26)));
        return;
      }
      const std::size_t boundary = (page.size() / block_ + 1) * block_;
      if (rare < 100 && boundary - page.size() < 4096) {
        // A mark or a line end just before a block boundary, or cut by it.
        const std::size_t back = below(16);
        if (boundary - back > page.size()) page.append(boundary - back - page.size(), 'x');
        page += kPagePieces[below(kAimedPieces)];
        return;
      }
    }
    const std::size_t kind = below(10);
    if (kind < 6) {
      page += kPagePieces[below(std::size(kPagePieces))];
    } else if (kind < 8) {
      for (std::size_t n = below(8); n > 0; --n) page += static_cast<char>(below(256));
    } else {
      for (std::size_t n = 1 + below(12); n > 0; --n) page += static_cast<char>('a' + below(26));
    }
  }

  // The first pieces: the marks the scans look for, and line ends.
  static constexpr std::size_t kAimedPieces = 12;
  std::mt19937 rng_;
  std::size_t block_;
};

}  // namespace pw::test
