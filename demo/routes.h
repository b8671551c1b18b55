// Which page answers a request. Requests arrive in origin form
// ("/q?s=ALQ&d=v1") or, through the proxy setting, in absolute form
// ("http://quote.demo/q?s=ALQ&d=v1"); the host is not looked at.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "demo/calendar.h"
#include "demo/pages.h"

namespace pw::demo {

using QueryParams = std::multimap<std::string, std::string>;

// "http://quote.demo/q" -> "/q"; "http://quote.demo" -> "/"; "/q" as it is.
std::string_view OriginPath(std::string_view path);

// path without its query; padToBytes as for QuotePage.
Page Answer(std::string_view path, const QueryParams& params, const Moment& now,
            std::size_t padToBytes);

}  // namespace pw::demo
