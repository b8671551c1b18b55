/*
 * Grabs scroll bars drawn by ClassicStyle as images and compares them with those of Qt's own
 * Windows style, enabled and disabled. The same bars are then drawn through a recording base
 * style, which notes the height of each dotted fill so that it can be held against
 * kClassicBandLines. The last test checks which arguments and environment values count as the user
 * naming a style.
 */
#include "platform/gui/classic_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>
#include <string>
#include <vector>

#include "support/scoped_env.h"

namespace pw {
namespace {

// A tall vertical bar: a list box's, or one much taller than any band.
struct BarCase {
  const char* name;
  int height;
  int maximum;  // 0: nothing to scroll, the slider disabled
  int value;
};

const BarCase kBars[] = {
    {"nothing to scroll", 170, 0, 0}, {"nothing to scroll, very tall", 700, 0, 0},
    {"at the top", 300, 100, 0},      {"in the middle", 300, 100, 50},
    {"at the end", 500, 10, 10},      {"shorter than a band", 60, 100, 30},
};

// Draws the bar without showing it. The bar does not own the style, which must outlive this call.
QImage Painted(QStyle& style, const BarCase& c, bool enabled = true) {
  QScrollBar bar(Qt::Vertical);
  bar.setStyle(&style);
  bar.setRange(0, c.maximum);
  // With a maximum of 100 the slider takes about 20/120, a sixth, of the groove, so there are page
  // areas left to fill.
  bar.setPageStep(20);
  bar.setValue(c.value);
  bar.setEnabled(enabled);
  bar.resize(16, c.height);
  return bar.grab().toImage();
}

TEST(ClassicStyle, ScrollBarsComeOutAsTheWindowsStyleDrawsThem) {
  // create() returns null for a key the factory lacks, and its result is dereferenced below.
  ASSERT_TRUE(QStyleFactory::keys().contains(QStringLiteral("Windows"), Qt::CaseInsensitive));
  ClassicStyle classic;
  std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  for (const BarCase& c : kBars) {
    for (bool enabled : {true, false}) {
      const QImage ours = Painted(classic, c, enabled);
      // Two null images compare equal, so a grab that gave nothing would otherwise pass.
      ASSERT_FALSE(ours.isNull()) << c.name;
      EXPECT_EQ(ours, Painted(*windows, c, enabled)) << c.name << (enabled ? "" : ", disabled");
    }
  }
}

// Records how many lines each dotted fill of the style above it covers.
class FillRecorder : public QProxyStyle {
 public:
  FillRecorder() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // A slider counts only while disabled, as it is for a maximum of 0; an enabled one is no
    // dotted fill.
    if (element == CE_ScrollBarAddPage || element == CE_ScrollBarSubPage ||
        (element == CE_ScrollBarSlider && !(option->state & State_Enabled)))
      lines.push_back(option->rect.height());
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  // Mutable because drawControl is const.
  mutable std::vector<int> lines;
};

TEST(ClassicStyle, NoDottedFillCoversABandOfTheLinesTheRasterEngineSpreadsOverThreads) {
  for (const BarCase& c : kBars) {
    auto* recorder = new FillRecorder;
    ClassicStyle classic(recorder);
    Painted(classic, c);
    ASSERT_FALSE(recorder->lines.empty()) << c.name;
    // The limit is on each fill, not on their sum: the 700-line bar may record many fills,
    // together less than 700.
    int total = 0;
    for (int lines : recorder->lines) {
      EXPECT_LE(lines, kClassicBandLines) << c.name;
      total += lines;
    }
    // The dotted parts lie between the arrows.
    EXPECT_GT(total, 0) << c.name;
    EXPECT_LT(total, c.height) << c.name;
  }
}

TEST(ClassicStyle, AStyleTheUserNamesForQtStays) {
  struct Case {
    std::vector<std::string> args;
    const char* override;  // QT_STYLE_OVERRIDE; empty counts as not set
    bool named;
  };
  // A style may follow as the next argument or after an equals sign, with one dash or two.
  // -stylesheet shares the prefix but names no style.
  const Case kCases[] = {
      {{}, "", false},
      {{"-platform", "offscreen"}, "", false},
      {{"-style", "fusion"}, "", true},
      {{"-style=fusion"}, "", true},
      {{"--style", "fusion"}, "", true},
      {{"--style=fusion"}, "", true},
      {{"-stylesheet", "look.qss"}, "", false},
      {{}, "fusion", true},
  };
  for (const Case& c : kCases) {
    // Set in every case, even to empty, so that a value from the surrounding environment cannot
    // change the result.
    test::ScopedEnv env("QT_STYLE_OVERRIDE", c.override);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(StyleNamedByUser(c.args), c.named) << shown << "QT_STYLE_OVERRIDE=" << c.override;
  }
}

}  // namespace
}  // namespace pw
