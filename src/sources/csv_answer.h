// The two records of a CSV quote answer that matter: the header, which
// names the columns, and the first data record, the ticker's. RFC 4180:
// fields in double quotes may hold commas, line breaks and doubled
// quotes; lines end in CR LF or LF; a UTF-8 byte order mark is passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "sources/answer_row.h"
#include "sources/source_set.h"

namespace pw {

struct CsvHead {
  std::vector<std::string> header;
  std::vector<std::string> first;  // empty when there is no data record
};

// Fails, saying where, for a quoted field that never ends or one with
// other text after its closing quote. Empty lines are passed over.
Status ReadCsvHead(std::string_view text, CsvHead& head);

// The values entry maps, from the columns of the first data record whose
// header texts it names; a column the answer lacks is kMissing.
AnswerValues CsvValues(const SourceEntry& entry, const CsvHead& head);

}  // namespace pw
