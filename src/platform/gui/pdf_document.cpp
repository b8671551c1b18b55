#include "platform/gui/pdf_document.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>
#include <utility>
#include <vector>

namespace pw {

namespace {

// A document that loads no resource. QTextDocument would otherwise read
// any local file a page names (relative to the current folder, too); the
// copy that print() lays out asks this one, its parent.
class SealedDocument : public QTextDocument {
 protected:
  QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Qt's image handler loads an image that no resource gives straight from
// its file: every image loses its source, so that it shows as Qt's
// placeholder, drawn from Qt's own resources.
void ForgetImageSources(QTextDocument& document) {
  std::vector<std::pair<int, int>> images;  // position, length
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        images.emplace_back(it.fragment().position(), it.fragment().length());
  for (auto [position, length] : images) {
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    QTextImageFormat image = cursor.charFormat().toImageFormat();
    image.setName(QString());
    cursor.setCharFormat(image);
  }
}

QPageSize LocalePageSize() {
  return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
             ? QPageSize(QPageSize::Letter)
             : QPageSize(QPageSize::A4);
}

std::string Render(const QTextDocument& document, const QString& title) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(LocalePageSize());
    // print() keeps margins of its own around the text.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Pellwick"));
    document.print(&writer);
  }
  return pdf.toStdString();
}

}  // namespace

std::string HtmlToPdf(const QString& html, const QString& title) {
  SealedDocument document;
  document.setHtml(html);
  ForgetImageSources(document);
  const QString own = document.metaInformation(QTextDocument::DocumentTitle).trimmed();
  return Render(document, own.isEmpty() ? title : own);
}

std::string LinesToPdf(const QString& title, const QStringList& lines) {
  SealedDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat titleFormat;
  titleFormat.setFontWeight(QFont::Bold);
  titleFormat.setFontPointSize(12);
  cursor.insertText(title, titleFormat);

  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(10);
  QTextCharFormat lineFormat;
  lineFormat.setFont(fixed);
  // A line too long for the page wraps rather than losing its end.
  const QTextBlockFormat lineBlock;
  // An empty line under the title.
  cursor.insertBlock(lineBlock, lineFormat);
  for (const QString& line : lines) {
    cursor.insertBlock(lineBlock, lineFormat);
    cursor.insertText(line, lineFormat);
  }
  return Render(document, title);
}

}  // namespace pw
