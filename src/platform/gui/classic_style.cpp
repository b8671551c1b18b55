#include "platform/gui/classic_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <string_view>

namespace pw {

namespace {

static_assert(kClassicBandLines < 96, "the raster engine's threads take fills of 96 lines");

// Draws element once for each band of option's rectangle, through a copy
// of the option of its own type. The dotted pattern keeps to the
// painter's brush origin, so the bands join without a seam.
template <typename Option, typename Draw>
void DrawInBands(const Option& option, Draw draw) {
  Option band(option);
  const QRect whole = option.rect;
  for (int top = whole.top(); top <= whole.bottom(); top += kClassicBandLines) {
    band.rect = QRect(whole.left(), top, whole.width(),
                      std::min(kClassicBandLines, whole.bottom() + 1 - top));
    draw(&band);
  }
}

}  // namespace

ClassicStyle::ClassicStyle(QStyle* base)
    : QProxyStyle(base != nullptr ? base : QStyleFactory::create(QStringLiteral("Windows"))) {}

void ClassicStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  auto draw = [&](const QStyleOption* o) { QProxyStyle::drawControl(element, o, painter, widget); };
  // The page areas are dotted, and so is the whole groove of a scroll bar
  // with nothing to scroll: its slider, disabled.
  const bool dotted =
      element == CE_ScrollBarAddPage || element == CE_ScrollBarSubPage ||
      (element == CE_ScrollBarSlider && option != nullptr && !(option->state & State_Enabled));
  if (!dotted || option == nullptr || option->rect.height() <= kClassicBandLines) {
    draw(option);
  } else if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
    DrawInBands(*slider, draw);
  } else {
    DrawInBands(*option, draw);
  }
}

bool StyleNamedByUser(const std::vector<std::string>& qtArgs) {
  if (!qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) return true;
  // Qt takes the option with one dash or two, its value after it or after
  // an equals sign.
  return std::any_of(qtArgs.begin(), qtArgs.end(), [](const std::string& arg) {
    const std::string_view option = arg.starts_with("--") ? std::string_view(arg).substr(1) : arg;
    return option == "-style" || option.starts_with("-style=");
  });
}

void UseClassicStyle() {
  // The application takes the style.
  QApplication::setStyle(new ClassicStyle);
}

}  // namespace pw
