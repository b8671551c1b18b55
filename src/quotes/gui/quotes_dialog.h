// CKursDlg (template 132): the quotes table of a batch of tickers, one
// fixed-width line per stored quote page under the header, saved as plain
// text or CSV and printed through the shell as a laid-out PDF. The list box is the table's
// only store; each line keeps its bytes beside its text, so the files get
// the bytes of the pages, not a re-encoding. User-interface thread only.
#pragma once

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "app/records.h"
#include "platform/services.h"
#include "platform/shell.h"
#include "sources/source_set.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace pw {

class CKursDlg : public QDialog {
  Q_OBJECT

 public:
  // Control ids of template 132.
  enum : int {
    kIdExitTable = 1,
    kIdTable = 1024,
    kIdSave = 1045,
    kIdPrint = 1046,
    kIdImportFormat = 1051,
  };

  // batch is the dialog's own copy; tickerDir ends in the separator.
  // REQUIRES: services outlive the dialog, and the shell's outcomes.
  CKursDlg(TickerBatch batch, std::string tickerDir, Services& services, QWidget* parent = nullptr);

  // The entries the table reads the stored answers by; the classic set
  // unless set before the table is filled.
  void setSources(SourceSet sources) { sources_ = std::move(sources); }

  // Fills the table the first time, then runs the dialog modally.
  int exec() override;

  void OnInitDialog();
  // Exit: ends with OK; Esc and the close box end it with Cancel.
  void CloseTable();
  void FillTable();
  // Save: the save-as dialog, then the file; once it is written, its folder
  // is the process's current directory, as after the desktop's dialog.
  void SaveTable();
  // The table under a title line with today's date, laid out as a PDF and
  // handed to the printer; nothing is written beside the saved tables.
  void PrintTable();
  void ShowShellError(const ShellResult& result);

  QListWidget* table() const { return table_; }
  QCheckBox* importFormatBox() const { return importFormat_; }
  QPushButton* button(int id) const;
  // The table's lines as bytes, header first.
  std::vector<std::string> tableLines() const;

 private:
  TickerBatch batch_;
  std::string tickerDir_;
  Services& services_;
  SourceSet sources_;
  bool initialised_ = false;

  QListWidget* table_ = nullptr;
  QCheckBox* importFormat_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* print_ = nullptr;
};

}  // namespace pw
