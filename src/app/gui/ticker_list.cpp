/*
 * Holds the tickers as lines of a list widget, with no second copy, so each query reads the
 * widget. assign sets up the sorted order and addSorted keeps it, which its binary search depends
 * on.
 */
#include "app/gui/ticker_list.h"

#include <QListWidget>
#include <algorithm>

#include "app/ticker_order.h"
#include "platform/gui/list_lines.h"

namespace pw {

int TickerList::count() const {
  return widget_->count();
}

std::string TickerList::line(int row) const {
  return LineText(widget_, row);
}

std::vector<std::string> TickerList::lines() const {
  return AllLines(widget_);
}

bool TickerList::isSelected(int row) const {
  // item() gives null for a row outside the list, which counts as not selected.
  const QListWidgetItem* item = widget_->item(row);
  return item != nullptr && item->isSelected();
}

std::vector<int> TickerList::selectedRows() const {
  return SelectedRows(widget_);
}

bool TickerList::contains(const std::string& text) const {
  for (int i = 0; i < widget_->count(); ++i)
    if (LineText(widget_, i) == text) return true;
  return false;
}

// Taken by value, so the sort works on this method's own vector.
void TickerList::assign(std::vector<std::string> tickers) {
  SortTickers(tickers);
  widget_->clear();
  for (const std::string& t : tickers) AppendLine(widget_, t);
}

// Equal lines stay ahead of the new one. With 4 lines and a text that sorts before them all, hi
// goes 4, 2, 1, 0 and the line lands at row 0.
int TickerList::addSorted(const std::string& text) {
  int lo = 0;
  int hi = widget_->count();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (TickerLess(text, LineText(widget_, mid)))
      hi = mid;
    else
      lo = mid + 1;
  }
  InsertLine(widget_, lo, text);
  return lo;
}

void TickerList::removeRows(const std::vector<int>& rows) {
  // From the last row up, so the rows still to go keep their numbers.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) delete widget_->takeItem(*it);
}

void TickerList::deselectAll() {
  widget_->clearSelection();
}

}  // namespace pw
