#include "portfolio/portfolio_texts.h"

namespace pw {

std::string NewPortfolioText(const std::string& portfolioPath) {
  return "New portfolio \"" + portfolioPath + "\" created";
}

std::string CannotDecryptText(const std::string& portfolioPath) {
  return "Cannot decrypt portfolio \"" + portfolioPath + "\"!";
}

// Shown before the manager opens, so it has to say what OK and Cancel will each do to the file.
std::string CutShortText(const std::string& portfolioPath) {
  return "The portfolio \"" + portfolioPath +
         "\" ends early: it may have been cut short or damaged.\n"
         "The manager shows what could be read. OK saves it as shown; Cancel leaves the file "
         "as it is.";
}

// The reserved name comes from kPlainTempName, so the message follows that constant.
std::string PlainTempNameText(const std::string& portfolioPath) {
  return "The portfolio \"" + portfolioPath + "\" cannot be opened: " + kPlainTempName +
         " is the name of the open portfolio's plain text.\nPlease choose another name.";
}

std::string PlainTempLinkText(const std::string& portfolioPath, const std::string& plainPath) {
  return "The portfolio \"" + portfolioPath + "\" cannot be used: it leads to " + plainPath +
         ", where the open portfolio's plain text lies, and would be deleted with it.\nPlease "
         "choose another name.";
}

std::string NoQuoteTableText(const std::string& quoteTablePath) {
  return "No qoutestable " + quoteTablePath + " found!";
}

}  // namespace pw
