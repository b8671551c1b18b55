#include "records/record_writer.h"

#include "platform/cp1252_text.h"
#include "records/decimal_number.h"

namespace pw {

namespace {

void AppendTsvText(std::string& out, std::string_view cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  for (char c : utf8) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

void AppendJsonText(std::string& out, std::string_view cp1252) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  out += '"';
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendJsonValue(std::string& out, const RecordValue& value) {
  switch (value.kind) {
    case RecordValue::Kind::kNull: out += "null"; break;
    case RecordValue::Kind::kNumber: out += value.text; break;
    case RecordValue::Kind::kText: AppendJsonText(out, value.text); break;
  }
}

}  // namespace

std::optional<RecordFormat> RecordFormatNamed(std::string_view name) {
  if (name == "tsv") return RecordFormat::kTsv;
  if (name == "json") return RecordFormat::kJson;
  return std::nullopt;
}

RecordValue RecordValue::TextOrNull(std::string text) {
  if (text.empty()) return {};
  return Text(std::move(text));
}

RecordValue RecordValue::NumberOf(std::string_view cell) {
  std::optional<std::string> number = DecimalNumber(cell);
  if (!number) return {};
  return {Kind::kNumber, std::move(*number)};
}

RecordWriter::RecordWriter(RecordFormat format, std::span<const RecordKey> keys)
    : format_(format), keys_(keys) {}

std::string RecordWriter::begin() const {
  if (format_ == RecordFormat::kJson) return {};
  std::string header;
  for (const RecordKey& key : keys_) {
    if (!header.empty()) header += '\t';
    header += key.name;
  }
  return header + "\n";
}

std::string RecordWriter::record(std::span<const RecordValue> values) {
  std::string out;
  if (format_ == RecordFormat::kTsv) {
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      if (k > 0) out += '\t';
      if (values[k].kind != RecordValue::Kind::kNull) AppendTsvText(out, values[k].text);
    }
    return out + "\n";
  }
  out = first_ ? "[\n{" : ",\n{";
  first_ = false;
  bool firstKey = true;
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    if (keys_[k].omittedWhenNull && values[k].kind == RecordValue::Kind::kNull) continue;
    if (!firstKey) out += ',';
    firstKey = false;
    AppendJsonText(out, keys_[k].name);
    out += ':';
    AppendJsonValue(out, values[k]);
  }
  return out + "}";
}

std::string RecordWriter::end() const {
  if (format_ == RecordFormat::kTsv) return {};
  return first_ ? "[]\n" : "\n]\n";
}

}  // namespace pw
