// The logic of the headlines filter dialog: the texts it opens with and
// what its OK button makes of the fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace pw {

// HeadlineFilter when every headline is taken.
inline constexpr std::string_view kAllHeadlinesFilter = "Alle";

struct DateFieldTexts {
  std::string day;    // "%02i"
  std::string month;  // "%02i"
  std::string year;   // "%04i"
};

// The day, month and year fields as the dialog fills them from reference.
DateFieldTexts InitialDateFields(const LocalDateTime& reference);

// The new HeadlineFilter for an OK press: "Alle" when allMessages, else the
// date key "%02i%s%s" of year % 100 and the month and day texts as typed.
// nullopt when the date is refused; the dialog then stays open without a
// word, as intended.
std::optional<std::string> AcceptFilterDialog(bool allMessages, std::string_view day,
                                              std::string_view month, std::string_view year,
                                              const LocalDateTime& reference);

// The date key for a day written DD.MM.YYYY (exactly two, two and four
// digits), refused where the dialog would refuse the same fields; the form
// of the day on a command line.
std::optional<std::string> DayFilterKey(std::string_view day, const LocalDateTime& today);

}  // namespace pw
