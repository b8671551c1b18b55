// The Newslist with the NewsTable behind it: record k stands behind line
// k, and the number of lines is the number of records in use; the records
// after them are empty. The main window owns the widget, AppState the
// table; commands change them only through this class. User-interface
// thread only.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/records.h"

class QListWidget;

namespace pw {

class NewsList {
 public:
  // REQUIRES: widget and table outlive this object.
  NewsList(QListWidget* widget, std::array<NewsRecord, kNewsCapacity>& table)
      : widget_(widget), table_(table) {}

  int count() const;
  // REQUIRES: row < count().
  const NewsRecord& record(int row) const { return table_[static_cast<std::size_t>(row)]; }
  // The records in use, for the logic that works on them in place.
  std::span<NewsRecord> records();
  std::vector<std::string> lines() const;
  std::vector<int> selectedRows() const;
  void selectAll();
  // Exactly rows selected (each below count()), the first of them the
  // current line, scrolled into view.
  void selectOnly(const std::vector<int>& rows);

  // The record's text becomes the next line. REQUIRES: count() below
  // kNewsCapacity.
  void append(NewsRecord record);
  // Takes the last entry back, line and record.
  void takeBack();
  // Removes the entries of rows (ascending, each once), lines and records
  // in step; the later ones move up.
  void removeRows(const std::vector<int>& rows);
  // No entries; every record that was in use is empty.
  void clear();
  // Paints the list now, for a run that does not return to the event loop.
  void repaint();

  QListWidget* widget() const { return widget_; }

 private:
  QListWidget* widget_;
  std::array<NewsRecord, kNewsCapacity>& table_;
};

}  // namespace pw
