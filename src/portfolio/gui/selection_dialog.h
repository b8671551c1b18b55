// CDepSel (dialog 134, "Select Portfolio"): the portfolio file, its
// password and the quotes table file for one opening of the manager. OK
// hands the three over when none is empty; File ? fills the one empty
// name field from the open-file dialog and moves the process into the
// chosen file's folder. The two names are file names, in the bytes the
// system keeps them in (UTF-8). User-interface thread only.
//
// The password is masked, never shown or logged, and refused when it has
// a character outside Windows-1252 (the bytes every copy of the program
// takes as the key). For a new portfolio it is asked a second time
// (RepeatPasswordDialog) before OK ends the dialog.
#pragma once

#include <QDialog>

#include "platform/services.h"
#include "portfolio/portfolio_selection.h"

class QLineEdit;
class QPushButton;

namespace pw {

class DialogLayout;

class CDepSel : public QDialog {
  Q_OBJECT

 public:
  // Control ids of dialog 134.
  enum : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdPortfolioName = 1034,
    kIdPassword = 1035,
    kIdQuoteTable = 1037,
    kIdChooseFile = 1040,
  };

  // selection receives the three texts at an OK that ends the dialog;
  // portfolioName is the name field's initial text. REQUIRES: selection
  // and services outlive the dialog.
  CDepSel(PortfolioSelection& selection, Services& services, const std::string& portfolioName,
          QWidget* parent = nullptr);
  // Clears the password field.
  ~CDepSel() override;

  QLineEdit* field(int id) const;
  QPushButton* button(int id) const;

  // File ?
  void OnChooseFile();

 public Q_SLOTS:
  // The OK handler.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* makeField(DialogLayout& layout, int id, const char* label, int top);
  // The password typed again in "Repeat password". False, this dialog
  // staying open, when that is cancelled or differs (then said, and the
  // password field emptied).
  bool confirmNewPassword();
  Status takeFields(PortfolioSelection& typed) const;

  PortfolioSelection& selection_;
  Services& services_;
  QLineEdit* name_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* quoteTable_ = nullptr;
  QPushButton* chooseFile_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace pw
