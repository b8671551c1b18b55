// The text a reader sees in an article, for the search index: the page
// decoded as it declares (lists/article_charset.h), read with libxml2's
// HTML parser as a stream of events (several times faster than building
// gumbo's tree of it), and its text and title taken in order, without
// scripts, style sheets and what else a browser does not show. Pure logic;
// any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/status.h"

namespace pw {

// UTF-8 text; blocks (paragraphs, cells, list items, ...) are set apart
// by a blank, inline elements are not, so "Ac<b>me</b>" stays one word.
// A page the parser cannot read within its bounds gives its decoded bytes
// as they are.
std::string ArticleText(std::string_view page);

// The text of the stored article fileName (a bare name in newsDir), its
// page read up to limit bytes: NotFound for a name no article can have,
// else why the page could not be read.
Status ReadArticleText(FileSystem& files, const std::string& newsDir, const std::string& fileName,
                       std::uint64_t limit, std::string& text);

// The same text of a page already decoded, read from gumbo's tree: slower
// than libxml2's reader, in its place when libxml2 cannot be loaded.
std::string TreeText(const std::string& utf8);

}  // namespace pw
