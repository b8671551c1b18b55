// The look of every control: Qt's "Windows" style, the raised and sunken
// 3-D controls of the classic desktop whose dialogs the program follows,
// with the dotted parts of scroll bars filled in bands (ClassicStyle).
// User-interface thread only.
#pragma once

#include <QProxyStyle>
#include <string>
#include <vector>

namespace pw {

// Qt's raster engine spreads a pattern or gradient fill of 96 lines or
// more over its global thread pool, and the paint waits for the pool's
// threads to start and to hand over: for the dotted page areas of a
// scroll bar (all of its groove where there is nothing to scroll), that
// costs far more than the fill, and a window's first paint waits for it.
// Filled in bands of fewer lines, the same pixels come out on this thread.
class ClassicStyle : public QProxyStyle {
 public:
  // Over base, which the style takes; Qt's "Windows" style when null.
  explicit ClassicStyle(QStyle* base = nullptr);

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
};

// The most lines a dotted fill of ClassicStyle covers at once.
inline constexpr int kClassicBandLines = 64;

// Makes ClassicStyle the application's style. Call once, after the
// QApplication exists and before any window is made.
void UseClassicStyle();

// Whether the user named a style of Qt's own, which then stays: in
// QT_STYLE_OVERRIDE, or with -style among qtArgs, the arguments the
// QApplication is given (look before it takes them).
bool StyleNamedByUser(const std::vector<std::string>& qtArgs);

}  // namespace pw
