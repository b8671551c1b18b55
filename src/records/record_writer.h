// Records for scripts, one per quote or headline: tab-separated values with
// a header line, or a JSON array of objects. Both are UTF-8 with LF line
// ends and no padding; the text values come in as the Windows-1252 bytes
// the program keeps. A writer is used by one thread.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

enum class RecordFormat { kTsv, kJson };

// The names --format takes, in the order the help names them.
inline constexpr char kRecordFormatWords[] = "tsv json";

std::optional<RecordFormat> RecordFormatNamed(std::string_view name);

struct RecordValue {
  enum class Kind { kNull, kText, kNumber };
  Kind kind = Kind::kNull;
  // kText: Windows-1252 bytes; kNumber: a decimal as DecimalNumber writes it.
  std::string text;

  static RecordValue Text(std::string text) { return {Kind::kText, std::move(text)}; }
  // Empty text is no value.
  static RecordValue TextOrNull(std::string text);
  // The cell's number (DecimalNumber); null when it is none.
  static RecordValue NumberOf(std::string_view cell);
};

struct RecordKey {
  std::string_view name;
  // JSON leaves the key out of a record whose value is null (TSV keeps the
  // column, empty).
  bool omittedWhenNull = false;
};

// TSV: a null is an empty field; a backslash, tab, LF and CR in a text
// are written \\, \t, \n and \r, so that every record is one line of as
// many fields as the header. JSON: null, a string or a number; one object
// to a line.
class RecordWriter {
 public:
  // REQUIRES: keys outlive the writer.
  RecordWriter(RecordFormat format, std::span<const RecordKey> keys);

  // The text before the first record: TSV's header line.
  std::string begin() const;
  // REQUIRES: one value per key.
  std::string record(std::span<const RecordValue> values);
  // The text after the last record: the close of JSON's array.
  std::string end() const;

 private:
  RecordFormat format_;
  std::span<const RecordKey> keys_;
  bool first_ = true;
};

}  // namespace pw
