// An entry's request for one ticker: its address with the ticker put in
// (percent-encoded as every request address of the program is) and the
// environment variables' values, its header lines, and the same address as
// a message may show it, with every {env:NAME} left as written, so that an
// API key never reaches a message, a log line or a file name.
#pragma once

#include <string>
#include <string_view>

#include "app/settings.h"
#include "platform/status.h"
#include "sources/source_set.h"

namespace pw {

struct SourceRequest {
  std::string url;
  // "Name: value\r\n" per header of the entry, in the file's order.
  std::string headers;
  // url with the ticker put in and every {env:NAME} as written.
  std::string shownUrl;
};

// Fails, naming the entry and the variable, when a variable the entry
// uses is not set (or is empty), or when its value would break the request
// (a blank or control byte in the address, a control byte in a header).
Status ExpandRequest(const SourceEntry& entry, std::string_view ticker, const EnvLookup& env,
                     SourceRequest& request);

// pointer with {ticker} put in as one JSON Pointer token would hold it
// (~ as ~0, / as ~1).
std::string ExpandPointer(std::string_view pointer, std::string_view ticker);

}  // namespace pw
