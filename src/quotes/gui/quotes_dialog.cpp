/*
 * Shows the quotes table in a list box and sends its lines to a file or the printer. The
 * constructor only builds the controls; exec fills the list before the modal loop starts, so other
 * sources must be set before that. Save and Print read the lines back from the list box, so what
 * they give is what it holds. Failures are reported in message boxes and leave the dialog open.
 */
#include "quotes/gui/quotes_dialog.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <cstdio>
#include <utility>

#include "app/gui/shell_failure.h"
#include "app/messages.h"
#include "app/workspace.h"
#include "platform/gui/dialog_layout.h"
#include "platform/gui/list_lines.h"
#include "platform/gui/pdf_document.h"
#include "platform/gui/text.h"
#include "platform/shell.h"
#include "quotes/gui/multi_line_check_box.h"
#include "quotes/quotes_table.h"

namespace pw {

CKursDlg::CKursDlg(TickerBatch batch, std::string tickerDir, Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      batch_(std::move(batch)),
      tickerDir_(std::move(tickerDir)),
      services_(services) {
  setWindowTitle(QStringLiteral("Quotestable"));
  // A fixed-pitch font, so that the columns line up.
  setFont(FixedDialogFont());
  // The units are measured from the font set just above, so setFont has to come first.
  DialogLayout layout(this, DialogUnits(font()));
  setFixedSize(layout.units().size(324, 141));

  // Created in the template's order, which Qt takes as the tab order.
  exit_ = layout.button(kIdExitTable, QStringLiteral("Exit"), {261, 4, 54, 14});
  exit_->setDefault(true);

  table_ = layout.list(kIdTable, {3, 4, 244, 131});
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSortingEnabled(false);
  // Both bars always there (disabled when not needed); the horizontal
  // range follows the widest line, so long lines scroll sideways.
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table_->setWordWrap(false);
  table_->setUniformItemSizes(true);

  save_ = layout.button(kIdSave, QStringLiteral("Save"), {261, 105, 54, 14});
  print_ = layout.button(kIdPrint, QStringLiteral("Print"), {261, 121, 54, 14});

  importFormat_ = new MultiLineCheckBox(QStringLiteral("ImportFormat    [csv]"), this);
  // Gives the name "check1051".
  importFormat_->setObjectName(QStringLiteral("check%1").arg(kIdImportFormat));
  layout.place(importFormat_, {261, 81, 59, 21});

  connect(exit_, &QPushButton::clicked, this, [this] { CloseTable(); });
  connect(save_, &QPushButton::clicked, this, [this] { SaveTable(); });
  connect(print_, &QPushButton::clicked, this, [this] { PrintTable(); });
  ApplyDialogColours(this);
}

// Null for an id that is not a push button, kIdTable and kIdImportFormat included.
QPushButton* CKursDlg::button(int id) const {
  switch (id) {
    case kIdExitTable: return exit_;
    case kIdSave: return save_;
    case kIdPrint: return print_;
    default: return nullptr;
  }
}

int CKursDlg::exec() {
  // FillTable appends without clearing, so filling again on a second exec would double the header
  // and rows.
  if (!initialised_) OnInitDialog();
  return QDialog::exec();
}

void CKursDlg::OnInitDialog() {
  initialised_ = true;
  FillTable();
}

void CKursDlg::FillTable() {
  // The pw:: is needed: inside the class the bare name finds this method, not the free function.
  TableFill fill = pw::FillTable(services_.files, batch_, tickerDir_, sources_);
  for (const std::string& line : fill.lines) AppendLine(table_, line);
  if (!fill.problems.empty()) {
    std::string text = "These stored answers gave no line:";
    for (const std::string& problem : fill.problems) text += "\n" + problem;
    services_.messages.stop(text);
  }
  // Unlike a problem, which costs one ticker its line, a bad status ended the filling early. Both
  // messages can appear for one fill.
  if (!fill.status.ok())
    services_.messages.stop(fill.status.message() + "\nThe table holds the lines before it.");
}

std::vector<std::string> CKursDlg::tableLines() const {
  return AllLines(table_);
}

void CKursDlg::SaveTable() {
  // The box decides the form when Save is pressed, whatever name is chosen.
  const TableFormat format = importFormat_->isChecked() ? TableFormat::kCsv : TableFormat::kPlain;
  const std::optional<std::string> path =
      services_.fileDialogs.saveAs(ProposedTableName(format, services_.clock.now()));
  // No path means nothing was chosen: no message, and the current directory stays.
  if (!path) return;
  if (Status s = pw::SaveTable(services_.files, *path, tableLines(), format); !s.ok()) {
    services_.messages.stop(s.message() + "\nThe table was not saved.");
    return;
  }
  // As after the desktop's save dialog, a name without a folder (the print
  // file, the help page) now refers to the chosen folder.
  const std::string folder = FolderOf(*path);
  // A bare file name was written in the current directory, so there is nothing to change.
  if (folder.empty()) return;
  // The file is already written here; a failure concerns only the folder.
  if (Status s = services_.files.setCurrentDirectory(folder); !s.ok())
    services_.messages.stop(s.message());
}

void CKursDlg::PrintTable() {
  QStringList lines;
  for (const std::string& line : tableLines()) lines.append(ToQString(line));
  const LocalDateTime today = services_.clock.now();
  char title[64];
  std::snprintf(title, sizeof title, "Quotestable %02d.%02d.%04d", today.day, today.month,
                today.year);
  // The outcome may come after the dialog has closed: it is shown all the
  // same.
  QPointer<CKursDlg> self(this);
  // The callback may run when this is gone, so it captures the message boxes by reference, and the
  // dialog only through the QPointer, which turns null once the dialog is destroyed.
  MessageBoxes& messages = services_.messages;
  services_.shell.print(LinesToPdf(QString::fromLatin1(title), lines), "Quotestable",
                        [self, &messages](const ShellResult& result) {
                          if (!result.failed()) return;
                          if (self)
                            self->ShowShellError(result);
                          else
                            messages.stop(ShellFailureText(result));
                        });
}

void CKursDlg::CloseTable() {
  accept();
}

void CKursDlg::ShowShellError(const ShellResult& result) {
  services_.messages.stop(ShellFailureText(result));
}

}  // namespace pw
