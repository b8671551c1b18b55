/*
 * Words the desktop notifications, a count of everything followed by the first few lines, and the
 * text for one that could not be sent; sending is left to the caller.
 */
#include "alerts/alert_notifications.h"

#include <algorithm>

namespace pw {

namespace {

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Listed(const std::vector<std::string>& lines, std::size_t total) {
  std::string body;
  // Capping by total as well keeps total - shown from wrapping below zero. With 12 lines and a
  // total of 12, ten are listed and "... and 2 more" follows; with 3 lines and a total of 12 it is
  // "... and 9 more".
  const std::size_t shown = std::min({lines.size(), total, kNotifiedLines});
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) body += '\n';
    body += lines[i];
  }
  if (total > shown) body += "\n... and " + std::to_string(total - shown) + " more";
  return body;
}

}  // namespace

Notification FiredAlertsNotification(const std::vector<std::string>& firstLines,
                                     std::size_t total) {
  return {Counted(total, "price alert fired", "price alerts fired"), Listed(firstLines, total)};
}

Notification NewHeadlinesNotification(const std::vector<std::string>& firstTexts,
                                      std::size_t total) {
  return {Counted(total, "new headline", "new headlines"), Listed(firstTexts, total)};
}

std::string NotificationNotSentText(const Status& why) {
  return "the desktop notification was not sent: " + why.message();
}

}  // namespace pw
