#include "platform/gui/qt_file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/gui/text.h"

namespace pw {

namespace {

std::optional<std::string> Run(QFileDialog::AcceptMode mode, const std::string& proposedName) {
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                     : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog, false);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setDirectory(QDir::current());
  dialog.selectFile(ToQString(proposedName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().front();
  // The desktop's common dialog leaves the process in the chosen folder;
  // the help page and the print file are looked up there afterwards.
  QDir::setCurrent(QFileInfo(chosen).absolutePath());
  return FromQString(QFileInfo(chosen).absoluteFilePath());
}

}  // namespace

std::optional<std::string> QtFileDialogs::saveAs(const std::string& proposedName) {
  return Run(QFileDialog::AcceptSave, proposedName);
}

std::optional<std::string> QtFileDialogs::open(const std::string& proposedName) {
  return Run(QFileDialog::AcceptOpen, proposedName);
}

}  // namespace pw
