/*
 * Keeps a list widget and a fixed record table in step. The widget's line count is the sole count
 * of entries, so each change must mind when it reads count(): adding or removing a line moves the
 * border between used and empty records.
 */
#include "app/gui/news_list.h"

#include <QListWidget>

#include "app/row_removal.h"
#include "platform/gui/list_lines.h"

namespace pw {

int NewsList::count() const {
  return widget_->count();
}

std::span<NewsRecord> NewsList::records() {
  return std::span<NewsRecord>(table_).first(static_cast<std::size_t>(count()));
}

std::vector<std::string> NewsList::lines() const {
  return AllLines(widget_);
}

std::vector<int> NewsList::selectedRows() const {
  return SelectedRows(widget_);
}

void NewsList::selectAll() {
  SelectAllRows(widget_);
}

void NewsList::selectOnly(const std::vector<int>& rows) {
  widget_->clearSelection();
  for (int row : rows)
    if (QListWidgetItem* item = widget_->item(row)) item->setSelected(true);
  if (rows.empty()) return;
  // NoUpdate moves the current line without disturbing the selection made above.
  widget_->setCurrentItem(widget_->item(rows.front()), QItemSelectionModel::NoUpdate);
  widget_->scrollToItem(widget_->item(rows.front()));
}

void NewsList::append(NewsRecord record) {
  // Read before the line is added: with 3 lines the record goes to slot 3, while count()
  // afterwards says 4.
  const auto k = static_cast<std::size_t>(count());
  AppendLine(widget_, record.text);
  table_[k] = std::move(record);
}

void NewsList::takeBack() {
  const int last = count() - 1;
  if (last < 0) return;
  delete widget_->takeItem(last);
  table_[static_cast<std::size_t>(last)] = {};
}

void NewsList::removeRows(const std::vector<int>& rows) {
  // EraseRows needs the count from before the lines went.
  const auto before = static_cast<std::size_t>(count());
  // From the last row up, so the rows still to go keep their numbers.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) delete widget_->takeItem(*it);
  EraseRows(std::span<NewsRecord>(table_), before, rows);
}

void NewsList::clear() {
  // Records first: once the widget is empty, records() spans nothing and the old ones would stay.
  for (NewsRecord& r : records()) r = {};
  widget_->clear();
}

void NewsList::repaint() {
  widget_->repaint();
}

}  // namespace pw
