#include "main/help_key.h"

#include <QKeyEvent>
#include <QWidget>

namespace pw {

HelpKeyFilter::HelpKeyFilter(std::function<void()> onHelp, QObject* parent)
    : QObject(parent), onHelp_(std::move(onHelp)) {}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  // ShortcutOverride comes first and once per key press, before any widget
  // could take F1 for itself.
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
    auto* key = static_cast<QKeyEvent*>(event);
    const auto held =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key->key() == Qt::Key_F1 && held == Qt::NoModifier && !key->isAutoRepeat()) {
      event->accept();
      onHelp_();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace pw
