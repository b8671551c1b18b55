// The commands under the Headlines list and the Newslist: Select All on
// either list, View News, Print News (the article laid out as a PDF, in
// the encoding its page declares), Delete News and Delete All (each page
// with its files and its place in the search index). They
// move data between the main window's lists and the Qt-free logic in
// lists/. User-interface thread only.
#pragma once

#include <string>
#include <vector>

namespace pw {

class CommandHost;

class ListCommands {
 public:
  // REQUIRES: window outlives this object.
  explicit ListCommands(CommandHost& window) : window_(window) {}

  void OnSelectAllHeadlines();
  void OnSelectAllNews();
  void OnViewNews();
  void OnPrintNews();
  void OnDeleteNews();
  void OnDeleteAllNews();

 private:
  enum class Verb { kOpen, kPrint };
  void handOverSelectedNews(Verb verb);
  // Lays the article out as a browser would and hands it to the printer.
  void printArticle(const std::string& path, const std::string& fileName);
  void deleteArticles(const std::vector<std::string>& fileNames);

  CommandHost& window_;
};

}  // namespace pw
