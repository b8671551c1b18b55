/*
 * Picks single values out of a JSON text while it is parsed. JsonValues expands the pointers an
 * entry maps for a ticker and FindJsonValues has them split into tokens; PointerEvents then
 * follows nlohmann's events with a stack of frames, one per open object or array, whose tokens
 * spell the path of the value in hand. A value whose path equals a pointer's tokens is written to
 * that pointer's slot, and on failure the slots are cleared again.
 */
#include "sources/json_answer.h"

#include <nlohmann/json.hpp>

#include "sources/source_request.h"

namespace pw {

namespace {

using Json = nlohmann::json;

// The tokens of a JSON Pointer, ~1 and ~0 undone.
std::vector<std::string> PointerTokens(std::string_view pointer) {
  std::vector<std::string> tokens;
  // The empty pointer names the whole answer and has no tokens; "/" has one, the empty name.
  if (pointer.empty()) return tokens;
  pointer.remove_prefix(1);  // the leading '/'
  for (;;) {
    const std::size_t slash = pointer.find('/');
    const std::string_view raw = pointer.substr(0, slash);
    std::string token;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      // One pass from left to right, so an undone character is not read again: "/a~1b" gives the
      // token "a/b", and "~01" gives "~1", not a slash.
      if (raw[i] == '~' && i + 1 < raw.size() && (raw[i + 1] == '0' || raw[i + 1] == '1')) {
        token += raw[++i] == '0' ? '~' : '/';
      } else {
        token += raw[i];
      }
    }
    tokens.push_back(std::move(token));
    if (slash == std::string_view::npos) return tokens;
    pointer.remove_prefix(slash + 1);
  }
}

// Follows the events with the path to the value in hand, and keeps every
// value whose path a pointer names.
class PointerEvents : public nlohmann::json_sax<Json> {
 public:
  explicit PointerEvents(const std::vector<std::string>& pointers, std::vector<AnswerValue>& values)
      : values_(values) {
    for (const std::string& p : pointers) targets_.push_back(PointerTokens(p));
    // One slot per pointer, in the same order as targets_.
    values_.assign(pointers.size(), AnswerValue{});
  }

  bool tooDeep() const { return tooDeep_; }
  const std::string& error() const { return error_; }

  bool null() override { return scalar(AnswerValue::Kind::kMissing, {}); }
  bool boolean(bool) override { return scalar(AnswerValue::Kind::kOther, {}); }
  bool number_integer(number_integer_t v) override {
    return scalar(AnswerValue::Kind::kNumber, std::to_string(v));
  }
  bool number_unsigned(number_unsigned_t v) override {
    return scalar(AnswerValue::Kind::kNumber, std::to_string(v));
  }
  // The literal keeps the digits as written: 1.10 stays 1.10, not 1.1.
  bool number_float(number_float_t, const string_t& literal) override {
    return scalar(AnswerValue::Kind::kNumber, literal);
  }
  bool string(string_t& text) override { return scalar(AnswerValue::Kind::kText, text); }
  bool binary(binary_t&) override { return scalar(AnswerValue::Kind::kOther, {}); }
  bool start_object(std::size_t) override { return open(false); }
  bool key(string_t& name) override {
    frames_.back().token = name;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& e) override {
    error_ = "byte " + std::to_string(position) + ": " + Reason(e.what());
    return false;
  }

 private:
  struct Frame {
    bool array = false;
    std::size_t next = 0;  // the index of the array's next element
    std::string token;     // the current member's name or element's index
  };

  // nlohmann's text after its "[json.exception.parse_error.101] " tag.
  static std::string Reason(std::string_view what) {
    const std::size_t tag = what.find("] ");
    if (tag != std::string_view::npos) what.remove_prefix(tag + 2);
    return std::string(what);
  }

  // A value begins: an array counts its element.
  void begin() {
    if (!frames_.empty() && frames_.back().array)
      frames_.back().token = std::to_string(frames_.back().next++);
  }

  // With no frame open only the empty pointer matches, which is the top value itself. Tokens are
  // compared as text, so "0" names an array's first element as well as a member called "0".
  bool matches(const std::vector<std::string>& target) const {
    if (target.size() != frames_.size()) return false;
    for (std::size_t i = 0; i < target.size(); ++i)
      if (target[i] != frames_[i].token) return false;
    return true;
  }

  bool scalar(AnswerValue::Kind kind, std::string_view text) {
    begin();
    for (std::size_t i = 0; i < targets_.size(); ++i)
      if (matches(targets_[i])) values_[i] = {kind, std::string(text)};
    return true;
  }

  bool open(bool array) {
    // Must come before the push: the container is recorded under its own path, and an enclosing
    // array counts it as one element.
    scalar(AnswerValue::Kind::kOther, {});
    if (frames_.size() >= kJsonDepthLimit) {
      tooDeep_ = true;
      return false;
    }
    frames_.push_back({array, 0, {}});
    return true;
  }

  // The outer frame keeps its token until the next key or element replaces it.
  bool close() {
    frames_.pop_back();
    return true;
  }

  std::vector<std::vector<std::string>> targets_;
  std::vector<AnswerValue>& values_;
  std::vector<Frame> frames_;
  bool tooDeep_ = false;
  std::string error_;
};

}  // namespace

Status FindJsonValues(std::string_view text, const std::vector<std::string>& pointers,
                      std::vector<AnswerValue>& values) {
  PointerEvents events(pointers, values);
  if (Json::sax_parse(text.begin(), text.end(), &events)) return Status::Ok();
  // Values met before the fault are dropped.
  values.assign(pointers.size(), AnswerValue{});
  // Both refusals end the parse with false; tooDeep tells them apart.
  if (events.tooDeep())
    return Status::Error("nested deeper than " + std::to_string(kJsonDepthLimit) + " levels");
  return Status::Error("no JSON (" + events.error() + ")");
}

Status JsonValues(const SourceEntry& entry, std::string_view ticker, std::string_view text,
                  AnswerValues& values) {
  std::vector<std::string> pointers;
  // fields[i] is the field that pointers[i] serves: with only fields 0 and 3 mapped, found[1] goes
  // to values[3]. The rest keep a default AnswerValue.
  std::vector<std::size_t> fields;
  for (std::size_t f = 0; f < kQuoteFieldCount; ++f) {
    if (!entry.fields[f]) continue;
    pointers.push_back(ExpandPointer(*entry.fields[f], ticker));
    fields.push_back(f);
  }
  std::vector<AnswerValue> found;
  values = {};
  Status s = FindJsonValues(text, pointers, found);
  if (!s.ok()) return s;
  for (std::size_t i = 0; i < fields.size(); ++i) values[fields[i]] = std::move(found[i]);
  return Status::Ok();
}

}  // namespace pw
