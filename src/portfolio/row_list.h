// The portfolio manager's list: the entry rows and one total row, sorted
// without regard to case with the total row last. The list's texts are
// the portfolio; the functions here keep the order and the total, and the
// manager's widget shows rows in the order they leave here.
//
//   zz························································1325,00
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pw {

// Rows one Delete works on at most.
inline constexpr std::size_t kEntryDeleteLimit = 100;

// "zz" (either case), blanks, and one number: the row UpdateTotal builds.
// An entry row never has this form.
bool IsTotalRow(std::string_view row);

// "zz", 54 blanks, then total with two decimals right-aligned to end at
// column 64.
std::string TotalRow(double total);

// The list order: Tickerlist order (case-insensitive), total rows last.
bool RowLess(std::string_view a, std::string_view b);
void SortRows(std::vector<std::string>& rows);
// Inserts row at its place in a sorted list, after equal rows.
void InsertRow(std::vector<std::string>& rows, std::string row);

// Replaces the total row (when there is one) by a fresh one that sums the
// number at the end of every other row (its text from the last blank on,
// a comma read as a point).
void UpdateTotal(std::vector<std::string>& rows);

// New: the entry dialog's row into the list, and the total anew.
void AddEntryRow(std::vector<std::string>& rows, std::string row);

struct EntryDeletion {
  std::vector<int> removed;  // rows as numbered before, ascending
  int surplus = 0;           // selected rows past the limit: one message each
};

// Delete: of the selected rows (indices into rows, any order), the first
// kEntryDeleteLimit non-empty ones count; the texts of those that are not
// the total row are taken. For each taken text in turn, one pass from the
// first row removes every row equal to it, except that the row moving up
// into a removed row's place is passed over. Then UpdateTotal. Indices
// outside rows are ignored.
EntryDeletion DeleteEntries(std::vector<std::string>& rows, const std::vector<int>& selected);

}  // namespace pw
