/*
 * Runs the price alerts over the tickers just fetched. OnPagesFetched loads the rules, checks the
 * stored page of each ticker and gathers fired lines and notes in two lists. The fired lines go
 * out as a notification if the settings ask for it, and whatever is left to say is shown in one
 * message.
 */
#include "alerts/gui/alerts_after_download.h"

#include "alerts/alert_check.h"
#include "alerts/alert_notifications.h"
#include "alerts/alert_rules.h"
#include "app/gui/command_host.h"
#include "sources/sources_file.h"

namespace pw {

namespace {

// Applies to each of the two lists by itself, so a message can hold twice as many lines.
constexpr std::size_t kShownLines = 20;

void AppendListed(std::string& text, const char* heading, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  // The blank line is added only between two sections, never at the top.
  if (!text.empty()) text += "\n\n";
  text += heading;
  for (std::size_t i = 0; i < lines.size() && i < kShownLines; ++i) text += "\n" + lines[i];
  if (lines.size() > kShownLines)
    text += "\n... and " + std::to_string(lines.size() - kShownLines) + " more.";
}

}  // namespace

std::string FiredAlertsText(const std::vector<std::string>& fired,
                            const std::vector<std::string>& notChecked) {
  std::string text;
  AppendListed(text, "These price alerts fired:", fired);
  AppendListed(text, "Not checked:", notChecked);
  return text;
}

void AlertsAfterDownload::OnPagesFetched(const std::vector<std::string>& tickers) {
  CommandHost& w = window_;
  Services& services = w.services();
  AlertRulesLoad load = LoadAlertRules(services.files, AlertRulesPath(w.settings(), w.workspace()));
  if (!load.status.ok()) {
    // No rules of the default name: the user keeps none.
    if (!(load.status.isNotFound() && w.settings().alertsFile.empty()))
      services.messages.stop("The price alerts were not checked:\n" + load.status.message());
    return;
  }
  const AlertBook book(std::move(load.rules));
  // A wrong sources file has been named by Get ... already; its pages then
  // read as the classic ones.
  const SourceSet sources =
      LoadSources(services.files, w.settings(), w.workspace().workDir).sources;
  std::vector<std::string> fired, notChecked;
  for (const std::string& ticker : tickers) {
    StoredTickerCheck result =
        CheckStoredTicker(services.files, sources, w.workspace().tickerDir, book, ticker);
    // Unreadable pages join the notes, so one bad page does not stop the other tickers. A missing
    // page adds nothing to either list.
    if (!result.status.ok()) notChecked.push_back(result.status.message());
    for (std::string& line : result.check.fired) fired.push_back(std::move(line));
    for (std::string& note : result.check.notChecked) notChecked.push_back(std::move(note));
  }
  std::string notSent;
  // Once sent, the fired lines are cleared and the message keeps just the notes. If sending fails
  // they stay, and the reason is added below them.
  if (w.settings().notify && !fired.empty()) {
    const Status sent = services.notifier.notify(FiredAlertsNotification(fired, fired.size()));
    if (sent.ok())
      fired.clear();
    else
      notSent = "\n\nThe desktop notification was not sent: " + sent.message() + ".";
  }
  const std::string text = FiredAlertsText(fired, notChecked);
  // A failed notification leaves fired filled, so text is not empty then and notSent is shown.
  if (!text.empty()) services.messages.information(text + notSent);
}

}  // namespace pw
