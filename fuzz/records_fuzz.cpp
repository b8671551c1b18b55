// The records of --format. Input: the first line is a cell given to
// DecimalNumber, the rest a text value given to the TSV and JSON writers.
// A number is the shortest decimal (no sign but '-', no leading or trailing
// zero, never -0), reads back as itself, and agrees with strtod on plain
// decimal cells; the JSON of a text reads back (nlohmann) as its UTF-8,
// and its TSV line holds no tab, CR or LF of its own.
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "fuzz_support.h"
#include "platform/cp1252_text.h"
#include "records/decimal_number.h"
#include "records/record_writer.h"

namespace {

using pw::fuzz::Require;

const std::regex kShortest("-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?");
// A cell strtod reads the same way: an optional '-', digits, a point.
const std::regex kPlain("-?[0-9]{1,15}(\\.[0-9]{0,15})?");

void CheckNumber(std::string_view cell) {
  const std::optional<std::string> number = pw::DecimalNumber(cell);
  if (!number) return;
  Require(std::regex_match(*number, kShortest), "the shortest decimal");
  Require(*number != "-0", "zero has no sign");
  Require(pw::DecimalNumber(*number) == number, "a number reads back as itself");
  const std::string text(cell);
  if (std::regex_match(text, kPlain)) {
    const double expected = std::strtod(text.c_str(), nullptr);
    const double got = std::strtod(number->c_str(), nullptr);
    Require(got == expected || (expected == 0 && got == 0), "strtod agrees");
  }
}

void CheckText(std::string_view text) {
  static constexpr pw::RecordKey kKeys[] = {{"text"}};
  pw::RecordValue value = pw::RecordValue::Text(std::string(text));
  pw::RecordWriter json(pw::RecordFormat::kJson, kKeys);
  std::string written = json.record({&value, 1});
  written += json.end();
  const nlohmann::json parsed = nlohmann::json::parse(written);
  Require(parsed.size() == 1 && parsed[0]["text"] == pw::Cp1252ToUtf8(text), "JSON reads back");
  pw::RecordWriter tsv(pw::RecordFormat::kTsv, kKeys);
  const std::string line = tsv.record({&value, 1});
  Require(line.find_first_of("\t\r") == std::string::npos && line.find('\n') == line.size() - 1,
          "one TSV field on one line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = pw::fuzz::Bytes(data, size);
  const std::string_view cell = pw::fuzz::TakeLine(input);
  CheckNumber(cell);
  CheckText(input);
  return 0;
}
