// What the history folder holds: each ticker's first and last date and
// its number of records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "history/calendar_date.h"
#include "platform/file_system.h"

namespace pw {

struct HistorySummary {
  std::string ticker;
  std::uint64_t records = 0;
  CalendarDate first;  // meaningful when records > 0
  CalendarDate last;
};

// Reads the whole history file at path, checking each record's date and
// their order.
Status SummarizeHistory(FileSystem& files, const std::string& path, HistorySummary& summary);

// The tickers of the history files in historyDir, sorted bytewise; none
// when the folder is not there.
Status HistoryTickers(FileSystem& files, const std::string& historyDir,
                      std::vector<std::string>& tickers);

}  // namespace pw
