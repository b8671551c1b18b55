#include "portfolio/portfolio_texts.h"

namespace pw {

std::string NewPortfolioText(const std::string& portfolioPath) {
  return "New portfolio \"" + portfolioPath + "\" created";
}

std::string CannotDecryptText(const std::string& portfolioPath) {
  return "Cannot decrypt portfolio \"" + portfolioPath + "\"!";
}

std::string NoQuoteTableText(const std::string& quoteTablePath) {
  return "No qoutestable " + quoteTablePath + " found!";
}

}  // namespace pw
