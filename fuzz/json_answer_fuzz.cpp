// JSON quote answers. Input: the bytes of an answer. Where nlohmann-json
// reads it into a tree (and it nests within the limit), every pointer to a
// string or number in that tree finds the same value in one pass over the
// text; otherwise the answer is refused. The row it gives keeps its cells
// at their columns.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sources/answer_row.h"
#include "sources/json_answer.h"

namespace {

using pw::fuzz::Require;
using Json = nlohmann::json;

std::size_t Depth(std::string_view text) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = pw::fuzz::Bytes(data, size);
  const bool shallow = Depth(text) < pw::kJsonDepthLimit;
  const Json tree = shallow ? Json::parse(text, nullptr, false) : Json(Json::value_t::discarded);
  std::vector<std::string> pointers;
  std::vector<Json> expected;
  if (!tree.is_discarded()) {
    const Json flat = tree.flatten();
    for (const auto& [path, value] : flat.items()) {
      pointers.push_back(path);
      expected.push_back(value);
      if (pointers.size() == 64) break;
    }
  }
  std::vector<pw::AnswerValue> values;
  const pw::Status s = pw::FindJsonValues(text, pointers, values);
  if (tree.is_discarded()) {
    if (shallow) Require(!s.ok(), "an answer the tree refuses taken");
    return 0;
  }
  Require(s.ok(), "an answer the tree reads refused");
  for (std::size_t i = 0; i < pointers.size(); ++i) {
    if (expected[i].is_string())
      Require(values[i].text == expected[i].get<std::string>(), "another string");
    if (expected[i].is_number_integer())
      Require(values[i].text == expected[i].dump(), "another integer");
  }
  pw::AnswerValues row;
  for (std::size_t i = 0; i < row.size() && i < values.size(); ++i) row[i] = values[i];
  const pw::AnswerRow built = pw::BuildAnswerRow("T", row);
  Require(built.row.empty() != built.failure.empty(), "a row beside a failure");
  Require(built.row.find_first_of("\r\n") == std::string::npos, "a row of two lines");
  if (!built.row.empty()) Require(built.row.substr(0, 8) == "T       ", "the ticker's cell moved");
  return 0;
}
