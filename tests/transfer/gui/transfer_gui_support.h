// Helpers of the download command tests: answers for the modal dialogs a
// run opens, and the rows behind the Headlines list and the Newslist.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/message_dialog.h"
#include "platform/gui/list_lines.h"
#include "platform/gui/text.h"

namespace pw::test {

// While alive, answers every modal dialog that opens: a CMessage with OK
// once its text is noted, any other dialog with Cancel once its class is.
class ModalAnswers {
 public:
  struct Seen {
    std::string kind;  // "CMessage" or the dialog's class name
    std::string text;  // the CMessage's text
    bool operator==(const Seen&) const = default;
  };

  ModalAnswers() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      if (auto* message = qobject_cast<CMessage*>(dialog)) {
        seen.push_back({"CMessage", FromQString(message->textLabel()->text())});
        message->accept();
      } else {
        seen.push_back({dialog->metaObject()->className(), {}});
        dialog->reject();
      }
    });
    timer_.start();
  }

  std::vector<Seen> seen;

 private:
  QTimer timer_;
};

inline void AddHeadline(CBrantorDlg& w, const std::string& text, const std::string& url) {
  w.headlines().append({url, text});
}

inline void AddNews(CBrantorDlg& w, const std::string& text, const std::string& fileName) {
  w.news().append({fileName, text});
}

// (display text, file name) of every Newslist line, from the NewsTable;
// fails the test where a record's text is not its line's.
inline std::vector<std::pair<std::string, std::string>> NewsRows(CBrantorDlg& w) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int k = 0; k < w.news().widget()->count(); ++k) {
    const NewsRecord& r = w.state().newsTable[static_cast<std::size_t>(k)];
    EXPECT_EQ(r.text, LineText(w.news().widget(), k)) << "row " << k;
    rows.emplace_back(r.text, r.fileName);
  }
  // The record after the last line is free again.
  if (w.news().widget()->count() < kNewsCapacity) {
    EXPECT_EQ(w.state().newsTable[static_cast<std::size_t>(w.news().widget()->count())].fileName,
              "");
  }
  return rows;
}

}  // namespace pw::test
