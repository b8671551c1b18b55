// F1 in any window of the program, with none of Shift, Ctrl and Alt held,
// opens the help page.
#pragma once

#include <QObject>
#include <functional>

namespace pw {

class HelpKeyFilter : public QObject {
  Q_OBJECT
 public:
  explicit HelpKeyFilter(std::function<void()> onHelp, QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onHelp_;
};

}  // namespace pw
