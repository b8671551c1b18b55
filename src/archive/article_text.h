// The text a reader sees in an article, for the search index: the page
// decoded as it declares (lists/article_charset.h), read with the HTML
// parser, and its text nodes and title taken in order, without scripts,
// style sheets and what else a browser does not show. Pure logic; any
// thread.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// UTF-8 text; blocks (paragraphs, cells, list items, ...) are set apart
// by a blank, inline elements are not, so "Ac<b>me</b>" stays one word.
// A page the parser cannot read within its bounds gives its decoded bytes
// as they are.
std::string ArticleText(std::string_view page);

}  // namespace pw
