#include "cli/alerts_command.h"

#include <optional>
#include <unordered_set>

#include "alerts/alert_check.h"
#include "alerts/alert_notifications.h"
#include "app/ticker_order.h"
#include "records/alert_records.h"

namespace pw {

namespace {

// Those given; else the Tickerlist's and every ticker a rule names, each
// once, in Tickerlist order.
bool AlertTickers(const CommandContext& context, const AlertBook& book,
                  std::vector<std::string>& tickers) {
  if (!context.chosenTickers(tickers)) return false;
  if (!context.line.tickers.empty()) return true;
  std::unordered_set<std::string> listed(tickers.begin(), tickers.end());
  for (const std::string& ticker : book.namedTickers())
    if (listed.insert(ticker).second) tickers.push_back(ticker);
  SortTickers(tickers);
  return true;
}

// For standard error, after the output: a ticker without a stored page,
// or a message.
struct Note {
  std::string noPage;
  std::string message;
};

struct AlertsRun {
  // With --format: the records in place of the lines.
  std::optional<RecordWriter> records;
  std::size_t fired = 0;
  std::vector<std::string> firstFired;  // for the notification
  bool failed = false;
  std::vector<Note> notes;
};

void CheckTicker(const CommandContext& context, const AlertBook& book, const std::string& ticker,
                 AlertsRun& run) {
  StoredTickerCheck result =
      CheckStoredTicker(context.files, context.sources, context.workspace.tickerDir, book, ticker);
  if (result.missing) {
    // Asked for by name, or by a rule: the user expects it to be there.
    // A ticker of the list never fetched yet is left out, as everywhere.
    const bool given = !context.line.tickers.empty();
    if (given) run.failed = true;
    if (given || book.names(ticker)) run.notes.push_back({ticker, {}});
    return;
  }
  if (!result.status.ok()) {
    // The other tickers' alerts still count: one broken page must not
    // silence them.
    run.failed = true;
    run.notes.push_back({{}, result.status.message()});
    return;
  }
  for (std::size_t i = 0; i < result.check.fired.size(); ++i) {
    std::string& line = result.check.fired[i];
    if (run.firstFired.size() < kNotifiedLines) run.firstFired.push_back(line);
    ++run.fired;
    if (run.records)
      context.out.write(
          run.records->record(AlertRecordValues(result.check.firedRules[i], ticker, result)));
    else
      context.out.write(line += '\n');
  }
  for (std::string& note : result.check.notChecked) run.notes.push_back({{}, std::move(note)});
}

}  // namespace

int RunAlertsCommand(const CommandContext& context) {
  const std::string path = AlertRulesPath(context.line.settings, context.workspace);
  AlertRulesLoad load = LoadAlertRules(context.files, path);
  if (!load.status.ok()) {
    if (load.status.isNotFound())
      context.report("no price alert rules: " + path +
                     " is not there (one rule a line, such as IBM quote > 150)");
    else
      context.report(load.status.message());
    return load.badRules ? kUsageErrorStatus : 1;
  }
  const AlertBook book(std::move(load.rules));
  std::vector<std::string> tickers;
  if (!AlertTickers(context, book, tickers)) return 1;
  AlertsRun run;
  if (context.line.format) {
    run.records.emplace(*context.line.format, AlertRecordKeys());
    context.out.write(run.records->begin());
  }
  for (const std::string& ticker : tickers) CheckTicker(context, book, ticker, run);
  if (run.records) context.out.write(run.records->end());
  const int status = context.finishOutput(run.failed ? 1 : run.fired > 0 ? kAlertsFiredStatus : 0);
  for (const Note& note : run.notes) {
    if (note.noPage.empty())
      context.report(note.message);
    else
      context.reportNoPage(note.noPage);
  }
  if (context.line.settings.notify && run.fired > 0) {
    if (Status s = context.notifier.notify(FiredAlertsNotification(run.firstFired, run.fired));
        !s.ok())
      context.report(NotificationNotSentText(s));
  }
  return status;
}

}  // namespace pw
