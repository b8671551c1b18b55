/*
 * Holds the rules of the selection dialog as functions free of any window: they take texts or a
 * date and return a status, a choice or a new text.
 */
#include "portfolio/portfolio_selection.h"

#include <cstdio>

#include "platform/file_system.h"
#include "portfolio/portfolio_texts.h"
#include "quotes/quotes_table.h"

namespace pw {

Status CheckSelection(const PortfolioSelection& selection) {
  if (selection.portfolioPath.empty() || selection.password.empty() ||
      selection.quoteTablePath.empty())
    return Status::Error(kSelectionInputError);
  return Status::Ok();
}

std::optional<ChosenFileField> FieldForChosenFile(const std::string& portfolioName,
                                                  const std::string& quoteTableName) {
  // Equal emptiness covers both refusals in one test: two empty names compare true with true, two
  // filled ones false with false.
  if (portfolioName.empty() == quoteTableName.empty()) return std::nullopt;
  return portfolioName.empty() ? ChosenFileField::kPortfolio : ChosenFileField::kQuoteTable;
}

ChosenFile SplitChosenFile(const std::string& path) {
  const std::size_t slash = path.rfind(kPathSeparator);
  if (slash == std::string::npos) return {std::string(), path};
  // A separator in first place is kept as the folder: with '/', "/a/b.txt" gives "/a" and "b.txt",
  // while "/b.txt" gives "/" and not an empty folder.
  return {slash == 0 ? std::string(1, kPathSeparator) : path.substr(0, slash),
          path.substr(slash + 1)};
}

std::string DefaultQuoteTableName(const LocalDateTime& today) {
  return ProposedTableName(TableFormat::kPlain, today);
}

std::string BuyDateText(const LocalDateTime& today) {
  char text[32];
  std::snprintf(text, sizeof text, "%02i.%02i.%04i", today.day, today.month, today.year);
  return text;
}

}  // namespace pw
