// CSV quote answers. Input: the bytes of an answer. The reader must take
// the same header and first record as a plain reading of RFC 4180 (quotes,
// doubled quotes, CR LF or LF, a leading byte order mark, empty lines
// passed over), and fail where it fails.
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sources/csv_answer.h"

namespace {

using pw::fuzz::Require;
using Record = std::vector<std::string>;

// Byte by byte: the records up to the second one; nothing where a quoted
// field never ends or text follows its closing quote.
std::optional<std::vector<Record>> PlainRecords(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Record> records;
  std::size_t i = 0;
  auto lineEnd = [&](std::size_t at) -> std::size_t {
    if (at < text.size() && text[at] == '\n') return 1;
    if (at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n') return 2;
    if (at + 1 == text.size() && text[at] == '\r') return 1;
    return 0;
  };
  while (records.size() < 2) {
    while (lineEnd(i) > 0) i += lineEnd(i);
    if (i >= text.size()) break;
    Record record;
    for (;;) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        ++i;
        for (;;) {
          if (i >= text.size()) return std::nullopt;
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          field += text[i++];
        }
        if (i < text.size() && text[i] != ',' && lineEnd(i) == 0) return std::nullopt;
      } else {
        while (i < text.size() && text[i] != ',' && lineEnd(i) == 0) field += text[i++];
      }
      record.push_back(field);
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      i += lineEnd(i);
      break;
    }
    records.push_back(record);
  }
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = pw::fuzz::Bytes(data, size);
  pw::CsvHead head;
  const pw::Status s = pw::ReadCsvHead(text, head);
  const std::optional<std::vector<Record>> plain = PlainRecords(text);
  if (!plain) {
    Require(!s.ok(), "a broken field taken");
    return 0;
  }
  if (plain->empty()) {
    Require(!s.ok(), "a header where there is none");
    return 0;
  }
  Require(s.ok(), "a good answer refused");
  Require(head.header == (*plain)[0], "another header");
  Require(head.first == (plain->size() > 1 ? (*plain)[1] : Record{}), "another first record");
  return 0;
}
