// Documents laid out for the printer as PDF: an article's page from its
// HTML, and lines of fixed-pitch text under a title line. Pages are A4,
// or Letter where the locale measures in the US system.
//
// Nothing a page refers to is loaded, neither from the network nor from a
// file: no image, no style sheet. An image shows as its placeholder.
// User-interface thread only (the fonts).
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace pw {

// title becomes the document's title where the page has none of its own.
std::string HtmlToPdf(const QString& html, const QString& title);

// The title line in bold, then every line as it is, blanks kept, in the
// system's fixed-pitch font.
std::string LinesToPdf(const QString& title, const QStringList& lines);

}  // namespace pw
