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
  if (const std::optional<QString> proposed = PathToQString(proposedName))
    dialog.selectFile(*proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Qt reads a name that is not UTF-8 with a replacement character, so its
  // bytes name no file: the callers look before they use an open pick. A
  // text that can name no file at all does not come from the dialog.
  return PathFromQString(QFileInfo(dialog.selectedFiles().front()).absoluteFilePath());
}

}  // namespace

std::optional<std::string> QtFileDialogs::saveAs(const std::string& proposedName) {
  return Run(QFileDialog::AcceptSave, proposedName);
}

std::optional<std::string> QtFileDialogs::open(const std::string& proposedName) {
  return Run(QFileDialog::AcceptOpen, proposedName);
}

}  // namespace pw
