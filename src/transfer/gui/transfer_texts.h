// The texts the download commands show.
#pragma once

#include <string>
#include <vector>

namespace pw {

inline constexpr char kTransmissionCanceledText[] =
    "Transmission canceled.\nPlease close your internet connection.";
inline constexpr char kQuoteCompletedText[] =
    "Transmission completed.\nPlease select the 'Headlines'\nand press the 'Get News ...' button\n"
    "or close now your internet connection.";
inline constexpr char kNewsCompletedText[] =
    "Transmission completed.\nPlease close your internet connection.";

inline constexpr char kNoTickerSelectedText[] = "No ticker selected!";
inline constexpr char kNoHeadlineSelectedText[] = "No headline selected!";
inline constexpr char kNewsDuplicateText[] = "Entry is already in news list!";

inline constexpr char kNewsListFullText[] =
    "The news list is full: it holds 1000 entries.\nDelete news to make room for new ones.";
inline constexpr char kNewsNumbersUsedText[] =
    "Every article file name from news0.html to news999.html is in use.\n"
    "Delete news to make room for new ones.";

// heading, then the first ten lines, each on a line of its own (one
// longer than a message box shows, such as a page's address, cut with
// "..."), then how many more there are.
inline std::string ListedText(std::string heading, const std::vector<std::string>& lines) {
  constexpr std::size_t kShown = 10;
  constexpr std::size_t kLineBytes = 500;
  for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) {
    heading += "\n";
    heading += lines[i].size() <= kLineBytes ? lines[i] : lines[i].substr(0, kLineBytes) + "...";
  }
  if (lines.size() > kShown)
    heading += "\n... and " + std::to_string(lines.size() - kShown) + " more.";
  return heading;
}

}  // namespace pw
