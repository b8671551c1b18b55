// The help page (res/pellwick.html) against the program's own option table,
// read with an HTML parser as a browser reads it.
#include <gtest/gtest.h>
#include <gumbo.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

class ParsedPage {
 public:
  explicit ParsedPage(const std::string& html)
      : html_(html), output_(gumbo_parse(html_.c_str()), [](GumboOutput* o) {
          gumbo_destroy_output(&kGumboDefaultOptions, o);
        }) {}
  const GumboNode* root() const { return output_->root; }

 private:
  std::string html_;
  std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output_;
};

std::string Attribute(const GumboNode* node, const char* name) {
  if (node->type != GUMBO_NODE_ELEMENT) return {};
  const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
  return a ? a->value : "";
}

std::vector<const GumboNode*> Children(const GumboNode* node) {
  std::vector<const GumboNode*> out;
  if (node->type != GUMBO_NODE_ELEMENT) return out;
  const GumboVector& c = node->v.element.children;
  for (unsigned i = 0; i < c.length; ++i) out.push_back(static_cast<const GumboNode*>(c.data[i]));
  return out;
}

std::string Text(const GumboNode* node) {
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE)
    return node->v.text.text;
  std::string text;
  for (const GumboNode* child : Children(node)) text += Text(child);
  return text;
}

// Calls visit(node, nowrap) for every node, nowrap telling whether an
// element around it keeps its text on one line.
void Walk(const GumboNode* node, bool nowrap,
          const std::function<void(const GumboNode*, bool)>& visit) {
  if (node->type == GUMBO_NODE_ELEMENT) {
    const std::string style = Attribute(node, "style");
    nowrap = nowrap || Attribute(node, "class") == "option" ||
             style.find("white-space:nowrap") != std::string::npos ||
             style.find("white-space: nowrap") != std::string::npos ||
             node->v.element.tag == GUMBO_TAG_NOBR;
  }
  visit(node, nowrap);
  for (const GumboNode* child : Children(node)) Walk(child, nowrap, visit);
}

// The rows of the first table after the heading named heading, each as
// its cells' texts.
std::vector<std::vector<std::string>> TableAfter(const GumboNode* root,
                                                 const std::string& heading) {
  std::vector<std::vector<std::string>> rows;
  bool seen = false;
  bool done = false;
  Walk(root, false, [&](const GumboNode* node, bool) {
    if (done || node->type != GUMBO_NODE_ELEMENT) return;
    const GumboTag tag = node->v.element.tag;
    if (tag == GUMBO_TAG_H2) seen = Text(node) == heading;
    if (!seen || tag != GUMBO_TAG_TABLE) return;
    Walk(node, false, [&](const GumboNode* row, bool) {
      if (row->type != GUMBO_NODE_ELEMENT || row->v.element.tag != GUMBO_TAG_TR) return;
      std::vector<std::string> cells;
      for (const GumboNode* cell : Children(row))
        if (cell->type == GUMBO_NODE_ELEMENT && cell->v.element.tag == GUMBO_TAG_TD)
          cells.push_back(Text(cell));
      if (!cells.empty()) rows.push_back(cells);
    });
    done = true;
  });
  return rows;
}

class HelpPageTest : public ::testing::Test {
 protected:
  ParsedPage page_{test::ReadFile(PW_SOURCE_DIR "/res/pellwick.html")};
};

TEST_F(HelpPageTest, TheSettingsTableHoldsEveryOptionOfTheProgramAndNoOther) {
  std::set<std::pair<std::string, std::string>> onPage;
  for (const std::vector<std::string>& row : TableAfter(page_.root(), "Settings")) {
    ASSERT_EQ(row.size(), 3u);
    std::string env = row[1];
    // A switch's variable is shown as it turns the switch on.
    if (env.size() > 2 && env.substr(env.size() - 2) == "=1") env.resize(env.size() - 2);
    onPage.insert({row[0], env});
  }
  std::set<std::pair<std::string, std::string>> inProgram;
  for (const SettingsOptionName& n : SettingsOptionNames())
    inProgram.insert({n.option, n.environment});
  EXPECT_EQ(onPage, inProgram);
}

TEST_F(HelpPageTest, TheSizeLimitCoversEveryDownload) {
  for (const std::vector<std::string>& row : TableAfter(page_.root(), "Settings")) {
    if (row[0] != "--max-page-mb") continue;
    for (const char* kind : {"quote page", "article", "chart page", "chart image"})
      EXPECT_NE(row[2].find(kind), std::string::npos) << kind << ": " << row[2];
    return;
  }
  ADD_FAILURE() << "no --max-page-mb row";
}

TEST_F(HelpPageTest, NoOptionNameIsBrokenAtItsHyphens) {
  int names = 0;
  Walk(page_.root(), false, [&](const GumboNode* node, bool nowrap) {
    if (node->type != GUMBO_NODE_TEXT) return;
    const std::string text = node->v.text.text;
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
      if (at + 2 >= text.size() || text[at + 2] < 'a' || text[at + 2] > 'z') continue;
      ++names;
      EXPECT_TRUE(nowrap) << text;
    }
  });
  EXPECT_GE(names, static_cast<int>(SettingsOptionNames().size()));
  // The class the names use keeps them whole.
  bool styled = false;
  Walk(page_.root(), false, [&](const GumboNode* node, bool) {
    if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_STYLE)
      styled = styled || Text(node).find(".option { white-space: nowrap; }") != std::string::npos;
  });
  EXPECT_TRUE(styled);
}

}  // namespace
}  // namespace pw
