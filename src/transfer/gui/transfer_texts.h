// The texts the download commands show.
#pragma once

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

}  // namespace pw
