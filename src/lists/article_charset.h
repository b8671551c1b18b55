// The character encoding an article declares for itself. A stored article
// is the server's body as it came, without the HTTP headers, so what the
// page says in its own head (a byte order mark, <meta charset>, or
// <meta http-equiv="Content-Type" content="...; charset=...">) is all
// there is to go by.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pw {

// Where the search for a declaration ends at the latest; it also ends at
// the <body> tag.
inline constexpr std::size_t kCharsetScanLimit = 64 * 1024;

// The encoding label the page declares, in ASCII lower case and without
// surrounding blanks ("windows-1252", "utf-8", "koi8-r"), or empty when it
// declares none. A byte order mark wins over a declaration; of the
// declarations, the first complete one counts. Labels are not checked
// against a list of encodings: the caller decides what it can decode.
//
// The search is the prescan that web browsers run over a page's first
// bytes (the HTML standard's "prescan a byte stream to determine its
// encoding"): comments and the attributes of other tags are passed over,
// http-equiv counts only together with a content attribute, and a UTF-16
// label found this way means UTF-8 (the declaration itself was read as
// ASCII), x-user-defined windows-1252.
std::string DeclaredCharset(std::string_view page);

}  // namespace pw
