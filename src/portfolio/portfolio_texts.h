// The portfolio dialogs' fixed texts, byte for byte (Windows-1252), and
// the messages that name a file.
#pragma once

#include <string>

#include "app/workspace.h"  // kPlainTempName, the open portfolio's plaintext

namespace pw {

inline constexpr char kSelectPortfolioCaption[] = "Select Portfolio";
inline constexpr char kPortfolioManagerCaption[] = "Portfolio Manager";
inline constexpr char kNewEntryCaption[] = "New Portfolio Entry";
// Asks a new portfolio's password a second time.
inline constexpr char kRepeatPasswordCaption[] = "Repeat password";
// Above the manager's list, in its fixed-pitch font.
inline constexpr char kEntryListHeader[] =
    "Ticker    BuyDate     Piece   Quote     Actual [%]           Value";

inline constexpr char kSelectionInputError[] = "Eingabefehler im DepotAuswahl-Dialog!";
inline constexpr char kChooseOneEmptyField[] =
    "L\xF6schen Sie genau ein Dateiname-Eingabefeld\nund dr\xFC"
    "cken Sie auf \"Datei ?\".";
inline constexpr char kPasswordsDiffer[] =
    "The two passwords differ.\nType the password of the new portfolio again.";
inline constexpr char kInvalidTicker[] = "Invalid Ticker!";
inline constexpr char kNumberInputInvalid[] = "Numberinput invalid!";
inline constexpr char kTooManyPieces[] =
    "Numberinput invalid!\nA holding can have at most 2147483647 pieces.";
inline constexpr char kNoEntrySelected[] = "No entry selected to delete!";
inline constexpr char kDeleteLimitReached[] = "You can only delete up to a max. of 100 entries!";

// "New portfolio \"<path>\" created"
std::string NewPortfolioText(const std::string& portfolioPath);
// "Cannot decrypt portfolio \"<path>\"!"
std::string CannotDecryptText(const std::string& portfolioPath);
// The notice for a portfolio whose plaintext lacks its closing line.
std::string CutShortText(const std::string& portfolioPath);
// Why a portfolio named like the open portfolio's plaintext is refused.
std::string PlainTempNameText(const std::string& portfolioPath);
// Why a portfolio that leads to the plaintext plainPath (a link to it, say)
// is refused.
std::string PlainTempLinkText(const std::string& portfolioPath, const std::string& plainPath);
// "No qoutestable <path> found!" (the spelling is the program's own)
std::string NoQuoteTableText(const std::string& quoteTablePath);

}  // namespace pw
