/*
 * Turns bytes into text by a declared encoding label, with Windows-1252 as the fallback.
 */
#include "platform/gui/charset_text.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <string>

#include "platform/charset_decoding.h"
#include "platform/gui/text.h"

namespace pw {

QString DecodeCharset(std::string_view bytes, std::string_view label) {
  if (IsWindows1252Label(label)) return ToQString(bytes);
  // The decoder's constructor takes a NUL-terminated name, which a string_view does not promise.
  const std::string name(label);
  QStringDecoder decoder(name.c_str());
  if (!decoder.isValid()) return ToQString(bytes);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace pw
