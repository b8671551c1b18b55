// The stored form of an article's page: the page as it came, with what
// would run code taken out (script and noscript elements, event handler
// attributes, javascript: and vbscript: addresses, srcdoc, a refreshing
// meta, a base element) and its images and style sheets referred to by
// their local copies; every other byte stays as it was. The page is read
// with the HTML parser and, once rewritten, read again until a reading
// finds nothing more to take out, so that removing one thing cannot make
// another (a duplicate attribute, say) come alive. A page that cannot be
// read within the parser's bounds is kept as text instead.
//
// Pure logic over bytes; any thread.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// What the rewrite puts at the start of the head of every stored page: a
// policy that forbids scripts, plug-ins and frames, for a browser that
// should read the page otherwise than the parser did.
inline constexpr std::string_view kStoredPagePolicy =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; "
    "object-src 'none'; frame-src 'none'\">";

enum class ResourceKind { kImage, kStyleSheet };

struct ArticleResource {
  std::string address;  // absolute http or https, without a fragment
  ResourceKind kind = ResourceKind::kImage;
  bool operator==(const ArticleResource&) const = default;
};

// One change to a page's bytes: [begin, end) becomes replacement.
struct PageEdit {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string replacement;
};

class ArticleRewrite {
 public:
  // page as stored; pageAddress the address it was fetched from, against
  // which (or against its base element) references are resolved.
  ArticleRewrite(std::string_view page, std::string_view pageAddress);

  // False when the page was too large or nested too deeply to be read:
  // it is then kept as text, and refers to nothing.
  bool readable() const { return readable_; }
  // The images (img src, the first candidate of the srcset of an img or
  // of a picture's source) and style sheets (link rel=stylesheet) the
  // page refers to over http or https, each once, in the order of their
  // first reference.
  const std::vector<ArticleResource>& resources() const { return resources_; }
  // The references of those kinds that name neither http nor https (nor
  // data:, which holds the file itself): not fetched, and left as they are.
  const std::vector<std::string>& unfetchable() const { return unfetchable_; }

  // The page to store: code taken out, and every reference to an address
  // that localRefs names replaced by its local reference (a relative
  // address the caller makes of safe characters).
  std::string apply(const std::map<std::string, std::string>& localRefs) const;

 private:
  struct Site {
    std::size_t begin = 0;  // the attribute value, quotes included
    std::size_t end = 0;
    std::size_t resource = 0;
    std::string descriptor;  // srcset: the first candidate's, with its blank
  };

  class Reading;
  void read(std::string_view pageAddress);

  std::string page_;     // the page after its encoding step (see the .cpp)
  std::string charset_;  // the label of the page's encoding
  bool readable_ = false;
  std::vector<PageEdit> fixed_;
  std::vector<Site> sites_;
  std::vector<ArticleResource> resources_;
  std::vector<std::string> unfetchable_;
};

// The edits that take out what would run code from page, as the rewrite
// makes them; empty when the page holds none. For the checks that a stored
// page runs nothing. A page that cannot be read gives one edit that
// stands for all of it.
std::vector<PageEdit> CodeEdits(std::string_view page);

// page with edits made; edits that overlap an earlier one are left out.
std::string ApplyEdits(std::string_view page, std::vector<PageEdit> edits);

}  // namespace pw
