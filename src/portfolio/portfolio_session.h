// The portfolio manager's file side for one run of the manager. open()
// decrypts the portfolio file into usaic.tmp in the WorkDir and holds it;
// save() writes the new plaintext there and encrypts it over the
// portfolio file (written beside it and renamed over it, so a failure
// leaves it as it was); discard() drops usaic.tmp. usaic.tmp is created
// owner-only and held under an exclusive lock while the manager is open,
// so that a second copy of the program in the same WorkDir opens nothing
// meanwhile; its content is never logged. One thread uses a session.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "portfolio/portfolio_texts.h"
#include "portfolio/quote_table.h"

namespace pw {

struct PortfolioOpening {
  // Not ok: the stop message. The manager then ends as cancelled; nothing
  // is held and the portfolio file is as it was.
  Status status;
  // When not empty, the information message to show before the manager:
  // a missing portfolio file was created empty, or the file ends early.
  std::string notice;
  // For the personal data field, lines ending in CR LF; the default text
  // when the file has none.
  std::string personalData;
  std::vector<std::string> rows;  // sorted, the total row last
};

class PortfolioSession {
 public:
  // REQUIRES: files outlives the session.
  explicit PortfolioSession(FileSystem& files) : files_(files) {}
  ~PortfolioSession();  // discards a session still open
  PortfolioSession(const PortfolioSession&) = delete;
  PortfolioSession& operator=(const PortfolioSession&) = delete;

  // The open sequence. workDir: where usaic.tmp goes. portfolioPath: as
  // typed (relative to the current directory). password: its bytes, in
  // Windows-1252; must not be empty. Entry rows are valued against table
  // (empty when no quotes table was loaded). A portfolio file of 0 bytes
  // opens as a new, empty portfolio. Refused: a portfolio named usaic.tmp
  // (in any folder), and one that leads to the WorkDir's usaic.tmp by
  // another name (a link, compared by device and inode).
  PortfolioOpening open(const std::string& workDir, const std::string& portfolioPath,
                        std::string_view password, const std::vector<QuoteRecord>& table);
  bool isOpen() const { return plain_ != nullptr; }

  // OK: writes personalData (its line ends as typed) and rows (in list
  // order) and encrypts them over the portfolio file, unless it has become
  // a link to usaic.tmp meanwhile. Ok closes the
  // session. Otherwise the stop message; the session stays open so that
  // the manager can stay open with every edit, and the portfolio file is
  // as it was.
  Status save(std::string_view personalData, const std::vector<std::string>& rows);

  // Cancel, Escape, the close box, and after a failed open: usaic.tmp goes,
  // the portfolio file stays as it was. Nothing when not open.
  void discard();

 private:
  Status holdPlain(const std::string& workDir);
  Status checkNotPlain(const std::string& portfolioPath) const;
  Status decryptIntoPlain(const std::string& portfolioPath, std::string& plaintext);
  FileSystem& files_;
  std::unique_ptr<HeldFile> plain_;  // usaic.tmp while open
  std::string portfolioPath_;
  std::string password_;
};

}  // namespace pw
