/*
 * Reads the selection from the widget and adds or drops lines; append() passes its by-value record
 * to appendSwapping(), which fills table_ and raises count_.
 */
#include "app/gui/headline_list.h"

#include <QListWidget>

#include "platform/gui/list_lines.h"

namespace pw {

bool HeadlineList::isSelected(int row) const {
  const QListWidgetItem* item = widget_->item(row);
  return item != nullptr && item->isSelected();
}

std::vector<int> HeadlineList::selectedRows() const {
  return SelectedRows(widget_);
}

void HeadlineList::selectAll() {
  SelectAllRows(widget_);
}

void HeadlineList::append(HeadlineRecord record) {
  appendSwapping(record.url, record.text);
}

void HeadlineList::appendSwapping(std::string& url, std::string& text) {
  // The line goes in before the swap: afterwards text holds the record's old string.
  AppendLine(widget_, text);
  HeadlineRecord& slot = table_[static_cast<std::size_t>(count_)];
  slot.url.swap(url);
  slot.text.swap(text);
  ++count_;
}

void HeadlineList::clear() {
  count_ = 0;
  widget_->clear();
}

}  // namespace pw
