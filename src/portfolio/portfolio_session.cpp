#include "portfolio/portfolio_session.h"

#include "platform/file_reader.h"
#include "portfolio/crypt_file.h"
#include "portfolio/portfolio_text.h"
#include "portfolio/portfolio_texts.h"
#include "portfolio/row_list.h"
#include "portfolio/wipe_secret.h"

namespace pw {

PortfolioSession::~PortfolioSession() {
  discard();
}

// Also runs at the start of open(), after a save and from the destructor, so it has to work when
// nothing is open and when called twice.
void PortfolioSession::discard() {
  plain_.reset();
  portfolioPath_.clear();
  WipeSecret(password_);
}

Status PortfolioSession::decryptIntoPlain(const std::string& portfolioPath,
                                          std::string& plaintext) {
  FileReader source;
  Status s = source.open(files_, portfolioPath);
  // The first line decides whether the password was right; a wrong one
  // stops there, so that a large file of noise costs one chunk.
  bool checked = false;
  auto sink = [&](std::string_view chunk) {
    plaintext.append(chunk);
    // The header is tested once, when the first line feed arrives. The test reads the collected
    // plaintext, not the chunk, because the first line may be spread over several chunks.
    if (!checked && chunk.find('\n') != std::string_view::npos) {
      checked = true;
      if (!HasPortfolioHeader(plaintext)) return Status::Error(CannotDecryptText(portfolioPath));
    }
    return plain_->append(chunk);
  };
  if (s.ok()) s = CryptChunks(source, password_, true, sink);
  return s;
}

Status PortfolioSession::holdPlain(const std::string& workDir) {
  Status error;
  switch (files_.hold(workDir + kPathSeparator + kPlainTempName, plain_, error)) {
    case HeldFile::Hold::kHeld: return Status::Ok();
    case HeldFile::Hold::kBusy:
      return Status::Error("Another copy of Pellwick has a portfolio open in " + workDir +
                           " (it holds " + kPlainTempName +
                           "). Close its Portfolio Manager first.");
    case HeldFile::Hold::kFailed: break;
  }
  return error;
}

Status PortfolioSession::checkNotPlain(const std::string& portfolioPath) const {
  // A portfolio that is the plaintext by another name (a link to it)
  // would be written over by it, or saved as it and then removed with it.
  if (plain_->isReachedBy(portfolioPath))
    return Status::Error(PlainTempLinkText(portfolioPath, plain_->path()));
  return Status::Ok();
}

namespace {

// What is refused before any file is touched.
Status CheckOpening(const std::string& portfolioPath, std::string_view password) {
  if (password.empty())
    return Status::Error("No password given for the portfolio " + portfolioPath + ".");
  // That name is the plaintext's, in whatever folder: refused alike, so
  // that no portfolio is ever taken for a leftover.
  const std::size_t slash = portfolioPath.rfind(kPathSeparator);
  if (portfolioPath.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos,
                            kPlainTempName) == 0)
    return Status::Error(PlainTempNameText(portfolioPath));
  return Status::Ok();
}

}  // namespace

PortfolioOpening PortfolioSession::open(const std::string& workDir,
                                        const std::string& portfolioPath, std::string_view password,
                                        const std::vector<QuoteRecord>& table) {
  discard();
  PortfolioOpening opening;
  opening.status = CheckOpening(portfolioPath, password);
  if (!opening.status.ok()) return opening;
  opening.status = holdPlain(workDir);
  if (!opening.status.ok()) return opening;
  // Only now that the plaintext exists does a link to it lead somewhere.
  opening.status = checkNotPlain(portfolioPath);
  if (!opening.status.ok()) {
    discard();
    return opening;
  }
  password_.assign(password);

  std::string plaintext;
  if (files_.kindOf(portfolioPath) != FileKind::kFile) {
    opening.status = files_.createOwnerOnlyFile(portfolioPath);
    if (opening.status.ok()) opening.notice = NewPortfolioText(portfolioPath);
  } else {
    opening.status = decryptIntoPlain(portfolioPath, plaintext);
    if (opening.status.ok() && !plaintext.empty() && !HasPortfolioHeader(plaintext))
      opening.status = Status::Error(CannotDecryptText(portfolioPath));
  }
  if (!opening.status.ok()) {
    WipeSecret(plaintext);
    discard();
    return opening;
  }

  // Nothing checks a portfolio's integrity; a file that lost its end is
  // at least told.
  if (!plaintext.empty() && !EndsWithClosingLine(plaintext))
    opening.notice = CutShortText(portfolioPath);
  PortfolioContent content = ReadPortfolioText(plaintext, table);
  WipeSecret(plaintext);
  portfolioPath_ = portfolioPath;
  opening.personalData =
      content.personalData.empty() ? DefaultPersonalData(portfolioPath) : content.personalData;
  opening.rows = std::move(content.rows);
  SortRows(opening.rows);
  UpdateTotal(opening.rows);
  return opening;
}

Status PortfolioSession::save(std::string_view personalData, const std::vector<std::string>& rows) {
  if (!isOpen()) return Status::Error("The portfolio is not open.");
  if (Status s = checkNotPlain(portfolioPath_); !s.ok()) return s;
  // Gone since the opening: made anew owner-only, as the opening makes a
  // new portfolio, since the replacement below keeps the mode it finds.
  Status s;
  if (files_.entryKindOf(portfolioPath_) == FileKind::kMissing)
    s = files_.createOwnerOnlyFile(portfolioPath_);
  std::string plaintext = PortfolioPlaintext(personalData, rows);
  if (s.ok()) s = plain_->truncate();
  if (s.ok()) s = plain_->append(plaintext);
  WipeSecret(plaintext);
  FileReader reader;
  if (s.ok()) s = reader.open(*plain_);
  if (s.ok()) s = CryptFile(files_, reader, portfolioPath_, password_, false);
  if (!s.ok())
    return Status::Error(s.message() + "\nThe portfolio " + portfolioPath_ +
                         " keeps its previous content.");
  discard();
  return Status::Ok();
}

}  // namespace pw
