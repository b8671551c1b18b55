/*
 * Charts what a set of holdings was worth over time. The histories are read once into one list per
 * holding, and the dialog's loader then computes each requested range from those lists without
 * going back to the files. Failed reads are gathered into a single message.
 */
#include "history/gui/portfolio_value_command.h"

#include "history/gui/chart_dialog.h"
#include "history/history_file.h"

namespace pw {

void ShowPortfolioValue(QWidget* parent, Services& services, const std::string& historyDir,
                        const std::vector<Holding>& holdings) {
  std::vector<std::vector<DailyQuote>> quotes(holdings.size());
  std::string problems;
  for (std::size_t i = 0; i < holdings.size(); ++i) {
    const std::string path = HistoryFilePath(historyDir, holdings[i].ticker);
    // The list stays empty but keeps its place, because quotes[i] must belong to holdings[i].
    if (path.empty()) continue;
    if (Status s = LoadDailyQuotes(services.files, path, quotes[i]); !s.ok()) {
      problems += s.message() + "\n";
      // Drops records read before the failure, so a partial history does not count.
      quotes[i].clear();
    }
  }
  if (!problems.empty())
    services.messages.stop(problems + "These holdings count at their buy quotes.");
  const std::optional<CalendarDate> lastDay = LastQuoteDay(quotes);
  if (!lastDay) {
    services.messages.information(
        "None of the portfolio's tickers has a price history yet: Get ... adds a record "
        "whenever a stored page yields a quote.");
    return;
  }
  // Capturing by reference works because the dialog runs and ends inside this function.
  auto loader = [&holdings, &quotes](const DateRange& range, int columns, ChartData& data) {
    data = PortfolioValueChart(holdings, quotes, range, columns);
    data.title = "Portfolio value";
    if (data.records == 0) return Status::Error("The portfolio has no value in that range.");
    return Status::Ok();
  };
  ChartDialog dialog(QStringLiteral("Value over time"), loader, lastDay, services, parent);
  if (!dialog.showRange(ChartDialog::kAll)) return;
  dialog.exec();
}

}  // namespace pw
