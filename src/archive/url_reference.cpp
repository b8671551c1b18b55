/*
 * Splits addresses into scheme, authority, path, query and fragment and joins them again.
 * ResolveReference parses base and reference, takes each part from one or the other and writes out
 * the result; FetchableAddress cuts an absolute address down to what a request needs. Neither
 * strips blanks, so an attribute value goes through CleanUrlValue first. Nothing is
 * percent-decoded, and an empty result means there is no usable address.
 */
#include "archive/url_reference.h"

#include <optional>

namespace pw {

namespace {

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The optionals keep an absent part apart from an empty one: "a?" has an empty query and gets its
// "?" back when joined, "a" has none.
struct Reference {
  std::string scheme;  // lower case; empty for none
  std::optional<std::string> authority;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// The length of the scheme before its colon, 0 for none. In "a/b:c" the slash comes first, so that
// colon belongs to the path.
std::size_t SchemeLength(std::string_view s) {
  if (s.empty() || !IsAlpha(s[0])) return 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ':') return i;
    if (!IsAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

Reference Parse(std::string_view s) {
  Reference r;
  if (const std::size_t n = SchemeLength(s); n > 0) {
    for (char c : s.substr(0, n)) r.scheme += Lower(c);
    s.remove_prefix(n + 1);
  }
  // The fragment is cut off before the query is looked for, since a "?" behind the "#" belongs to
  // the fragment: "a#b?c" has no query.
  if (const std::size_t hash = s.find('#'); hash != std::string_view::npos) {
    r.fragment = std::string(s.substr(hash + 1));
    s = s.substr(0, hash);
  }
  if (const std::size_t question = s.find('?'); question != std::string_view::npos) {
    r.query = std::string(s.substr(question + 1));
    s = s.substr(0, question);
  }
  if (s.substr(0, 2) == "//") {
    s.remove_prefix(2);
    const std::size_t slash = s.find('/');
    r.authority = std::string(s.substr(0, slash));
    s = slash == std::string_view::npos ? std::string_view() : s.substr(slash);
  }
  r.path = std::string(s);
  return r;
}

// RFC 3986, 5.2.4.
std::string RemoveDotSegments(std::string_view in) {
  std::string out;
  while (!in.empty()) {
    if (in.substr(0, 3) == "../") {
      in.remove_prefix(3);
    } else if (in.substr(0, 2) == "./" || in.substr(0, 3) == "/./") {
      // Of "/./" the second slash stays, as it begins the next segment.
      in.remove_prefix(2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.substr(0, 4) == "/../" || in == "/..") {
      in = in.size() == 3 ? std::string_view("/") : in.substr(3);
      // Drops the last segment already written: for "/a/b/../c" out goes from "/a/b" to "/a", and
      // "/c" follows. With nothing left to drop, out stays empty, so ".." cannot climb above the
      // root.
      const std::size_t last = out.rfind('/');
      out.resize(last == std::string::npos ? 0 : last);
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      const std::size_t next = in.find('/', in[0] == '/' ? 1 : 0);
      const std::size_t take = next == std::string_view::npos ? in.size() : next;
      out.append(in.substr(0, take));
      in.remove_prefix(take);
    }
  }
  return out;
}

// RFC 3986, 5.2.3.
std::string Merge(const Reference& base, std::string_view path) {
  if (base.authority && base.path.empty()) return std::string(1, '/').append(path);
  // The reference replaces what follows the base's last slash: "c" against "/a/b" gives "/a/c".
  const std::size_t last = base.path.rfind('/');
  if (last == std::string::npos) return std::string(path);
  return base.path.substr(0, last + 1) + std::string(path);
}

bool IsWebScheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https";
}

}  // namespace

std::string CleanUrlValue(std::string_view value) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text at
  // the ends would be stripped as blanks.
  while (!value.empty() && static_cast<unsigned char>(value.front()) <= 0x20)
    value.remove_prefix(1);
  while (!value.empty() && static_cast<unsigned char>(value.back()) <= 0x20) value.remove_suffix(1);
  std::string out;
  out.reserve(value.size());
  for (char c : value)
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  return out;
}

std::string SchemeOf(std::string_view reference) {
  std::string scheme;
  for (char c : reference.substr(0, SchemeLength(reference))) scheme += Lower(c);
  return scheme;
}

std::string ResolveReference(std::string_view baseText, std::string_view referenceText) {
  const Reference base = Parse(baseText);
  if (base.scheme.empty()) return {};
  std::string cleaned(referenceText);
  if (IsWebScheme(base.scheme)) {
    const std::string scheme = SchemeOf(cleaned);
    // A reference with another scheme, such as "javascript:", keeps its backslashes.
    if (scheme.empty() || IsWebScheme(scheme))
      for (char& c : cleaned)
        if (c == '\\') c = '/';
  }
  Reference ref = Parse(cleaned);
  // Clearing the scheme sends "http:x" on an http page down the relative branch below; "https:x"
  // there keeps its scheme and is taken as absolute.
  if (ref.scheme == base.scheme && IsWebScheme(ref.scheme) && !ref.authority) ref.scheme.clear();

  Reference t;
  if (!ref.scheme.empty()) {
    t = ref;
    t.path = RemoveDotSegments(ref.path);
  } else {
    t.scheme = base.scheme;
    if (ref.authority) {
      t.authority = ref.authority;
      t.path = RemoveDotSegments(ref.path);
      t.query = ref.query;
    } else {
      t.authority = base.authority;
      if (ref.path.empty()) {
        t.path = base.path;
        t.query = ref.query ? ref.query : base.query;
      } else {
        t.path = RemoveDotSegments(ref.path[0] == '/' ? ref.path : Merge(base, ref.path));
        t.query = ref.query;
      }
    }
    t.fragment = ref.fragment;
  }

  std::string out = t.scheme + ":";
  if (t.authority) out += "//" + *t.authority;
  out += t.path;
  if (t.query) out += "?" + *t.query;
  if (t.fragment) out += "#" + *t.fragment;
  return out;
}

std::string FetchableAddress(std::string_view absolute) {
  const Reference r = Parse(absolute.substr(0, absolute.find('#')));
  if (!IsWebScheme(r.scheme) || !r.authority || r.authority->empty()) return {};
  std::string out = r.scheme + "://" + *r.authority;
  out += r.path.empty() ? "/" : r.path;
  if (r.query) out += "?" + *r.query;
  return out;
}

}  // namespace pw
