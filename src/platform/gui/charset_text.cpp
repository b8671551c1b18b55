#include "platform/gui/charset_text.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <string>

#include "platform/gui/text.h"

namespace pw {

namespace {

// The Encoding Standard's labels of windows-1252: pages that say Latin-1
// or ASCII are read with the Windows code page, as browsers do.
constexpr std::array<std::string_view, 17> kWindows1252Labels = {
    "ansi_x3.4-1968", "ascii",           "cp1252",     "cp819",     "csisolatin1",
    "ibm819",         "iso-8859-1",      "iso-ir-100", "iso8859-1", "iso88591",
    "iso_8859-1",     "iso_8859-1:1987", "l1",         "latin1",    "us-ascii",
    "windows-1252",   "x-cp1252"};

bool IsWindows1252(std::string_view label) {
  return label.empty() || std::find(kWindows1252Labels.begin(), kWindows1252Labels.end(), label) !=
                              kWindows1252Labels.end();
}

}  // namespace

QString DecodeCharset(std::string_view bytes, std::string_view label) {
  if (IsWindows1252(label)) return ToQString(bytes);
  const std::string name(label);
  QStringDecoder decoder(name.c_str());
  if (!decoder.isValid()) return ToQString(bytes);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace pw
