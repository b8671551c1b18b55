/*
 * Stores each line twice in its list item, as shown text and as raw bytes under a private role,
 * and reads back only the bytes, so no text is converted back. InsertLine() writes both; an item
 * added another way has no bytes and reads as an empty line.
 */
#include "platform/gui/list_lines.h"

#include <QListWidget>

#include "platform/gui/text.h"

namespace pw {

namespace {

constexpr int kBytesRole = Qt::UserRole + 1;

}  // namespace

std::string LineText(const QListWidget* list, int row) {
  const QListWidgetItem* item = list->item(row);
  if (!item) return std::string();
  const QByteArray bytes = item->data(kBytesRole).toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::vector<std::string> AllLines(const QListWidget* list) {
  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(list->count()));
  for (int i = 0; i < list->count(); ++i) result.push_back(LineText(list, i));
  return result;
}

void InsertLine(QListWidget* list, int row, const std::string& text) {
  auto* item = new QListWidgetItem(ToQString(text));
  item->setData(kBytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  // The list takes ownership of the item here.
  list->insertItem(row, item);
}

void AppendLine(QListWidget* list, const std::string& text) {
  // count() is one past the last row, so the line lands at the end.
  InsertLine(list, list->count(), text);
}

std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

void SelectAllRows(QListWidget* list) {
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(true);
}

}  // namespace pw
