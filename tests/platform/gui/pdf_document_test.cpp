#include "platform/gui/pdf_document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPdfWriter>
#include <QTextDocument>
#include <string>

#include "support/pdf_text.h"
#include "support/raw_http_server.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::LooksLikePdf;
using test::PdfText;

// What a PDF holds of the test's image: an image object of its width
// (Qt's placeholder for an image it lacks is smaller).
bool HasTheImage(const std::string& pdf) {
  return pdf.find("/Subtype /Image\n/Width 40\n") != std::string::npos;
}

// The same page through a QTextDocument of Qt's own, which does load
// local files: shows that the page's images would be found.
std::string PlainQtPdf(const QString& html) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  QTextDocument document;
  document.setHtml(html);
  QPdfWriter writer(&buffer);
  document.print(&writer);
  return pdf.toStdString();
}

TEST(HtmlToPdf, PrintsThePageNotItsSource) {
  const std::string pdf = HtmlToPdf(
      QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html\">"
                     "<title>Markets</title></head><body><h1>Caf&eacute; shares up</h1>"
                     "<p>Trading was <b>brisk</b>.<script>var x = 1;</script></p></body></html>"),
      QStringLiteral("news0.html"));
  ASSERT_TRUE(LooksLikePdf(pdf));
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Café shares up"), std::string::npos) << text;
  EXPECT_NE(text.find("Trading was brisk."), std::string::npos) << text;
  for (const char* source : {"<html>", "<b>", "meta", "Content-Type", "var x"})
    EXPECT_EQ(text.find(source), std::string::npos) << source;
}

TEST(HtmlToPdf, LoadsNoImageOrStyleSheetFromFilesOrTheNetwork) {
  test::ScopedTempDir dir;
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(dir.file("chart.png"))));
  test::RawHttpServer server;

  // A local file by its path, as a file: address, and relative to the
  // current folder, as images and as backgrounds; and the same over HTTP.
  const std::string local = dir.file("chart.png");
  const QString page = QString::fromStdString(
      "<html><head><link rel=stylesheet href=\"" + server.url("/style.css") +
      "\"></head><body><p>Chart</p><img src=\"" + local + "\"><img src=\"file://" + local +
      "\"><img src=\"chart.png\"><img src=\"" + server.url("/chart.png") +
      "\"><table background=\"chart.png\"><tr><td style=\"background-image: url('" + local +
      "')\">cell</td><td background=\"" + server.url("/back.png") +
      "\">cell</td></tr></table></body></html>");
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const std::string sealed = HtmlToPdf(page, QStringLiteral("x"));
  const std::string plain = PlainQtPdf(page);
  const QString backgrounds =
      QStringLiteral("<table background=\"chart.png\"><tr><td>cell</td></tr></table>");
  const std::string sealedBackgrounds = HtmlToPdf(backgrounds, QStringLiteral("x"));
  const std::string plainBackgrounds = PlainQtPdf(backgrounds);
  ASSERT_EQ(::chdir(old), 0);

  EXPECT_TRUE(HasTheImage(plainBackgrounds));
  EXPECT_FALSE(HasTheImage(sealedBackgrounds));
  EXPECT_TRUE(HasTheImage(plain));
  ASSERT_TRUE(LooksLikePdf(sealed));
  EXPECT_FALSE(HasTheImage(sealed));
  EXPECT_NE(PdfText(sealed).find("Chart"), std::string::npos);
  EXPECT_EQ(server.connections(), 0u);
}

TEST(LinesToPdf, TitleLineThenTheLinesInAFixedPitchFont) {
  const QStringList lines = {
      QStringLiteral("Ticker  Time     Quote      Change    Rel.[%]  Volume"),
      QStringLiteral("ABC     4:01PM   12 1/2     +1/4      +2.04%   1,234,500   "),
      QStringLiteral("M\u00dcLLER  9:30AM   1          +0        +0.00%   9"),
  };
  const std::string pdf = LinesToPdf(QStringLiteral("Quotestable 08.06.1998"), lines);
  ASSERT_TRUE(LooksLikePdf(pdf));
  const std::string text = test::PdfWords(pdf);
  EXPECT_EQ(text.rfind("Quotestable 08.06.1998\n"
                       "Ticker Time Quote Change Rel.[%] Volume\n"
                       "ABC 4:01PM 12 1/2 +1/4 +2.04% 1,234,500\n"
                       "MÜLLER 9:30AM 1 +0 +0.00% 9\n",
                       0),
            0u)
      << text;
  // The lines' font is the one the system has for fixed-pitch text.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  ASSERT_TRUE(QFontInfo(fixed).fixedPitch());
  const std::string family = QFontInfo(fixed).family().remove(QLatin1Char(' ')).toStdString();
  EXPECT_NE(pdf.find(family), std::string::npos) << family;
}

}  // namespace
}  // namespace pw
