#include "sources/source_request.h"

#include <vector>

#include "platform/http_header_lines.h"
#include "platform/percent_encoding.h"
#include "sources/url_template.h"

namespace pw {

namespace {

bool FitsUrl(std::string_view value) {
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

// Expands text into out (and the shown form into shown when given).
Status Expand(const SourceEntry& entry, std::string_view what, std::string_view text,
              std::string_view ticker, const EnvLookup& env, std::string& out,
              std::string* shown) {
  std::vector<TemplatePart> parts;
  std::string why;
  if (!SplitTemplate(text, parts, why))
    return Status::Error("The source \"" + entry.name + "\": " + why);
  for (const TemplatePart& part : parts) {
    switch (part.kind) {
      case TemplatePart::Kind::kText:
        out.append(part.text);
        if (shown) shown->append(part.text);
        break;
      case TemplatePart::Kind::kTicker: {
        const std::string encoded = EncodeTickerForPath(ticker);
        out.append(encoded);
        if (shown) shown->append(encoded);
        break;
      }
      case TemplatePart::Kind::kEnv: {
        const std::string name(part.text);
        const char* value = env ? env(name.c_str()) : nullptr;
        if (value == nullptr || *value == '\0')
          return Status::Error("The source \"" + entry.name + "\" needs the environment variable " +
                               name + ", which is not set.");
        // The value is never named: it may be a key.
        if (shown && !FitsUrl(value))
          return Status::Error("The source \"" + entry.name + "\": the environment variable " +
                               name + " holds a blank or a control character, which cannot stand " +
                               "in " + std::string(what) + ".");
        out.append(value);
        if (shown) shown->append("{env:" + name + "}");
        break;
      }
    }
  }
  return Status::Ok();
}

}  // namespace

Status ExpandRequest(const SourceEntry& entry, std::string_view ticker, const EnvLookup& env,
                     SourceRequest& request) {
  request = {};
  if (Status s = Expand(entry, "an address", entry.url, ticker, env, request.url,
                        &request.shownUrl);
      !s.ok())
    return s;
  for (const SourceHeader& header : entry.headers) {
    std::string line = header.name + ": ";
    if (Status s = Expand(entry, "a header", header.value, ticker, env, line, nullptr); !s.ok())
      return s;
    if (!IsValidHeaderLine(line))
      return Status::Error("The source \"" + entry.name + "\": the header " + header.name +
                           " would hold a control character.");
    request.headers.append(line).append("\r\n");
  }
  return Status::Ok();
}

std::string ExpandPointer(std::string_view pointer, std::string_view ticker) {
  constexpr std::string_view kTicker = "{ticker}";
  std::string token;
  for (char c : ticker) {
    if (c == '~')
      token += "~0";
    else if (c == '/')
      token += "~1";
    else
      token += c;
  }
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t hit = pointer.find(kTicker, at);
    out.append(pointer.substr(at, hit == std::string_view::npos ? hit : hit - at));
    if (hit == std::string_view::npos) return out;
    out += token;
    at = hit + kTicker.size();
  }
}

}  // namespace pw
