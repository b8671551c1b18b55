// CDepAdd (dialog 136, "New Portfolio Entry"): one holding, typed as
// ticker, buy date, pieces and buy quote. OK checks the input and builds
// its unvalued entry row; the dialog stays open on bad input. Cancel, Esc
// and the close box end it without a row. User-interface thread only.
#pragma once

#include <QDialog>
#include <string>

#include "platform/services.h"

class QLineEdit;
class QPushButton;

namespace pw {

class DialogLayout;

class CDepAdd : public QDialog {
  Q_OBJECT

 public:
  // Control ids of dialog 136.
  enum : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdTicker = 1025,
    kIdBuyDate = 1029,
    kIdPieces = 1030,
    kIdQuote = 1033,
  };

  // REQUIRES: services outlives the dialog.
  explicit CDepAdd(Services& services, QWidget* parent = nullptr);

  // The row built by the last OK that ended the dialog (NewEntryLine);
  // empty before and after a refused OK.
  const std::string& NewEntryLine() const { return newEntryLine_; }

  QLineEdit* field(int id) const;
  QPushButton* button(int id) const;

 public Q_SLOTS:
  // The OK handler.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* makeField(DialogLayout& layout, int id, const char* label, int top);

  Services& services_;
  std::string newEntryLine_;
  QLineEdit* ticker_ = nullptr;
  QLineEdit* buyDate_ = nullptr;
  QLineEdit* pieces_ = nullptr;
  QLineEdit* quote_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace pw
