#include "sources/sources_file.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "platform/file_reader.h"
#include "platform/http_header_lines.h"
#include "sources/toml_input.h"
#include "sources/url_template.h"

// Only this file includes toml++, so its functions are compiled in here,
// without the shared library and its own C++ library.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace pw {

namespace {

// A mistake at a place in the file.
struct FileError {
  int line = 0;
  std::string text;
};

// name in double quotes, then rest: the start of most messages here.
std::string Quoted(std::string_view name, std::string_view rest) {
  return std::string(1, '"').append(name).append(1, '"').append(rest);
}

// toml++ keeps a table's keys sorted; the user reads them in file order,
// and headers go out in it.
std::vector<std::pair<const toml::key*, const toml::node*>> InFileOrder(const toml::table& table) {
  std::vector<std::pair<const toml::key*, const toml::node*>> items;
  for (auto&& [key, node] : table) items.emplace_back(&key, &node);
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    const toml::source_position& x = a.first->source().begin;
    const toml::source_position& y = b.first->source().begin;
    return x.line != y.line ? x.line < y.line : x.column < y.column;
  });
  return items;
}

int LineOf(const toml::node& node) {
  return static_cast<int>(node.source().begin.line);
}

int LineOf(const toml::key& key) {
  return static_cast<int>(key.source().begin.line);
}

bool HasControl(std::string_view text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return true;
  }
  return false;
}

// The text of node; an error when it is not a string.
bool TextOf(const toml::node& node, std::string_view key, std::string& text, FileError& error) {
  const toml::value<std::string>* value = node.as_string();
  if (value == nullptr) {
    error = {LineOf(node), Quoted(key, " must be text in quotes")};
    return false;
  }
  text = value->get();
  return true;
}

bool CheckUrl(const std::string& url, int line, FileError& error) {
  std::vector<TemplatePart> parts;
  std::string why;
  if (!SplitTemplate(url, parts, why)) {
    error = {line, "the url: " + why};
    return false;
  }
  bool ticker = false;
  for (const TemplatePart& part : parts) ticker |= part.kind == TemplatePart::Kind::kTicker;
  if (!ticker) {
    error = {line, "the url holds no {ticker}, so every ticker would get the same answer"};
    return false;
  }
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
    error = {line, "the url must begin with http:// or https://"};
    return false;
  }
  if (HasControl(url) || url.find(' ') != std::string::npos) {
    error = {line, "the url holds a blank or a control character"};
    return false;
  }
  return true;
}

bool ReadHeaders(const toml::node& node, SourceEntry& entry, FileError& error) {
  const toml::table* table = node.as_table();
  if (table == nullptr) {
    error = {LineOf(node), "\"headers\" must be a table of header names and values"};
    return false;
  }
  for (const auto& [keyPointer, valuePointer] : InFileOrder(*table)) {
    const toml::key& key = *keyPointer;
    const toml::node& value = *valuePointer;
    SourceHeader header{std::string(key.str()), {}};
    if (!TextOf(value, header.name, header.value, error)) return false;
    std::vector<TemplatePart> parts;
    std::string why;
    if (!SplitTemplate(header.value, parts, why)) {
      error = {LineOf(key), "the header " + header.name + ": " + why};
      return false;
    }
    // Placeholders stand in the value only, so the line as written already
    // tells a bad name or a control character.
    if (!IsValidHeaderLine(header.name + ": " + header.value)) {
      error = {LineOf(key), Quoted(header.name + ": ...",
                                   " is no request header line (a name of letters, digits "
                                   "and -, a value without control characters)")};
      return false;
    }
    entry.headers.push_back(std::move(header));
  }
  return true;
}

bool ReadField(const toml::key& key, const toml::node& node, QuoteField field, SourceEntry& entry,
               FileError& error) {
  std::string text;
  if (!TextOf(node, key.str(), text, error)) return false;
  if (entry.format == AnswerFormat::kJson && !text.empty() && text.front() != '/') {
    error = {LineOf(node), Quoted(key.str(), " must be a JSON Pointer: empty or beginning with /")};
    return false;
  }
  if (entry.format == AnswerFormat::kJson) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '~' && (i + 1 == text.size() || (text[i + 1] != '0' && text[i + 1] != '1'))) {
        error = {LineOf(node), Quoted(key.str(), ": a ~ in a JSON Pointer stands for ~0 or ~1")};
        return false;
      }
    }
  }
  if (entry.format == AnswerFormat::kCsv && text.empty()) {
    error = {LineOf(node), Quoted(key.str(), " must name a column")};
    return false;
  }
  entry.fields[static_cast<std::size_t>(field)] = std::move(text);
  return true;
}

std::optional<QuoteField> FieldNamed(std::string_view key) {
  for (std::size_t i = 0; i < kQuoteFieldKeys.size(); ++i)
    if (kQuoteFieldKeys[i] == key) return static_cast<QuoteField>(i);
  return std::nullopt;
}

// The format first: which keys an entry may have depends on it.
bool ReadFormat(const toml::table& table, SourceEntry& entry, FileError& error) {
  const toml::node* node = table.get("format");
  if (node == nullptr) {
    error = {entry.line, "the entry has no \"format\""};
    return false;
  }
  std::string name;
  if (!TextOf(*node, "format", name, error)) return false;
  const std::optional<AnswerFormat> format = AnswerFormatNamed(name);
  const bool quotes = entry.kind == AnswerKind::kQuotes;
  const bool fits =
      format && (quotes ? *format != AnswerFormat::kFeed : *format == AnswerFormat::kFeed);
  if (!fits) {
    error = {LineOf(*node),
             "unknown format \"" + name + "\" for " +
                 (quotes ? "[[quotes]] (classic, csv or json)" : "[[headlines]] (feed)")};
    return false;
  }
  entry.format = *format;
  return true;
}

bool ReadEntry(const toml::table& table, AnswerKind kind, SourceEntry& entry, FileError& error) {
  entry.kind = kind;
  entry.line = LineOf(table);
  if (!ReadFormat(table, entry, error)) return false;
  const bool mapped = entry.format == AnswerFormat::kCsv || entry.format == AnswerFormat::kJson;
  bool hasName = false;
  bool hasUrl = false;
  for (const auto& [keyPointer, nodePointer] : InFileOrder(table)) {
    const toml::key& key = *keyPointer;
    const toml::node& node = *nodePointer;
    const std::string_view k = key.str();
    if (k == "format") continue;
    if (k == "name") {
      if (!TextOf(node, k, entry.name, error)) return false;
      hasName = true;
    } else if (k == "url") {
      if (!TextOf(node, k, entry.url, error) || !CheckUrl(entry.url, LineOf(node), error))
        return false;
      hasUrl = true;
    } else if (k == "headers") {
      if (!ReadHeaders(node, entry, error)) return false;
    } else if (const std::optional<QuoteField> field = FieldNamed(k); field && mapped) {
      if (!ReadField(key, node, *field, entry, error)) return false;
    } else {
      error = {LineOf(key), "unknown key \"" + std::string(k) + "\" in a " +
                                std::string(AnswerFormatName(entry.format)) + " entry"};
      return false;
    }
  }
  if (!hasName || entry.name.empty() || HasControl(entry.name)) {
    error = {entry.line, hasName ? "the entry's \"name\" must be one line of text"
                                 : "the entry has no \"name\""};
    return false;
  }
  if (!hasUrl) {
    error = {entry.line, "the entry \"" + entry.name + "\" has no \"url\""};
    return false;
  }
  if (mapped && !entry.field(QuoteField::kQuote)) {
    error = {entry.line, "the entry \"" + entry.name + "\" maps no \"quote\""};
    return false;
  }
  return true;
}

bool ReadEntries(const toml::key& key, const toml::node& node, AnswerKind kind, SourceSet& set,
                 FileError& error) {
  if (!node.is_array_of_tables()) {
    error = {LineOf(key),
             Quoted(key.str(), " must be written as [[") + std::string(key.str()) + "]] entries"};
    return false;
  }
  std::vector<SourceEntry>& entries = kind == AnswerKind::kQuotes ? set.quotes : set.headlines;
  std::set<std::string, std::less<>> names;
  for (const toml::node& element : *node.as_array()) {
    SourceEntry entry;
    if (!ReadEntry(*element.as_table(), kind, entry, error)) return false;
    if (!names.insert(entry.name).second) {
      error = {entry.line,
               "a second entry named \"" + entry.name + "\" in [[" + std::string(key.str()) + "]]"};
      return false;
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

std::string SourcesFilePath(const Settings& settings, const std::string& workDir) {
  const std::string& named = settings.sourcesFile;
  if (named.empty()) return workDir + kPathSeparator + kSourcesFileName;
  if (named.front() == kPathSeparator) return named;
  return workDir + kPathSeparator + named;
}

SourcesLoad ParseSources(std::string_view text, const std::string& path,
                         const std::string& shownName) {
  SourcesLoad load;
  const TomlInput input = PrepareTomlInput(text);
  if (input.strayLine > 0 || input.badUtf8Line > 0) {
    load.status =
        Status::Error(shownName + ", line " + std::to_string(input.strayLine + input.badUtf8Line) +
                      (input.strayLine > 0 ? ": a character beyond ASCII outside text in quotes"
                                           : ": bytes that are not UTF-8"));
    return load;
  }
  toml::parse_result parsed = toml::parse(input.text, shownName);
  if (!parsed) {
    const toml::parse_error& e = parsed.error();
    const int line = static_cast<int>(e.source().begin.line);
    const int column = input.fileColumn(line, static_cast<int>(e.source().begin.column));
    load.status = Status::Error(shownName + ", line " + std::to_string(line) + ", column " +
                                std::to_string(column) + ": " + std::string(e.description()));
    return load;
  }
  SourceSet set;
  set.path = path;
  FileError error;
  for (const auto& [keyPointer, nodePointer] : InFileOrder(parsed.table())) {
    const toml::key& key = *keyPointer;
    const toml::node& node = *nodePointer;
    const std::string_view k = key.str();
    bool ok = false;
    if (k == "quotes") {
      ok = ReadEntries(key, node, AnswerKind::kQuotes, set, error);
    } else if (k == "headlines") {
      ok = ReadEntries(key, node, AnswerKind::kHeadlines, set, error);
    } else {
      error = {LineOf(key), "unknown key \"" + std::string(k) +
                                "\" (the file holds [[quotes]] and [[headlines]] entries)"};
    }
    if (!ok) {
      load.status =
          Status::Error(shownName + ", line " + std::to_string(error.line) + ": " + error.text);
      return load;
    }
  }
  load.sources = std::move(set);
  return load;
}

SourcesLoad LoadSources(FileSystem& files, const Settings& settings, const std::string& workDir) {
  const std::string path = SourcesFilePath(settings, workDir);
  const std::string shown = settings.sourcesFile.empty() ? kSourcesFileName : settings.sourcesFile;
  std::string text;
  Status s = ReadWholeFile(files, path, kSourcesFileLimit, text);
  if (s.isNotFound() && settings.sourcesFile.empty()) return {};
  if (!s.ok()) return {SourceSet{}, s};
  return ParseSources(text, path, shown);
}

}  // namespace pw
