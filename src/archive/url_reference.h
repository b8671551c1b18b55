// Addresses as a page writes them: the attribute value cleaned as browsers
// clean it, and a reference resolved against the page's address (RFC 3986,
// section 5, with the two leniencies of browsers for http and https: a
// backslash stands for a slash, and "http:x" is relative to an http page).
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// The value without the blanks and controls around it and without any tab
// or line break inside, as browsers take a URL from an attribute.
std::string CleanUrlValue(std::string_view value);

// The scheme of an absolute reference in ASCII lower case ("http",
// "javascript"), or empty for a relative one.
std::string SchemeOf(std::string_view reference);

// reference resolved against base, an absolute address; the dot segments
// of the result removed. Empty when base has no scheme.
std::string ResolveReference(std::string_view base, std::string_view reference);

// The address without its fragment, when it is http or https with a
// server; empty otherwise. What may be fetched for a page.
std::string FetchableAddress(std::string_view absolute);

}  // namespace pw
