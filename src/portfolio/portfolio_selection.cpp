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

bool IsNewPortfolio(FileSystem& files, const std::string& path) {
  switch (files.kindOf(path)) {
    case FileKind::kMissing: return true;
    case FileKind::kFile: break;
    default: return false;  // the opening says why it cannot be one
  }
  std::unique_ptr<ReadableFile> file;
  char byte;
  std::size_t got = 1;
  return files.openForReading(path, file).ok() && file->readAt(0, &byte, 1, got).ok() && got == 0;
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
