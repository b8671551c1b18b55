// What a PDF document says, read back with poppler's pdftotext, for the
// tests of what goes to the printer.
#pragma once

#include <string>

namespace pw::test {

// The document's text in UTF-8, laid out as on the page (-layout), pages
// ended by form feeds. Fails the test, and gives "", when pdftotext cannot
// read it.
std::string PdfText(const std::string& pdf);

// The same with every run of blanks made one, and none at a line's start:
// pdftotext sets columns out its own way.
std::string PdfWords(const std::string& pdf);

// True for the bytes of a PDF document: its header and its end mark.
bool LooksLikePdf(const std::string& bytes);

}  // namespace pw::test
