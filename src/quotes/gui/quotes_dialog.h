// CKursDlg (template 132): the quotes table of a batch of tickers, one
// fixed-width line per stored quote page under the header, saved as plain
// text or CSV and printed through the shell. The list box is the table's
// only store; each line keeps its bytes beside its text, so the files get
// the bytes of the pages, not a re-encoding. User-interface thread only.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/services.h"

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
  // printFilePath is the process-wide PrintFilePath, which outlives the
  // dialog. REQUIRES: printFilePath and services outlive the dialog.
  CKursDlg(TickerBatch batch, std::string tickerDir, std::string& printFilePath, Services& services,
           QWidget* parent = nullptr);

  // Fills the table the first time, then runs the dialog modally.
  int exec() override;

  void OnInitDialog();
  // Exit: deletes the last print file and ends with OK. Esc and the close
  // box end the dialog without touching it.
  void CloseTable();
  void FillTable();
  // Save: the save-as dialog, then the file; once it is written, its folder
  // is the process's current directory, as after the desktop's dialog.
  void SaveTable();
  void PrintTable();
  void ShowShellError(int code);

  QListWidget* table() const { return table_; }
  QCheckBox* importFormatBox() const { return importFormat_; }
  QPushButton* button(int id) const;
  // The table's lines as bytes, header first.
  std::vector<std::string> tableLines() const;

 private:
  TickerBatch batch_;
  std::string tickerDir_;
  std::string& printFilePath_;
  Services& services_;
  bool initialised_ = false;

  QListWidget* table_ = nullptr;
  QCheckBox* importFormat_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* print_ = nullptr;
};

}  // namespace pw
