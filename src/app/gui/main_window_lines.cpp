// The list lines of the main window: each item keeps its exact bytes beside
// the text it shows.
#include <QListWidget>

#include "app/gui/main_window.h"
#include "app/ticker_order.h"
#include "platform/gui/text.h"

namespace pw {

namespace {

// Qt keeps the roles below UserRole for itself, so the bytes under this role cannot clash with the
// text the item shows.
constexpr int kBytesRole = Qt::UserRole + 1;

}  // namespace

// A row without an item gives an empty string, just as an item with no bytes does.
std::string CBrantorDlg::lineText(const QListWidget* list, int row) {
  const QListWidgetItem* item = list->item(row);
  if (!item) return std::string();
  const QByteArray bytes = item->data(kBytesRole).toByteArray();
  // The size is passed along, so a zero byte inside the line does not cut it short.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::vector<std::string> CBrantorDlg::lines(const QListWidget* list) {
  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(list->count()));
  for (int i = 0; i < list->count(); ++i) result.push_back(lineText(list, i));
  return result;
}

void CBrantorDlg::insertLine(QListWidget* list, int row, const std::string& text) {
  auto* item = new QListWidgetItem(ToQString(text));
  // QByteArray copies the characters, so the item does not depend on text after the call.
  item->setData(kBytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  list->insertItem(row, item);
}

void CBrantorDlg::appendLine(QListWidget* list, const std::string& text) {
  insertLine(list, list->count(), text);
}

// Needs a list already sorted by TickerLess. With three lines and a text that sorts before the
// last one only, mid 1 moves lo to 2, mid 2 moves hi to 2, and the line goes in at row 2.
int CBrantorDlg::addTicker(const std::string& text) {
  // After every line that does not sort after the new one.
  int lo = 0;
  int hi = tickerList_->count();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (TickerLess(text, lineText(tickerList_, mid)))
      hi = mid;
    else
      lo = mid + 1;
  }
  insertLine(tickerList_, lo, text);
  return lo;
}

std::vector<std::string> CBrantorDlg::tickerLines() const {
  return lines(tickerList_);
}

std::vector<int> CBrantorDlg::selectedRows(const QListWidget* list) const {
  std::vector<int> rows;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

}  // namespace pw
