// The price history's readers: the numbers of a quote row, a record line,
// and a history file as a user may have edited it. Input: a text given to
// the number rule in both columns and to the record parser, and the same
// bytes as a history file that a record is added to.
//   - A number's text is a stored decimal in its shortest form, reads back
//     as itself, and for a plain decimal is the value strtod reads.
//   - A record that parses writes a line that parses back to it.
//   - A record is added to a history file only by appending its line to
//     the file as it was; a file it is not added to stays as it was.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "history/chart_data.h"
#include "history/history_file.h"
#include "history/history_listing.h"
#include "history/quote_number.h"

namespace {

using pw::fuzz::Require;

void CheckNumber(std::string_view text, pw::NumberColumn column) {
  const std::optional<std::string> number = pw::QuoteNumberText(text, column);
  if (!number) return;
  Require(pw::IsStoredDecimal(*number), "a number that is no stored decimal");
  Require(pw::QuoteNumberText(*number, pw::NumberColumn::kPlain) == *number,
          "a number that does not read back as itself");
  Require(number->find('.') == std::string::npos || number->back() != '0',
          "a number with a zero at its end");
  Require(*number != "-0", "a negative zero");
  // Without a fraction or separators, the value is the one strtod reads.
  std::string plain(text);
  if (plain.find_first_of("/,\0", 0, 3) == std::string::npos) {
    if (!plain.empty() && plain.find('%') != std::string::npos) plain.erase(plain.find('%'));
    const double expected = std::strtod(plain.c_str(), nullptr);
    Require(pw::StoredDecimalValue(*number) == expected, "a decimal of another value");
  }
}

void CheckRecordLine(std::string_view text) {
  const std::string_view line = text.substr(0, text.find('\n'));
  pw::HistoryRecord record;
  if (!pw::ParseRecordLine(line, record).ok()) return;
  std::string written = pw::RecordLine(record);
  Require(written.back() == '\n' && written.find_first_of("\r\n") == written.size() - 1,
          "a record written over more than one line");
  written.pop_back();
  pw::HistoryRecord back;
  Require(pw::ParseRecordLine(written, back).ok(), "a written record that does not parse");
  Require(back == record, "a written record that parses to another");
}

void CheckFile(std::string_view bytes) {
  const std::string path = pw::fuzz::ScratchFile("ABC.csv");
  pw::fuzz::WriteWhole(path, bytes);
  pw::ChartData data;
  (void)pw::LoadTickerChart(pw::fuzz::Files(), path, "ABC", {}, 100, data);
  Require(data.samples.size() <= 4 * 100, "more samples than four a column");
  pw::HistorySummary summary;
  (void)pw::SummarizeHistory(pw::fuzz::Files(), path, summary);

  const pw::HistoryRecord record{{9999, 12, 31}, "4:01PM", "1.5", "0", "0", "1", "fuzz"};
  pw::AddOutcome outcome = pw::AddOutcome::kUnchanged;
  const pw::Status s = pw::AddHistoryRecord(pw::fuzz::Files(), path, record, outcome);
  const std::string after = pw::fuzz::ReadWhole(path);
  if (!s.ok() || outcome == pw::AddOutcome::kUnchanged) {
    Require(after == bytes, "a history changed without a record added");
    return;
  }
  const std::string line = pw::RecordLine(record);
  if (bytes.empty())
    Require(after == std::string(pw::kHistoryHeader) + "\n" + line,
            "a new history of another form");
  else
    Require(after == std::string(bytes) + line, "a record added otherwise than at the end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = pw::fuzz::Bytes(data, size);
  CheckNumber(text, pw::NumberColumn::kPlain);
  CheckNumber(text, pw::NumberColumn::kPercent);
  CheckRecordLine(text);
  CheckFile(text);
  return 0;
}
