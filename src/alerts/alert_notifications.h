// What the desktop notification of a run says: how many alerts fired or
// headlines are new, and the first of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/notifier.h"

namespace pw {

// The lines a notification lists at most; the rest are counted.
inline constexpr std::size_t kNotifiedLines = 10;

// firstLines: the first fired lines (at most kNotifiedLines are shown);
// total: how many fired in all.
Notification FiredAlertsNotification(const std::vector<std::string>& firstLines, std::size_t total);
// The same for the new headlines' display texts.
Notification NewHeadlinesNotification(const std::vector<std::string>& firstTexts,
                                      std::size_t total);

// How a run names a notification it could not send, once, and goes on.
std::string NotificationNotSentText(const Status& why);

}  // namespace pw
