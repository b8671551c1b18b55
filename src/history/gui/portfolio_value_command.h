// Value over time: the chart dialog of a portfolio's total value from the
// price histories of its tickers. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "history/portfolio_value.h"
#include "platform/services.h"

class QWidget;

namespace pw {

// Reads the histories of the holdings' tickers in historyDir and shows the
// dialog over parent; a history that cannot be read is named first, and
// its holding counts at its buy quote. Without any record, a notice.
void ShowPortfolioValue(QWidget* parent, Services& services, const std::string& historyDir,
                        const std::vector<Holding>& holdings);

}  // namespace pw
