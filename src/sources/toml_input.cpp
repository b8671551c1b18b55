#include "sources/toml_input.h"

#include <cstdio>

namespace pw {

namespace {

// The length of the UTF-8 sequence at text[i] and its code point; 0 when
// the bytes there are not one.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& point) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = byte(i);
  std::size_t length = 0;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    point = first & 0x1F;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    point = first & 0x0F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    point = first & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    point = point << 6 | (byte(i + k) & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

std::string Escape(char32_t point) {
  char buffer[16];
  if (point <= 0xFFFF)
    std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(point));
  else
    std::snprintf(buffer, sizeof buffer, "\\U%08X", static_cast<unsigned>(point));
  return buffer;
}

// Copies the file to ASCII, character by character, keeping where each
// output column came from.
class Converter {
 public:
  explicit Converter(std::string_view file) : file_(file) { input_.columns.emplace_back(); }

  TomlInput run() {
    while (i_ < file_.size() && ok()) {
      const char c = file_[i_];
      if (c == '#') {
        comment();
      } else if (c == '"' || c == '\'') {
        string(c);
      } else if (static_cast<unsigned char>(c) >= 0x80) {
        input_.strayLine = line_;
      } else {
        copy();
      }
    }
    if (!ok()) input_.text.clear();
    return std::move(input_);
  }

 private:
  bool ok() const { return input_.strayLine == 0 && input_.badUtf8Line == 0; }

  // One character of the file: out as it is (ASCII) or as replacement.
  void emit(std::string_view out, std::size_t bytes) {
    for (char o : out) {
      input_.text += o;
      input_.columns.back().push_back(column_);
    }
    if (file_[i_] == '\n') {
      ++line_;
      column_ = 1;
      input_.columns.emplace_back();
    } else {
      ++column_;
    }
    i_ += bytes;
  }
  void copy() { emit(file_.substr(i_, 1), 1); }

  // A character beyond ASCII at i_: its code point and length, or the
  // line named as not UTF-8.
  bool wide(char32_t& point, std::size_t& length) {
    length = DecodeUtf8(file_, i_, point);
    if (length == 0) input_.badUtf8Line = line_;
    return length != 0;
  }

  void comment() {
    while (i_ < file_.size() && file_[i_] != '\n' && ok()) {
      char32_t point = 0;
      std::size_t length = 0;
      if (static_cast<unsigned char>(file_[i_]) < 0x80)
        copy();
      else if (wide(point, length))
        emit(" ", length);
    }
  }

  // The string opened by quote at i_, to its end.
  void string(char quote) {
    const bool multi = file_.substr(i_, 3) == std::string(3, quote);
    const std::size_t open = multi ? 3 : 1;
    const std::size_t end = StringEnd(quote, multi);
    const bool literal = quote == '\'';
    bool asBasic = false;
    if (literal)
      for (std::size_t k = i_ + open; k < end; ++k)
        asBasic = asBasic || static_cast<unsigned char>(file_[k]) >= 0x80;
    const std::string quotes(open, asBasic ? '"' : quote);
    for (std::size_t k = 0; k < open; ++k) emit(quotes.substr(k, 1), 1);
    while (i_ < end && ok()) body(literal, asBasic);
    // The closing quotes, where the string is closed at all.
    for (std::size_t k = 0; k < open && i_ < file_.size() && file_[i_] == quote && ok(); ++k)
      emit(quotes.substr(k, 1), 1);
  }

  // One character inside a string.
  void body(bool literal, bool asBasic) {
    const char c = file_[i_];
    char32_t point = 0;
    std::size_t length = 0;
    if (static_cast<unsigned char>(c) >= 0x80) {
      if (wide(point, length)) emit(Escape(point), length);
    } else if (asBasic && (c == '\\' || c == '"')) {
      emit(c == '\\' ? "\\\\" : "\\\"", 1);
    } else if (!literal && c == '\\' && i_ + 1 < file_.size()) {
      // An escape: its second character is never the string's end. One of
      // a character beyond ASCII stays one toml++ refuses.
      copy();
      if (static_cast<unsigned char>(file_[i_]) < 0x80) {
        copy();
      } else if (wide(point, length)) {
        emit("?", length);
      }
    } else {
      copy();
    }
  }

  // Where the string opened at i_ ends: the index of its closing quotes,
  // or the end of its line (single-line) or file (multi-line) where it is
  // not closed, which toml++ then names.
  std::size_t StringEnd(char quote, bool multi) const {
    const bool escapes = quote == '"';
    std::size_t k = i_ + (multi ? 3 : 1);
    for (; k < file_.size(); ++k) {
      if (escapes && file_[k] == '\\') {
        ++k;
        continue;
      }
      if (!multi && file_[k] == '\n') return k;
      if (file_[k] != quote) continue;
      if (!multi) return k;
      if (file_.substr(k, 3) == std::string(3, quote)) {
        // Up to two quotes more belong to the string.
        while (k + 3 < file_.size() && file_[k + 3] == quote) ++k;
        return k;
      }
    }
    return file_.size();
  }

  std::string_view file_;
  TomlInput input_;
  std::size_t i_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace

int TomlInput::fileColumn(int line, int column) const {
  if (line < 1 || static_cast<std::size_t>(line) > columns.size() || column < 1) return column;
  const std::vector<int>& map = columns[static_cast<std::size_t>(line) - 1];
  if (map.empty()) return column;
  if (static_cast<std::size_t>(column) > map.size())
    return map.back() + column - static_cast<int>(map.size());
  return map[static_cast<std::size_t>(column) - 1];
}

TomlInput PrepareTomlInput(std::string_view file) {
  return Converter(file).run();
}

}  // namespace pw
