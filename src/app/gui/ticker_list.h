// The Tickerlist: one ticker a line, bytes as typed or read, kept in
// TickerLess order. The main window owns the widget; commands change the
// list only through this class. User-interface thread only.
#pragma once

#include <string>
#include <vector>

class QListWidget;

namespace pw {

class TickerList {
 public:
  // REQUIRES: widget outlives this object.
  explicit TickerList(QListWidget* widget) : widget_(widget) {}

  int count() const;
  std::string line(int row) const;
  std::vector<std::string> lines() const;
  bool isSelected(int row) const;
  std::vector<int> selectedRows() const;
  // True when a line equals text byte for byte.
  bool contains(const std::string& text) const;

  // Replaces the lines by tickers, sorted; equal keys keep their order.
  void assign(std::vector<std::string> tickers);
  // Inserts text after every line that does not sort after it; returns
  // the row.
  int addSorted(const std::string& text);
  // REQUIRES: rows ascending, each a line of the list.
  void removeRows(const std::vector<int>& rows);
  void deselectAll();

  QListWidget* widget() const { return widget_; }

 private:
  QListWidget* widget_;
};

}  // namespace pw
