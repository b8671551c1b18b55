// The Headlines list with the HeadlineTable and HeadlineCount behind it:
// line i and record i are added together, and HeadlineCount is the number
// of both. The main window owns the widget, AppState the table; commands
// change them only through this class. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "app/records.h"

class QListWidget;

namespace pw {

class HeadlineList {
 public:
  // REQUIRES: widget, table and count outlive this object.
  HeadlineList(QListWidget* widget, std::array<HeadlineRecord, kHeadlineCapacity>& table,
               int& count)
      : widget_(widget), table_(table), count_(count) {}

  // HeadlineCount: the lines and the records in use.
  int count() const { return count_; }
  int freeSlots() const { return kHeadlineCapacity - count_; }
  // REQUIRES: row < count().
  const HeadlineRecord& record(int row) const { return table_[static_cast<std::size_t>(row)]; }
  bool isSelected(int row) const;
  std::vector<int> selectedRows() const;
  void selectAll();

  // The record's text becomes the next line. REQUIRES: freeSlots() > 0.
  void append(HeadlineRecord record);
  // The same for url and text, which change places with the strings of the
  // record they go into: the caller gets that record's old strings back,
  // to fill again in the room they have. REQUIRES: freeSlots() > 0.
  void appendSwapping(std::string& url, std::string& text);
  // No lines and a count of 0; the records stay until they are
  // overwritten.
  void clear();

  QListWidget* widget() const { return widget_; }

 private:
  QListWidget* widget_;
  std::array<HeadlineRecord, kHeadlineCapacity>& table_;
  int& count_;
};

}  // namespace pw
