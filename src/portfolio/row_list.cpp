/*
 * Keeps the list sorted and its total current. RowLess is the one order for sorting and inserting,
 * and IsTotalRow alone tells the total from the entries. Adding and deleting both end in
 * UpdateTotal, which reads the sum back from the row texts, as no number is stored beside them.
 */
#include "portfolio/row_list.h"

#include <algorithm>
#include <cmath>

#include "app/ticker_order.h"
#include "app/ticker_removal.h"
#include "platform/ascii.h"
#include "portfolio/decimal_text.h"
#include "portfolio/entry_row.h"

namespace pw {

namespace {

constexpr int kTotalBlanks = 54;
constexpr int kTotalWidth = 10;

// The number at the end of a row: from its last blank after position 0.
double RowValue(std::string_view row) {
  std::size_t blank = row.rfind(' ');
  std::string_view text = (blank == std::string_view::npos || blank == 0) ? row : row.substr(blank);
  const double value = CommaDecimal(text);
  // A value that is not finite counts as 0, so one such row cannot spoil the whole sum.
  return std::isfinite(value) ? value : 0;
}

}  // namespace

bool IsTotalRow(std::string_view row) {
  if (!StartsWithNoCase(row, "zz")) return false;
  std::size_t start = row.find_first_not_of(' ', 2);
  // A blank after the first word makes it an entry: "zz 12,50" is a total, "zz 5 12,50" is not.
  // "zz" alone is a total too.
  return start == std::string_view::npos || row.find(' ', start) == std::string_view::npos;
}

std::string TotalRow(double total) {
  const std::string text = std::isfinite(total) ? DecimalCommaText(total, 2) : "?";
  return "zz" + std::string(kTotalBlanks, ' ') + PadField(text, kTotalWidth) + text;
}

bool RowLess(std::string_view a, std::string_view b) {
  const bool totalA = IsTotalRow(a), totalB = IsTotalRow(b);
  // When just one of the two is a total, a comes first exactly if b is that total.
  if (totalA != totalB) return totalB;
  return TickerLess(a, b);
}

void SortRows(std::vector<std::string>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const std::string& a, const std::string& b) { return RowLess(a, b); });
}

// The binary search needs rows already sorted by RowLess.
void InsertRow(std::vector<std::string>& rows, std::string row) {
  auto at =
      std::upper_bound(rows.begin(), rows.end(), row,
                       [](const std::string& a, const std::string& b) { return RowLess(a, b); });
  rows.insert(at, std::move(row));
}

void UpdateTotal(std::vector<std::string>& rows) {
  double sum = 0;
  for (const std::string& row : rows)
    if (!IsTotalRow(row)) sum += RowValue(row);
  // Removes every total row, should there be several; an empty list still gets a total of 0.
  std::erase_if(rows, [](const std::string& row) { return IsTotalRow(row); });
  InsertRow(rows, TotalRow(sum));
}

void AddEntryRow(std::vector<std::string>& rows, std::string row) {
  InsertRow(rows, std::move(row));
  UpdateTotal(rows);
}

EntryDeletion DeleteEntries(std::vector<std::string>& rows, const std::vector<int>& selected) {
  std::vector<int> order = selected;
  std::sort(order.begin(), order.end());
  // A row selected twice must not use up two places of the limit.
  order.erase(std::unique(order.begin(), order.end()), order.end());
  EntryDeletion deletion;
  std::vector<std::string> texts;
  std::size_t counted = 0;
  for (int index : order) {
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) continue;
    const std::string& row = rows[static_cast<std::size_t>(index)];
    if (row.empty()) continue;
    // The total row takes a place too: 100 entries selected together with it leave a surplus of 1.
    if (counted == kEntryDeleteLimit) {
      ++deletion.surplus;
      continue;
    }
    ++counted;
    if (!IsTotalRow(row)) texts.push_back(row);
  }
  deletion.removed = TickerRowsToRemove(rows, texts);
  // Erasing from the back keeps the smaller indices valid; erasing row 2 first would turn row 5
  // into row 4.
  for (auto it = deletion.removed.rbegin(); it != deletion.removed.rend(); ++it)
    rows.erase(rows.begin() + *it);
  UpdateTotal(rows);
  return deletion;
}

}  // namespace pw
