/*
 * Runs one portfolio from opening to saving or discarding. exec() opens it through OnInitDialog(),
 * which loads the quotes table, has session_ decrypt and value the portfolio, and fills rows_ and
 * the personal data field. The handlers then change rows_ and call showRows() to redraw the list,
 * so list positions serve as indices into rows_. accept() hands the field's text and rows_ to the
 * session to save, while reject() discards the session.
 */
#include "portfolio/gui/manager_dialog.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <optional>
#include <utility>

#include "app/messages.h"
#include "app/workspace.h"
#include "history/gui/portfolio_value_command.h"
#include "platform/gui/dialog_layout.h"
#include "platform/gui/text.h"
#include "portfolio/entry_row.h"
#include "portfolio/gui/entry_dialog.h"
#include "portfolio/portfolio_texts.h"
#include "portfolio/quote_table.h"
#include "portfolio/row_list.h"
#include "portfolio/wipe_secret.h"

namespace pw {

namespace {

// The stored personal data ends its lines in CR LF (a lone CR ends one
// too); the field ends them in LF.
QString FieldText(const std::string& personalData) {
  std::string text;
  text.reserve(personalData.size());
  for (std::size_t i = 0; i < personalData.size(); ++i) {
    const char c = personalData[i];
    // The CR of a CR LF pair is skipped and its LF copied on the next pass, while a lone CR
    // becomes LF: "a", CR, LF, "b", CR, "c" gives "a", LF, "b", LF, "c". A CR at the very end has
    // no successor and also becomes LF.
    if (c == '\r' && i + 1 < personalData.size() && personalData[i + 1] == '\n') continue;
    text += c == '\r' ? '\n' : c;
  }
  return ToQString(text);
}

}  // namespace

CDepRun::CDepRun(const PortfolioSelection& selection, std::string workDir, Services& services,
                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      selection_(selection),
      workDir_(std::move(workDir)),
      services_(services),
      session_(services.files) {
  setWindowTitle(QString::fromLatin1(kPortfolioManagerCaption));
  // A fixed-pitch font, so that the columns of the rows line up.
  setFont(FixedDialogFont());
  DialogLayout layout(this, DialogUnits(font()));
  setFixedSize(layout.units().size(346, 190));

  // Created in the control table's order, which Qt takes as the tab order.
  layout.label(0, QStringLiteral("PersonalData:"), {6, 4, 100, 8});
  personalData_ = new QPlainTextEdit(this);
  personalData_->setObjectName(QStringLiteral("edit%1").arg(kIdPersonalData));
  // Tab moves on, as in the other fields; Return starts a new line.
  personalData_->setTabChangesFocus(true);
  personalData_->setLineWrapMode(QPlainTextEdit::NoWrap);
  personalData_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout.place(personalData_, {6, 13, 278, 46});

  layout.label(0, QString::fromLatin1(kEntryListHeader), {8, 64, 276, 8});
  entries_ = layout.list(kIdEntries, {6, 73, 278, 110});
  // Each click toggles one row, so several can be marked for Delete without a modifier key.
  entries_->setSelectionMode(QAbstractItemView::MultiSelection);
  // Sorting would break the match between item i and rows_[i], and Delete would then remove other
  // rows than those marked.
  entries_->setSortingEnabled(false);
  entries_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  entries_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  entries_->setWordWrap(false);
  entries_->setUniformItemSizes(true);

  new_ = layout.button(kIdNew, QStringLiteral("New"), {290, 13, 50, 14});
  delete_ = layout.button(kIdDelete, QStringLiteral("Delete"), {290, 30, 50, 14});
  valueOverTime_ =
      layout.button(kIdValueOverTime, QStringLiteral("Value over\ntime"), {290, 52, 50, 22});
  ok_ = layout.button(kIdOk, QStringLiteral("OK"), {290, 152, 50, 14});
  ok_->setDefault(true);
  cancel_ = layout.button(kIdCancel, QStringLiteral("Cancel"), {290, 169, 50, 14});
  connect(new_, &QPushButton::clicked, this, [this] { OnNewEntry(); });
  connect(delete_, &QPushButton::clicked, this, [this] { OnDeleteEntries(); });
  connect(valueOverTime_, &QPushButton::clicked, this, [this] { OnValueOverTime(); });
  connect(ok_, &QPushButton::clicked, this, &CDepRun::accept);
  connect(cancel_, &QPushButton::clicked, this, &CDepRun::reject);
  ApplyDialogColours(this);
}

CDepRun::~CDepRun() {
  // The session discards itself; the field's copy of the data goes too.
  personalData_->clear();
}

QPushButton* CDepRun::button(int id) const {
  switch (id) {
    case kIdOk: return ok_;
    case kIdCancel: return cancel_;
    case kIdNew: return new_;
    case kIdDelete: return delete_;
    case kIdValueOverTime: return valueOverTime_;
    default: return nullptr;
  }
}

int CDepRun::exec() {
  // OnInitDialog() is public and may have run already; opened_ then keeps exec() from opening the
  // portfolio again and replacing the edited rows.
  if (!opened_ && !OnInitDialog()) return QDialog::Rejected;
  return QDialog::exec();
}

bool CDepRun::OnInitDialog() {
  // The message about the quotes table comes before the manager shows.
  QuoteTableLoad table = LoadQuoteTable(services_.files, selection_.quoteTablePath);
  // A failed load is reported but does not end the opening: the portfolio is still opened, with
  // whatever records the table holds.
  if (!table.status.ok()) services_.messages.stop(table.status.message());

  PortfolioOpening opening =
      session_.open(workDir_, selection_.portfolioPath, selection_.password, table.records);
  if (!opening.status.ok()) {
    services_.messages.stop(opening.status.message());
    return false;
  }
  // Set only once the session is open, so after a failure the next exec() tries the opening again.
  opened_ = true;
  if (!opening.notice.empty()) services_.messages.information(opening.notice);
  personalData_->setPlainText(FieldText(opening.personalData));
  personalData_->moveCursor(QTextCursor::End);  // typing adds to what is there
  // Must follow FieldText(), which reads this string; from here on the dialog works from the
  // field's copy.
  WipeSecret(opening.personalData);
  rows_ = std::move(opening.rows);
  showRows();
  return true;
}

void CDepRun::showEvent(QShowEvent* event) {
  // A spontaneous show comes from the window system, as when a minimised window is restored; the
  // focus then stays where the user left it.
  if (!event->spontaneous()) personalData_->setFocus();
  QDialog::showEvent(event);
}

// Rebuilds the whole list, which also drops the selection. Call it after each change to rows_, or
// the positions selectedRows() returns no longer fit.
void CDepRun::showRows() {
  entries_->clear();
  for (const std::string& row : rows_) entries_->addItem(ToQString(row));
}

// The indices come out in ascending order, for example {0, 2} when the first and third rows are
// marked, and hold only until rows_ changes.
std::vector<int> CDepRun::selectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < entries_->count(); ++i)
    if (entries_->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

void CDepRun::OnNewEntry() {
  CDepAdd entry(services_, this);
  if (entry.exec() != QDialog::Accepted || entry.NewEntryLine().empty()) return;
  AddEntryRow(rows_, entry.NewEntryLine());
  showRows();
}

void CDepRun::OnDeleteEntries() {
  // Taken before the question, so that with nothing marked the user is told so and not asked to
  // confirm.
  const std::vector<int> selected = selectedRows();
  if (selected.empty()) {
    services_.messages.stop(kNoEntrySelected);
    return;
  }
  if (!services_.messages.question(kReallyDeleteText)) return;
  const EntryDeletion deletion = DeleteEntries(rows_, selected);
  // The message appears once for each unit of surplus: 2 shows it twice, 0 not at all. The list is
  // redrawn only after the last one is closed.
  for (int i = 0; i < deletion.surplus; ++i) services_.messages.information(kDeleteLimitReached);
  showRows();
}

// Builds the holdings from rows_ as they stand, so additions and deletions not yet saved count
// too. The columns are parsed back from the row's text: "ABC 01.02.1998 100 12,500" gives ticker
// ABC, 100 pieces and a buy quote of 12.5.
void CDepRun::OnValueOverTime() {
  std::vector<Holding> holdings;
  for (const std::string& row : rows_) {
    // The total row is no holding; its text would otherwise be read as a ticker and pieces.
    if (IsTotalRow(row)) continue;
    EntryHolding entry = HoldingOfRow(row);
    holdings.push_back({std::move(entry.ticker), static_cast<double>(entry.pieces),
                        ParseDottedDate(entry.buyDate), entry.buyQuote});
  }
  ShowPortfolioValue(this, services_, MakeWorkspace(workDir_).historyDir, holdings);
}

void CDepRun::accept() {
  const QString typed = personalData_->toPlainText();
  std::optional<std::string> personalData = ToCp1252(typed);
  if (!personalData) {
    // Nothing is saved and every edit stays, to be mended.
    services_.messages.stop(Cp1252Refusal("The personal data", "the portfolio file", typed));
    return;
  }
  const Status s = session_.save(*personalData, rows_);
  // Wiped before the status is looked at, so that a failed save clears this copy as well. The
  // field still has the text for another try.
  WipeSecret(*personalData);
  if (!s.ok()) {
    // Every edit stays on screen, and OK can be pressed again.
    services_.messages.stop(s.message());
    return;
  }
  QDialog::accept();
}

void CDepRun::reject() {
  // The session is dropped before the base class ends the run. opened_ stays set, so this object
  // does not open the portfolio a second time.
  session_.discard();
  QDialog::reject();
}

}  // namespace pw
