#include "portfolio/gui/selection_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "platform/file_system.h"
#include "platform/gui/dialog_layout.h"
#include "platform/gui/text.h"
#include "portfolio/gui/repeat_password_dialog.h"
#include "portfolio/gui/secret_field.h"
#include "portfolio/portfolio_texts.h"
#include "portfolio/wipe_secret.h"

namespace pw {

namespace {

const char kPasswordOutsideCodePage[] =
    "The password holds a character that Pellwick cannot use as a key.\n"
    "Use letters, digits and signs of Western European languages (the Windows-1252 code "
    "page) only.";

const char kChosenNameNotUtf8[] =
    "The name of this file is not UTF-8 text, so the name field cannot hold it. Rename the "
    "file, then choose it again:\n";

}  // namespace

CDepSel::CDepSel(PortfolioSelection& selection, Services& services,
                 const std::string& portfolioName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      selection_(selection),
      services_(services) {
  setWindowTitle(QString::fromLatin1(kSelectPortfolioCaption));
  setFont(DialogFont());
  DialogLayout layout(this, DialogUnits(font()));
  setFixedSize(layout.units().size(218, 80));
  // Created in the control table's order, which Qt takes as the tab order.
  name_ = makeField(layout, kIdPortfolioName, "Name des Depots:", 7);
  // The last name opened came from this field, so it converts back.
  name_->setText(PathToQString(portfolioName).value_or(QString()));
  password_ = makeField(layout, kIdPassword, "Password:", 23);
  password_->setEchoMode(QLineEdit::Password);
  quoteTable_ = makeField(layout, kIdQuoteTable, "Quotestable:", 39);
  quoteTable_->setText(ToQString(DefaultQuoteTableName(services_.clock.now())));
  chooseFile_ = layout.button(kIdChooseFile, QStringLiteral("File ?"), {7, 59, 50, 14});
  ok_ = layout.button(kIdOk, QStringLiteral("OK"), {104, 59, 50, 14});
  ok_->setDefault(true);
  cancel_ = layout.button(kIdCancel, QStringLiteral("Cancel"), {160, 59, 50, 14});
  connect(chooseFile_, &QPushButton::clicked, this, [this] { OnChooseFile(); });
  connect(ok_, &QPushButton::clicked, this, &CDepSel::accept);
  connect(cancel_, &QPushButton::clicked, this, &CDepSel::reject);
  ApplyDialogColours(this);
}

CDepSel::~CDepSel() {
  WipeSecretField(password_);
}

QLineEdit* CDepSel::makeField(DialogLayout& layout, int id, const char* label, int top) {
  // The longest label, "Name des Depots:", needs about 61 units; the fields
  // begin 3 units after the labels' room, so that no colon touches one.
  layout.label(0, QString::fromLatin1(label), {7, top + 2, 64, 8});
  return layout.edit(id, {74, top, 136, 12});
}

QLineEdit* CDepSel::field(int id) const {
  switch (id) {
    case kIdPortfolioName: return name_;
    case kIdPassword: return password_;
    case kIdQuoteTable: return quoteTable_;
    default: return nullptr;
  }
}

QPushButton* CDepSel::button(int id) const {
  switch (id) {
    case kIdOk: return ok_;
    case kIdCancel: return cancel_;
    case kIdChooseFile: return chooseFile_;
    default: return nullptr;
  }
}

void CDepSel::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) name_->setFocus();
  QDialog::showEvent(event);
}

// The fields' bytes: the two names as the system keeps file names, the
// password in Windows-1252. Empty fields stay empty, for CheckSelection.
Status CDepSel::takeFields(PortfolioSelection& typed) const {
  std::optional<std::string> password = ToCp1252(password_->text());
  if (!password) return Status::Error(kPasswordOutsideCodePage);
  typed.password = *password;
  WipeSecret(*password);
  const std::optional<std::string> name = PathFromQString(name_->text());
  const std::optional<std::string> table = PathFromQString(quoteTable_->text());
  if (!name || !table)
    return Status::Error(std::string("The ") + (name ? "quotes table" : "portfolio") +
                         " name holds a character that no file name can hold.");
  typed.portfolioPath = *name;
  typed.quoteTablePath = *table;
  return Status::Ok();
}

void CDepSel::accept() {
  PortfolioSelection typed;
  Status s = takeFields(typed);
  if (s.ok()) s = CheckSelection(typed);
  const bool confirmed =
      s.ok() && (!IsNewPortfolio(services_.files, typed.portfolioPath) || confirmNewPassword());
  if (!confirmed) {
    WipeSecret(typed.password);
    if (!s.ok()) services_.messages.stop(s.message());
    return;
  }
  selection_.portfolioPath = typed.portfolioPath;
  WipeSecret(selection_.password);
  selection_.password = typed.password;
  WipeSecret(typed.password);
  selection_.quoteTablePath = typed.quoteTablePath;
  QDialog::accept();
}

bool CDepSel::confirmNewPassword() {
  RepeatPasswordDialog repeat(this);
  if (repeat.exec() != QDialog::Accepted) return false;
  if (repeat.matches(password_->text())) return true;
  // Either may be the mistyped one: both are typed again.
  services_.messages.stop(kPasswordsDiffer);
  WipeSecretField(password_);
  password_->setFocus();
  return false;
}

void CDepSel::OnChooseFile() {
  // Only whether each field is empty counts here.
  const std::optional<ChosenFileField> target =
      FieldForChosenFile(name_->text().toStdString(), quoteTable_->text().toStdString());
  if (!target) {
    services_.messages.information(kChooseOneEmptyField);
    return;
  }
  const std::optional<std::string> path = services_.fileDialogs.open(std::string());
  if (!path) return;
  const ChosenFile chosen = SplitChosenFile(*path);
  // Every check comes before the move, so that a pick that fails changes
  // nothing.
  const std::optional<QString> name = PathToQString(chosen.name);
  if (!name) {
    services_.messages.stop(kChosenNameNotUtf8 + *path);
    return;
  }
  if (services_.files.kindOf(*path) != FileKind::kFile) {
    services_.messages.stop("There is no file " + *path + ".");
    return;
  }
  // The bare name in the field refers to the chosen file only from its
  // folder.
  if (!chosen.folder.empty()) {
    if (Status s = services_.files.setCurrentDirectory(chosen.folder); !s.ok()) {
      services_.messages.stop(s.message());
      return;
    }
  }
  QLineEdit* field = *target == ChosenFileField::kPortfolio ? name_ : quoteTable_;
  field->setText(*name);
}

}  // namespace pw
