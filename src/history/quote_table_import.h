// Saved plain quotes tables ("K" files) as price history records: the
// date from the file's name, one record per row.
#pragma once

#include <string>
#include <vector>

#include "history/history_record.h"
#include "platform/file_system.h"

namespace pw {

struct TableRecord {
  std::string ticker;
  HistoryRecord record;
};

struct QuoteTableImport {
  // In file order; the source of each is the file's name.
  std::vector<TableRecord> records;
  // "<file> line <n>: <why>" for each row that gave no record.
  std::vector<std::string> skipped;
};

// Reads the plain quotes table at path, named K<ddmmyyyy>.txt. Not ok,
// and nothing read, when the name holds no date, the file cannot be read
// or its first line is not the table's header.
Status ReadQuoteTableRecords(FileSystem& files, const std::string& path, QuoteTableImport& out);

// The last part of path.
std::string BaseName(const std::string& path);

}  // namespace pw
