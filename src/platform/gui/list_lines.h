// The lines of a list widget as the program's bytes: each item keeps the
// exact Windows-1252 bytes beside the text it shows, so that what a list
// file or a page holds comes back unchanged. User-interface thread only.
#pragma once

#include <string>
#include <vector>

class QListWidget;

namespace pw {

// The bytes of line row; empty when there is no such line.
std::string LineText(const QListWidget* list, int row);
// Every line, top row first.
std::vector<std::string> AllLines(const QListWidget* list);
void InsertLine(QListWidget* list, int row, const std::string& text);
void AppendLine(QListWidget* list, const std::string& text);
// The rows of the selected lines, ascending.
std::vector<int> SelectedRows(const QListWidget* list);
// Selects every line; lines already selected stay so.
void SelectAllRows(QListWidget* list);

}  // namespace pw
