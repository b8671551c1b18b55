// CDepRun (dialog 135, "Portfolio Manager"): one opened portfolio, its
// personal data and its rows (one per holding, valued against the quotes
// table, and the total row last) in a fixed-pitch font. New adds a
// holding through CDepAdd, Delete removes the selected ones, OK saves the
// portfolio encrypted, and Cancel, Esc and the close box drop every change.
// User-interface thread only.
//
// rows_ is the portfolio; the list widget only shows it, in its order.
// The decrypted portfolio lies in usaic.tmp in the WorkDir, held by the
// session, from the opening until OK or Cancel.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "platform/services.h"
#include "portfolio/portfolio_selection.h"
#include "portfolio/portfolio_session.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace pw {

class CDepRun : public QDialog {
  Q_OBJECT

 public:
  // Control ids of dialog 135.
  enum : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdPersonalData = 1036,
    kIdEntries = 1038,
    kIdNew = 1039,
    kIdDelete = 1041,
    // Not in the template: the chart of the total over time.
    kIdValueOverTime = 1100,
  };

  // selection: what CDepSel handed over (the session keeps its own copy
  // of the password). workDir: where usaic.tmp goes. REQUIRES: selection
  // and services outlive the dialog.
  CDepRun(const PortfolioSelection& selection, std::string workDir, Services& services,
          QWidget* parent = nullptr);
  ~CDepRun() override;

  // Opens the portfolio, then runs the dialog modally. When it cannot be
  // opened the message has been shown and the dialog ends as cancelled
  // without showing.
  int exec() override;

  // The initialisation: the quotes table, then the portfolio. False when
  // the portfolio did not open.
  bool OnInitDialog();
  void OnNewEntry();
  void OnDeleteEntries();
  // The holdings' total from the price histories of their tickers.
  void OnValueOverTime();

  const std::vector<std::string>& rows() const { return rows_; }
  QPlainTextEdit* personalData() const { return personalData_; }
  QListWidget* entries() const { return entries_; }
  QPushButton* button(int id) const;

 public Q_SLOTS:
  // OK: saves; on a failure the message is shown and the dialog stays open.
  void accept() override;
  // Cancel, Esc, the close box: the portfolio file stays as it was.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showRows();
  std::vector<int> selectedRows() const;

  const PortfolioSelection& selection_;
  std::string workDir_;
  Services& services_;
  PortfolioSession session_;
  std::vector<std::string> rows_;
  bool opened_ = false;

  QPlainTextEdit* personalData_ = nullptr;
  QListWidget* entries_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* valueOverTime_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace pw
