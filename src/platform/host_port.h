// The one rule for the server part of an address, "host" or "host:port",
// shared by the settings that name a service and the HTTP client that
// connects to it. Pure functions; any thread.
#pragma once

#include <string_view>

namespace pw {

// True for "host" or "host:port": host a name of letters, digits, '-', '.'
// and '_', or an IPv4 address, or an IPv6 address in brackets; port a
// number from 1 to 65535. Anything else ("user@host", a path, blanks,
// control bytes, an empty text) could change what an address built from it
// means, and is false.
bool IsHostPort(std::string_view hostPort);

}  // namespace pw
