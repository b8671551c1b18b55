/*
 * Shows a form of four text fields and turns them into one unvalued entry row. OK runs accept(),
 * which converts every field to Windows-1252, lets MakeEntryRow() check and format them, and ends
 * the dialog only when both steps succeed. The caller runs exec() and, on Accepted, reads the row
 * from NewEntryLine(). A refusal shows a message and leaves the typed text in place to be
 * corrected.
 */
#include "portfolio/gui/entry_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <array>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/gui/dialog_layout.h"
#include "platform/gui/text.h"
#include "portfolio/entry_row.h"
#include "portfolio/portfolio_selection.h"
#include "portfolio/portfolio_texts.h"

namespace pw {

CDepAdd::CDepAdd(Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      services_(services) {
  setWindowTitle(QString::fromLatin1(kNewEntryCaption));
  setFont(DialogFont());
  DialogLayout layout(this, DialogUnits(font()));
  setFixedSize(layout.units().size(198, 76));
  // Created in the control table's order, which Qt takes as the tab order.
  ticker_ = makeField(layout, kIdTicker, "Ticker:", 7);
  buyDate_ = makeField(layout, kIdBuyDate, "BuyDate:", 23);
  pieces_ = makeField(layout, kIdPieces, "Piece:", 39);
  quote_ = makeField(layout, kIdQuote, "Quote:", 55);
  ok_ = layout.button(kIdOk, QStringLiteral("OK"), {140, 7, 50, 14});
  ok_->setDefault(true);
  cancel_ = layout.button(kIdCancel, QStringLiteral("Cancel"), {140, 24, 50, 14});
  connect(ok_, &QPushButton::clicked, this, &CDepAdd::accept);
  connect(cancel_, &QPushButton::clicked, this, &CDepAdd::reject);
  ApplyDialogColours(this);
}

QLineEdit* CDepAdd::makeField(DialogLayout& layout, int id, const char* label, int top) {
  // The label starts 2 units below the field's top, which centres its 8 units on the field's 12:
  // with top 7 the field spans 7 to 19 and the label 9 to 17.
  layout.label(0, QString::fromLatin1(label), {7, top + 2, 38, 8});
  return layout.edit(id, {48, top, 80, 12});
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
    // Set again at each new run, so a date edited in an earlier run is replaced by the current
    // one; the other three fields are not touched here.
    buyDate_->setText(ToQString(BuyDateText(services_.clock.now())));
    ticker_->setFocus();
  }
  QDialog::showEvent(event);
}

void CDepAdd::accept() {
  // Cleared before any check, so that a refused OK cannot leave the row of an earlier one behind.
  newEntryLine_.clear();
  // The row keeps the first three fields as typed, in Windows-1252.
  const std::pair<QLineEdit*, const char*> fields[] = {{ticker_, "The ticker"},
                                                       {buyDate_, "The buy date"},
                                                       {pieces_, "The pieces"},
                                                       {quote_, "The quote"}};
  std::array<std::string, std::size(fields)> texts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::optional<std::string> text = ToCp1252(fields[i].first->text());
    if (!text) {
      services_.messages.stop(
          Cp1252Refusal(fields[i].second, "the portfolio file", fields[i].first->text()));
      // The first field that does not convert ends the check, so one OK shows one message at most.
      return;
    }
    texts[i] = std::move(*text);
  }
  // The order must be that of EntryFields' members; all four are strings, so a swap would still
  // compile.
  EntryRow entry = MakeEntryRow({texts[0], texts[1], texts[2], texts[3]});
  if (!entry.status.ok()) {
    services_.messages.stop(entry.status.message());
    return;
  }
  newEntryLine_ = std::move(entry.row);
  // The base call is qualified because a plain accept() would call this override again.
  QDialog::accept();
}

}  // namespace pw
