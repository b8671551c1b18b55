// The ">" command: asks for the filter conditions, then fills the
// Headlines list and the HeadlineTable from the stored pages of the chosen
// tickers. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"
#include "sources/source_set.h"

namespace pw {

class CommandHost;

inline constexpr char kNoTickerToFilterMessage[] = "No ticker selected to filter!";

class HeadlineCommands {
 public:
  // REQUIRES: window outlives this object.
  explicit HeadlineCommands(CommandHost& window) : window_(window) {}

  // Also run by the quote download job once a transfer has completed.
  void OnFilterHeadlines();

  // Appends the entries of ticker's stored page (or, with [[headlines]] in
  // the sources file, its stored feed) to the Headlines list and the
  // HeadlineTable, in step. A ticker without a page, or whose name cannot
  // be a file in the ticker folder, adds nothing and is no error. Fails,
  // naming the page, when the page exists but cannot be read; the entries
  // found before stay. A feed that does not parse is noted for the
  // message after the run.
  Status ExtractHeadlines(const std::string& ticker);

 private:
  CommandHost& window_;
  SourceSet sources_;                  // read anew by every run
  std::vector<std::string> unparsed_;  // "T: why" of this run's feeds
};

}  // namespace pw
