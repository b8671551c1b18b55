/*
 * Fetches the files a page refers to over one request group and writes their bodies to disk as the
 * bytes arrive. FetchResources prepares the folder, lets a ResourceRun work through the list, and
 * removes the folder again when nothing was stored. The run is one loop: it fills the free request
 * slots, waits for the next event, handles it, and fills the slots again. A request's id is its
 * index in the resource list, which ties events, file names and skip notes together.
 */
#include "archive/resource_fetch.h"

#include "platform/atomic_file_writer.h"
#include "transfer/page_download.h"

namespace pw {

namespace {

// One request under way and the file its body goes into. bytes counts what was written so far, so
// that the run's total can be lowered by it if the file fails.
struct InFlight {
  std::size_t resource = 0;
  std::string name;
  AtomicFileWriter file;
  std::uint64_t bytes = 0;
};

std::string Megabytes(std::uint64_t bytes) {
  // Whole megabytes, rounded down: 20971520 bytes give "20 MB".
  return std::to_string(bytes >> 20) + " MB";
}

class ResourceRun {
 public:
  ResourceRun(HttpSession& session, FileSystem& files, const std::string& folder,
              const std::string& folderRef, const std::vector<ArticleResource>& resources,
              const ResourceLimits& limits)
      : session_(session),
        files_(files),
        folder_(folder),
        folderRef_(folderRef),
        resources_(resources),
        limits_(limits),
        last_(std::min(resources.size(), limits.mostFiles)) {}

  // Good for one call, since the result is moved out at the end.
  FetchedResources run() {
    if (resources_.size() > last_)
      result_.skipped.push_back("the page refers to " + std::to_string(resources_.size()) +
                                " files; only the first " + std::to_string(last_) + " are fetched");
    group_ = session_.openGroup();
    if (!group_) {
      result_.skipped.push_back("no file could be fetched");
      return std::move(result_);
    }
    startMore();
    while (!inFlight_.empty()) {
      std::optional<HttpRequestGroup::Event> event = group_->next();
      if (!event) break;
      handle(*event);
      startMore();
    }
    return std::move(result_);
  }

 private:
  void skip(std::size_t resource, const std::string& why) {
    result_.skipped.push_back(resources_[resource].address + ": " + why);
  }

  void startMore() {
    while (next_ < last_ && static_cast<int>(inFlight_.size()) < limits_.atOnce) {
      // next_ moves on even when the start fails, so a refused address is noted once and the slot
      // goes to the following file.
      const std::size_t i = next_++;
      const UrlParts url = SplitUrl(resources_[i].address);
      if (Status s = group_->start(static_cast<int>(i), url.scheme, url.serverName,
                                   url.objectPath, HttpVersion::kHttp11,
                                   BuildRequestHeaders(url.serverName, url.scheme));
          !s.ok()) {
        skip(i, s.message());
        continue;
      }
      // The entry is built in place, and a map keeps references to it valid while other entries
      // come and go.
      InFlight& f = inFlight_[static_cast<int>(i)];
      f.resource = i;
      f.name = std::to_string(i) + "." + ResourceExtension(resources_[i]);
    }
  }

  // Ends a file that is not stored; its bytes no longer count.
  void drop(int id, const std::string& why) {
    // f refers into the map, so its byte count and index are used before the erase destroys the
    // entry.
    InFlight& f = inFlight_.at(id);
    group_->drop(id);
    total_ -= f.bytes;
    skip(f.resource, why);
    inFlight_.erase(id);
  }

  void handle(const HttpRequestGroup::Event& event) {
    auto it = inFlight_.find(event.id);
    // An event for an id no longer in the map, such as a dropped one, is passed over.
    if (it == inFlight_.end()) return;
    InFlight& f = it->second;
    using Kind = HttpRequestGroup::Event::Kind;
    if (event.kind == Kind::kResponse) {
      if (event.status < 200 || event.status > 299)
        return drop(event.id, "the server answered " + std::to_string(event.status));
      if (Status s = f.file.open(files_, folder_ + f.name, AtomicFileWriter::Links::kReplace);
          !s.ok())
        return drop(event.id, s.message());
    } else if (event.kind == Kind::kBody) {
      // Both limits are checked before the write, so a chunk that would pass one is not written. A
      // limit may be reached exactly: with 100 bytes allowed and 90 written, 10 more pass and 11
      // do not.
      if (f.bytes + event.bytes.size() > limits_.mostFileBytes)
        return drop(event.id, "larger than " + Megabytes(limits_.mostFileBytes) +
                                  ", the size limit (--max-page-mb)");
      // Stored files and those under way count together; dropping one gives its bytes back, which
      // leaves room for later files.
      if (total_ + event.bytes.size() > limits_.mostBytes)
        return drop(event.id, "the article's files would pass " + Megabytes(limits_.mostBytes));
      if (Status s = f.file.write(event.bytes); !s.ok()) return drop(event.id, s.message());
      f.bytes += event.bytes.size();
      total_ += event.bytes.size();
    } else {
      // The request has ended. A failed transfer skips the commit, and without a commit that
      // succeeds the address gets no local reference.
      Status s = !event.failure.ok() ? event.failure
                                     : f.file.commit(AtomicFileWriter::Sync::kNone);
      if (s.ok()) {
        result_.localRefs[resources_[f.resource].address] = folderRef_ + "/" + f.name;
      } else {
        total_ -= f.bytes;
        skip(f.resource, s.message());
      }
      inFlight_.erase(it);
    }
  }

  HttpSession& session_;
  FileSystem& files_;
  const std::string folder_;  // ends in the separator
  const std::string& folderRef_;
  const std::vector<ArticleResource>& resources_;
  const ResourceLimits& limits_;
  const std::size_t last_;
  std::unique_ptr<HttpRequestGroup> group_;
  std::map<int, InFlight> inFlight_;
  std::size_t next_ = 0;
  std::uint64_t total_ = 0;
  FetchedResources result_;
};

std::string LastNameOf(std::string_view address) {
  // The query and fragment are cut off first, as they may hold slashes and dots themselves:
  // "/img/Logo.PNG?v=a/1.2" gives "Logo.PNG".
  std::size_t end = address.find_first_of("?#");
  if (end == std::string_view::npos) end = address.size();
  const std::string_view path = address.substr(0, end);
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::string ResourceExtension(const ArticleResource& resource) {
  if (resource.kind == ResourceKind::kStyleSheet) return "css";
  const std::string name = LastNameOf(resource.address);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return "img";
  std::string ext;
  for (char c : name.substr(dot + 1)) ext += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  for (const char* known : {"png", "jpg", "jpeg", "gif", "webp", "avif", "svg", "bmp", "ico"})
    if (ext == known) return ext;
  // A name ending in ".php" or in a bare dot lands here too, so no ending from outside the list
  // reaches a file name.
  return "img";
}

Status PrepareArticleFolder(FileSystem& files, const std::string& folder) {
  switch (files.entryKindOf(folder)) {
    case FileKind::kMissing: break;
    case FileKind::kDirectory: {
      std::vector<std::string> names;
      if (Status s = files.listFolder(folder, names); !s.ok()) return s;
      // Folders inside are left alone; entries of another kind are removed.
      for (const std::string& name : names)
        if (files.entryKindOf(folder + kPathSeparator + name) != FileKind::kDirectory)
          files.removeFile(folder + kPathSeparator + name);
      return Status::Ok();
    }
    case FileKind::kFile:
    case FileKind::kOther:
      if (Status s = files.removeFile(folder); !s.ok()) return s;
      break;
  }
  // Reached when nothing stood here or what did has been removed; a folder already present
  // returned above.
  return files.createDirectory(folder);
}

void RemoveArticleFolder(FileSystem& files, const std::string& folder) {
  if (files.entryKindOf(folder) != FileKind::kDirectory) {
    // A plain file in the folder's place stays, unlike in PrepareArticleFolder.
    if (files.entryKindOf(folder) == FileKind::kOther) files.removeFile(folder);
    return;
  }
  std::vector<std::string> names;
  if (!files.listFolder(folder, names).ok()) return;
  for (const std::string& name : names) files.removeFile(folder + kPathSeparator + name);
  // What cannot go (a folder someone put there) stays, and the folder with it.
  files.removeFolder(folder);
}

FetchedResources FetchResources(HttpSession& session, FileSystem& files, const std::string& folder,
                                const std::string& folderRef,
                                const std::vector<ArticleResource>& resources,
                                const ResourceLimits& limits) {
  // Returns before the folder is touched, so a page without resources neither makes one nor
  // empties an old one.
  if (resources.empty()) return {};
  if (Status s = PrepareArticleFolder(files, folder); !s.ok()) {
    FetchedResources none;
    none.skipped.push_back("no file could be stored: " + s.message());
    return none;
  }
  // The run is a temporary that ends with this statement, so its request group and file writers
  // are destroyed before the folder may be removed below.
  FetchedResources fetched =
      ResourceRun(session, files, folder + kPathSeparator, folderRef, resources, limits).run();
  if (fetched.localRefs.empty()) RemoveArticleFolder(files, folder);
  return fetched;
}

}  // namespace pw
