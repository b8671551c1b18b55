// The selection dialog's logic: the three texts it hands to the manager,
// its OK check, File ?'s rule, and the default names and dates the
// portfolio dialogs fill in.
#pragma once

#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/status.h"

namespace pw {

struct PortfolioSelection {
  std::string portfolioPath;   // as typed; a bare name is in the current directory
  std::string password;        // its bytes in Windows-1252
  std::string quoteTablePath;  // as typed, like portfolioPath
};

// OK: all three texts non-empty; otherwise the stop message
// "Eingabefehler im DepotAuswahl-Dialog!" and the dialog stays open.
Status CheckSelection(const PortfolioSelection& selection);

// True when opening path makes a new portfolio, whose key the password
// becomes: nothing is there (or a link that leads nowhere), or an empty
// file (what a new portfolio that was cancelled leaves). Relative to the
// current directory.
bool IsNewPortfolio(FileSystem& files, const std::string& path);

enum class ChosenFileField { kPortfolio, kQuoteTable };

// File ?: the one of the two name fields that is empty receives the chosen
// file's name. Nothing when both or neither are empty; the dialog then
// shows kChooseOneEmptyField.
std::optional<ChosenFileField> FieldForChosenFile(const std::string& portfolioName,
                                                  const std::string& quoteTableName);

struct ChosenFile {
  std::string folder;  // becomes the current directory
  std::string name;    // goes into the field
};
// Splits a file dialog's full path at its last separator.
ChosenFile SplitChosenFile(const std::string& path);

// "K<ddmmyyyy>.txt": the name the Quotes dialog saves its plain table as
// on that day; the quotes table field's initial text.
std::string DefaultQuoteTableName(const LocalDateTime& today);

// "dd.mm.yyyy": the entry dialog's initial buy date.
std::string BuyDateText(const LocalDateTime& today);

}  // namespace pw
