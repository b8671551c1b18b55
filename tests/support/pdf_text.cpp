/*
 * Turns PDF bytes into text by writing them to a temporary folder, running pdftotext there and
 * reading its output file back; PdfWords then squeezes the blanks of that text in one pass.
 */
#include "support/pdf_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace pw::test {

std::string PdfText(const std::string& pdf) {
  ScopedTempDir dir;
  const std::string in = dir.file("document.pdf");
  const std::string out = dir.file("document.txt");
  WriteFile(in, pdf);
  const std::string command = "pdftotext -q -layout -enc UTF-8 '" + in + "' '" + out + "'";
  if (std::system(command.c_str()) != 0 || !FileExists(out)) {
    ADD_FAILURE() << "pdftotext could not read the document (poppler-utils installed?)";
    return {};
  }
  return ReadFile(out);
}

std::string PdfWords(const std::string& pdf) {
  std::string words;
  for (char c : PdfText(pdf)) {
    // Together with the next step this turns "  a  b \n c" into "a b\nc"; the blank before a line
    // feed is already stored by then and has to be taken back.
    if (c == ' ' && (words.empty() || words.back() == ' ' || words.back() == '\n')) continue;
    if (c == '\n' && !words.empty() && words.back() == ' ') words.pop_back();
    words += c;
  }
  return words;
}

bool LooksLikePdf(const std::string& bytes) {
  return bytes.starts_with("%PDF-") && bytes.find("%%EOF") != std::string::npos;
}

}  // namespace pw::test
