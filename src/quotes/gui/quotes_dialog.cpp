#include "quotes/gui/quotes_dialog.h"

#include <QListWidget>
#include <QPushButton>
#include <utility>

#include "app/file_names.h"
#include "app/messages.h"
#include "platform/gui/dialog_layout.h"
#include "platform/gui/list_lines.h"
#include "platform/shell.h"
#include "quotes/gui/multi_line_check_box.h"
#include "quotes/quotes_table.h"

namespace pw {

CKursDlg::CKursDlg(TickerBatch batch, std::string tickerDir, std::string& printFilePath,
                   Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      batch_(std::move(batch)),
      tickerDir_(std::move(tickerDir)),
      printFilePath_(printFilePath),
      services_(services) {
  setWindowTitle(QStringLiteral("Quotestable"));
  // A fixed-pitch font, so that the columns line up.
  setFont(FixedDialogFont());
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
  importFormat_->setObjectName(QStringLiteral("check%1").arg(kIdImportFormat));
  layout.place(importFormat_, {261, 81, 59, 21});

  connect(exit_, &QPushButton::clicked, this, [this] { CloseTable(); });
  connect(save_, &QPushButton::clicked, this, [this] { SaveTable(); });
  connect(print_, &QPushButton::clicked, this, [this] { PrintTable(); });
  ApplyDialogColours(this);
}

QPushButton* CKursDlg::button(int id) const {
  switch (id) {
    case kIdExitTable: return exit_;
    case kIdSave: return save_;
    case kIdPrint: return print_;
    default: return nullptr;
  }
}

int CKursDlg::exec() {
  if (!initialised_) OnInitDialog();
  return QDialog::exec();
}

void CKursDlg::OnInitDialog() {
  initialised_ = true;
  FillTable();
}

void CKursDlg::FillTable() {
  TableFill fill = pw::FillTable(services_.files, batch_, tickerDir_);
  for (const std::string& line : fill.lines) AppendLine(table_, line);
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
  if (!path) return;
  if (Status s = pw::SaveTable(services_.files, *path, tableLines(), format); !s.ok()) {
    services_.messages.stop(s.message() + "\nThe table was not saved.");
    return;
  }
  // As after the desktop's save dialog, a name without a folder (the print
  // file, the help page) now refers to the chosen folder.
  const std::string folder = FolderOf(*path);
  if (folder.empty()) return;
  if (Status s = services_.files.setCurrentDirectory(folder); !s.ok())
    services_.messages.stop(s.message());
}

void CKursDlg::PrintTable() {
  // Where the process is now: the save-as dialog may have moved it.
  std::string folder;
  if (!services_.files.currentDirectory(folder).ok()) {
    services_.messages.stop("Cannot read the current folder.\nThe table was not printed.");
    return;
  }
  printFilePath_ = folder + kPathSeparator + kPrintFileName;
  if (Status s = pw::SaveTable(services_.files, printFilePath_, tableLines(), TableFormat::kPlain);
      !s.ok()) {
    services_.messages.stop(s.message() + "\nThe table was not printed.");
    return;
  }
  // The file stays for the printing program; Exit removes it.
  const int code = services_.shell.print(printFilePath_);
  if (ShellFailed(code)) ShowShellError(code);
}

void CKursDlg::CloseTable() {
  // Nothing printed yet, or the file already gone: nothing to report.
  if (!printFilePath_.empty()) services_.files.removeFile(printFilePath_);
  accept();
}

void CKursDlg::ShowShellError(int code) {
  services_.messages.stop(ShellErrorText(code));
}

}  // namespace pw
