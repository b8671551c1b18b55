// The commands under the Headlines list and the Newslist: Select All on
// either list, View News, Print News, Delete News and Delete All. They
// move data between the main window's lists and the Qt-free logic in
// lists/. User-interface thread only.
#pragma once

namespace pw {

class CBrantorDlg;

class ListCommands {
 public:
  // REQUIRES: window outlives this object.
  explicit ListCommands(CBrantorDlg& window) : window_(window) {}

  void OnSelectAllHeadlines();
  void OnSelectAllNews();
  void OnViewNews();
  void OnPrintNews();
  void OnDeleteNews();
  void OnDeleteAllNews();

 private:
  enum class Verb { kOpen, kPrint };
  void handOverSelectedNews(Verb verb);

  CBrantorDlg& window_;
};

}  // namespace pw
