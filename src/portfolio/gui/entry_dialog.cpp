#include "portfolio/gui/entry_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "platform/gui/dialog_units.h"
#include "platform/gui/text.h"
#include "portfolio/entry_row.h"
#include "portfolio/gui/dialog_controls.h"
#include "portfolio/portfolio_selection.h"
#include "portfolio/portfolio_texts.h"

namespace pw {

CDepAdd::CDepAdd(Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      services_(services) {
  setWindowTitle(QString::fromLatin1(kNewEntryCaption));
  setFont(DialogFont());
  setFixedSize(DialogUnits(font()).size(198, 76));
  // Created in the control table's order, which Qt takes as the tab order.
  ticker_ = makeField(kIdTicker, "Ticker:", 7);
  buyDate_ = makeField(kIdBuyDate, "BuyDate:", 23);
  pieces_ = makeField(kIdPieces, "Piece:", 39);
  quote_ = makeField(kIdQuote, "Quote:", 55);
  ok_ = MakeDialogButton(this, kIdOk, "OK", 140, 7, 50, 14);
  ok_->setDefault(true);
  cancel_ = MakeDialogButton(this, kIdCancel, "Cancel", 140, 24, 50, 14);
  connect(ok_, &QPushButton::clicked, this, &CDepAdd::accept);
  connect(cancel_, &QPushButton::clicked, this, &CDepAdd::reject);
  ApplyDialogColours(this);
}

QLineEdit* CDepAdd::makeField(int id, const char* label, int top) {
  MakeDialogLabel(this, label, 7, top + 2, 38, 8);
  return MakeDialogEdit(this, id, 48, top, 80, 12);
}

QLineEdit* CDepAdd::field(int id) const {
  switch (id) {
    case kIdTicker: return ticker_;
    case kIdBuyDate: return buyDate_;
    case kIdPieces: return pieces_;
    case kIdQuote: return quote_;
    default: return nullptr;
  }
}

QPushButton* CDepAdd::button(int id) const {
  return id == kIdOk ? ok_ : id == kIdCancel ? cancel_ : nullptr;
}

void CDepAdd::showEvent(QShowEvent* event) {
  // A new run, not a window coming back from the task bar.
  if (!event->spontaneous()) {
    buyDate_->setText(ToQString(BuyDateText(services_.clock.now())));
    ticker_->setFocus();
  }
  QDialog::showEvent(event);
}

void CDepAdd::accept() {
  newEntryLine_.clear();
  EntryRow entry = MakeEntryRow({FromQString(ticker_->text()), FromQString(buyDate_->text()),
                                 FromQString(pieces_->text()), FromQString(quote_->text())});
  if (!entry.status.ok()) {
    services_.messages.stop(entry.status.message());
    return;
  }
  newEntryLine_ = std::move(entry.row);
  QDialog::accept();
}

}  // namespace pw
