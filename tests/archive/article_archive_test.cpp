/*
 * Runs the archive's part of storing an article against a local HTTP server and a temporary news
 * folder. Each store starts from a page already on disk: its images and style sheets are fetched
 * into a folder beside it, the page is rewritten to refer to them, and the search index is told.
 * The tests then compare the page, the folder, the notes and the server's request lines. They hold
 * that a file that cannot be had costs only a note, while a page that cannot be written is removed
 * with its folder. Deleting and searching are checked on the same folder, since both share the
 * index with the store.
 */
#include "archive/article_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "archive/article_rewrite.h"
#include "archive/news_index.h"
#include "archive/news_search.h"
#include "platform/temporary_name.h"
#include "support/faulty_file_system.h"
#include "support/peak_memory.h"
#include "support/raw_http_server.h"
#include "support/real_files.h"
#include "support/temp_dir.h"
#include "transfer/transfer_session.h"

namespace pw {
namespace {

using test::RawHttpServer;
using test::RawRequest;
using test::RawResponse;
using test::ReadFile;
using test::WriteFile;

// Expected right after the head tag, or at the very start of a page that has none.
const std::string kPolicy(kStoredPagePolicy);

NewsQuery Merger() {
  NewsQuery q;
  q.words = {"merger"};
  return q;
}
// 64 MiB, for stores and searches alike. The largest page here, of 100000 image tags at about 22
// bytes each, stays near 2.2 MB.
constexpr std::uint64_t kPageLimit = std::uint64_t{64} << 20;

// A news folder, a server with the article's files, and the article
// stored as Get News ... leaves it before the archive's part.
class ArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(newsDir_);
    // The handler looks files up at each request, so a test may call serve after the server has
    // started. A path that was never served gets a 404.
    server_.setHandler([this](const RawRequest& r) { return answer(r.target); });
  }

  RawResponse answer(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = files_.find(path);
    if (it == files_.end()) return RawResponse::WithStatus(404, "Not Found", "no such file");
    return it->second;
  }
  void serve(const std::string& path, RawResponse response) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.insert_or_assign(path, std::move(response));
  }
  // How often path was asked for.
  std::size_t asked(const std::string& path) const {
    // The whole request line is compared, so a longer path or one with a query does not count as
    // path.
    std::size_t n = 0;
    for (const std::string& line : test::RequestLines(server_))
      if (line == "GET " + path + " HTTP/1.1") ++n;
    return n;
  }

  ArchiveOutcome complete(const std::string& page, ResourceLimits limits = {},
                          FileSystem& fs = test::RealFiles()) {
    // The article must be on disk before the archive's part begins, so the page is written here
    // directly, not through fs. A second call in one test overwrites the page but finds the folder
    // the first one left.
    WriteFile(newsDir_ + "news3.html", page);
    std::shared_ptr<HttpSession> session = OpenHttpSession().session;
    // The story's address is the base for relative references: p.png and ./p.png both become
    // /a/p.png, and /s.css is taken from the root.
    return CompleteStoredArticle(
        *session, fs,
        {newsDir_, "news3.html", server_.url("/a/story.html"), "980608: ACME - Story"}, limits,
        kPageLimit);
  }
  std::string stored() const { return ReadFile(newsDir_ + "news3.html"); }
  std::vector<std::string> folder() const { return test::FilesIn(newsDir_ + "news3_files"); }

  // The order of these members matters. server_ comes after mutex_ and files_, so it is destroyed
  // before what its handler uses, and newsDir_ is built from dir_, which must exist first.
  std::mutex mutex_;
  std::map<std::string, RawResponse> files_;
  RawHttpServer server_;
  test::ScopedTempDir dir_;
  std::string newsDir_ = dir_.file("news") + "/";
};

TEST_F(ArchiveTest, ImagesAndStyleSheetsComeOnceEachAndThePageRefersToThem) {
  serve("/s.css", RawResponse::Ok("p { color: red }"));
  serve("/a/p.png", RawResponse::Ok("PNG picture"));
  serve("/a/b.gif", RawResponse::Ok("GIF picture"));
  serve("/cdn/q.jpg", RawResponse::Ok("JPEG picture"));
  serve("/cdn/w.webp", RawResponse::Ok("WebP picture"));
  // Files are numbered in the order the page first names them: s.css is 0, p.png 1, b.gif 2, q.jpg
  // 3 and w.webp 4. p.png is named three times, in two spellings, but resolves to one address, so
  // it is fetched once and all three references become 1.png. Each srcset keeps a single
  // candidate, here the first and smallest.
  const ArchiveOutcome outcome = complete(
      "<html><head><link rel=stylesheet href=\"/s.css\"><script src=\"/x.js\"></script></head>"
      "<body onload=\"go()\"><img src=\"p.png\"><img src=\"./p.png\" srcset=\"b.gif 2x\">"
      "<img srcset=\"/cdn/q.jpg 640w, /cdn/r.jpg 1280w\"><picture><source srcset=\"/cdn/w.webp"
      " 1x, /cdn/x.webp 2x\"><img src=p.png></picture><a href=\"next.html\">n</a>"
      "</body></html>");
  ASSERT_TRUE(outcome.page.ok()) << outcome.page.message();
  EXPECT_TRUE(outcome.notes.empty()) << outcome.notes.front();
  // The script element and the onload attribute are gone; the blank before onload stays, hence
  // "<body >". The link to next.html is no part of the page's display and keeps its address.
  EXPECT_EQ(stored(), "<html><head>" + kPolicy +
                          "<link rel=stylesheet href=\"news3_files/0.css\"></head>"
                          "<body ><img src=\"news3_files/1.png\"><img src=\"news3_files/1.png\" "
                          "srcset=\"news3_files/2.gif 2x\"><img srcset=\"news3_files/3.jpg 640w\">"
                          "<picture><source srcset=\"news3_files/4.webp 1x\"><img "
                          "src=\"news3_files/1.png\"></picture><a href=\"next.html\">n</a>"
                          "</body></html>");
  EXPECT_EQ(folder(), (std::vector<std::string>{"0.css", "1.png", "2.gif", "3.jpg", "4.webp"}));
  EXPECT_EQ(ReadFile(newsDir_ + "news3_files/1.png"), "PNG picture");
  for (const char* path : {"/s.css", "/a/p.png", "/a/b.gif", "/cdn/q.jpg", "/cdn/w.webp"})
    EXPECT_EQ(asked(path), 1u) << path;
  // Scripts are not fetched, nor the other candidates of a srcset.
  EXPECT_EQ(asked("/x.js"), 0u);
  EXPECT_EQ(asked("/cdn/r.jpg"), 0u);
  EXPECT_EQ(asked("/cdn/x.webp"), 0u);
}

// While the files come, a marker beside the folder tells a start after a
// kill where to look for their temporaries; it goes with the store.
TEST_F(ArchiveTest, AMarkerBesideTheFolderIsHeldWhileItsFilesCome) {
  std::vector<std::string> whileComing;
  server_.setHandler([&](const RawRequest&) {
    whileComing = test::FilesIn(newsDir_);
    return RawResponse::Ok("PNG picture");
  });
  ASSERT_TRUE(complete("<img src=\"p.png\">").page.ok());
  // TemporaryTarget gives the name a temporary stands for. Exactly one entry of the news folder
  // may map to news3_files while the image is being asked for, and the listing after the store
  // shows that entry gone.
  EXPECT_EQ(std::count_if(whileComing.begin(), whileComing.end(),
                          [](const std::string& n) { return TemporaryTarget(n) == "news3_files"; }),
            1);
  EXPECT_EQ(test::FilesIn(newsDir_), (std::vector<std::string>{"news3.html", "news3_files"}));
}

TEST_F(ArchiveTest, AFileThatFailsOrPassesALimitIsSkippedAndTheArticleStays) {
  serve("/a/ok.png", RawResponse::Ok("fine"));
  serve("/a/big.png", RawResponse::Ok(std::string(3000, 'b')));
  serve("/a/cut.png", RawResponse::ResetMidBody("half"));
  ResourceLimits limits;
  // big.png has 3000 bytes against this limit of 2000. With the 404, the connection reset in mid
  // body and the refused port, that makes four ways to fail and four notes, beside one stored
  // file.
  limits.mostFileBytes = 2000;
  const ArchiveOutcome outcome = complete(
      "<img src=ok.png><img src=missing.png><img src=big.png><img src=cut.png>"
      "<img src=\"http://127.0.0.1:" +
          std::to_string(test::RefusedPort()) + "/x.png\">",
      limits);
  ASSERT_TRUE(outcome.page.ok());
  EXPECT_EQ(folder(), std::vector<std::string>{"0.png"});
  ASSERT_EQ(outcome.notes.size(), 4u);
  std::string notes;
  for (const std::string& n : outcome.notes) notes += n + "\n";
  EXPECT_NE(notes.find("missing.png: the server answered 404"), std::string::npos) << notes;
  EXPECT_NE(notes.find("big.png: larger than"), std::string::npos) << notes;
  EXPECT_NE(notes.find("cut.png"), std::string::npos) << notes;
  // The references of what was not stored stay as they were.
  EXPECT_NE(stored().find("<img src=missing.png><img src=big.png>"), std::string::npos);
}

TEST_F(ArchiveTest, AFileOfAGigabyteStopsAtTheArticlesBudget) {
  // The length announced is 2^30 bytes, far past the 20 MB that the note below names as the
  // budget.
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n";
  // A megabyte after another until the client goes: the server holds one.
  serve("/a/huge.png", RawResponse::Raw(head).trickle(std::string(1 << 20, 'g'), 0));
  serve("/a/small.png", RawResponse::Ok("small"));
  // The session, its libraries and the threads are there before the mark.
  ASSERT_TRUE(complete("<img src=small.png>").page.ok());
  // Growth is counted from here, so what the first store set up is not charged to the large file.
  const test::PeakMemory memory;
  const ArchiveOutcome outcome = complete("<img src=huge.png><img src=small.png>");
  // Written as it comes, never held whole: far below the 20 MB it took.
  EXPECT_LT(memory.grown(), std::size_t{4} << 20);
  ASSERT_TRUE(outcome.page.ok());
  // huge.png had taken number 0 and failing does not give it back, so small.png is 1.png. Giving
  // up one file does not end the fetching either: the small one comes after it and is still
  // stored.
  EXPECT_EQ(folder(), std::vector<std::string>{"1.png"});
  ASSERT_EQ(outcome.notes.size(), 1u);
  EXPECT_NE(outcome.notes[0].find("would pass 20 MB"), std::string::npos) << outcome.notes[0];
  EXPECT_EQ(test::FilesIn(newsDir_ + "news3_files").size(), 1u);  // no temporary left
}

TEST_F(ArchiveTest, APageOfAHundredThousandImagesGetsItsFirstFifty) {
  std::string page;
  for (int i = 0; i < 100000; ++i) page += "<img src=\"i" + std::to_string(i) + ".png\">";
  serve("/a/i0.png", RawResponse::Ok("first"));
  const ArchiveOutcome outcome = complete(page);
  ASSERT_TRUE(outcome.page.ok());
  // Only i0.png is served, so 49 of these 50 requests end in a 404. The limit counts addresses
  // tried, not files stored.
  EXPECT_EQ(test::RequestLines(server_).size(), 50u);
  EXPECT_EQ(folder(), std::vector<std::string>{"0.png"});
  ASSERT_FALSE(outcome.notes.empty());
  // The note about the limit comes before those about single files.
  EXPECT_EQ(outcome.notes[0], "the page refers to 100000 files; only the first 50 are fetched");
  const std::string kept = stored();
  EXPECT_TRUE(kept.starts_with(kPolicy + "<img src=\"news3_files/0.png\"><img src=\"i1.png\">"));
  EXPECT_TRUE(kept.ends_with("<img src=\"i99999.png\">"));
}

TEST_F(ArchiveTest, ReferencesThatAreNoWebAddressesFetchNothingAndTouchNothing) {
  WriteFile(newsDir_ + "news0.html", "an older article");
  WriteFile(dir_.file("n_list.txt"), "A\r\nnews0.html\r\n");
  const std::string outside = dir_.file("secret.txt");
  WriteFile(outside, "secret");
  serve("/news/news0.html", RawResponse::Ok("the server's page"));
  serve("/n_list.txt", RawResponse::Ok("the server's list"));
  const ArchiveOutcome outcome =
      complete("<img src=\"file://" + outside +
               "\"><img src=\"javascript:alert(1)\"><img src=\"../../news/news0.html\">"
               "<link rel=stylesheet href=\"../n_list.txt\"><img src=\"../../../secret.txt\">");
  ASSERT_TRUE(outcome.page.ok());
  // Relative references are the server's: asked for there, stored only as
  // the article's own files, and nothing here is read or written for them.
  std::vector<std::string> asked = test::RequestLines(server_);
  // Sorted, so the check does not depend on the order of the requests.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked,
            (std::vector<std::string>{"GET /n_list.txt HTTP/1.1", "GET /news/news0.html HTTP/1.1",
                                      "GET /secret.txt HTTP/1.1"}));
  // The file: and javascript: references take no number, so the first address asked for is 0. The
  // extension follows from how the page uses a file: an .html fetched as an image is stored as
  // .img, a .txt fetched as a style sheet as .css.
  EXPECT_EQ(folder(), (std::vector<std::string>{"0.img", "1.css"}));
  EXPECT_EQ(ReadFile(newsDir_ + "news3_files/0.img"), "the server's page");
  EXPECT_EQ(ReadFile(newsDir_ + "news0.html"), "an older article");
  EXPECT_EQ(ReadFile(dir_.file("n_list.txt")), "A\r\nnews0.html\r\n");
  EXPECT_EQ(ReadFile(outside), "secret");
  // The second note is for /secret.txt, which the server does not have. The javascript: image gets
  // no note; its address is taken out of the page instead.
  ASSERT_EQ(outcome.notes.size(), 2u);
  EXPECT_EQ(outcome.notes[0], "file://" + outside + ": not fetched, neither http nor https");
  EXPECT_EQ(stored().find("javascript"), std::string::npos);
}

TEST_F(ArchiveTest, AnOldFolderOrALinkInItsPlaceMakesWayForTheNewFiles) {
  serve("/a/p.png", RawResponse::Ok("new"));
  const std::string elsewhere = dir_.file("elsewhere");
  std::filesystem::create_directory(elsewhere);
  WriteFile(elsewhere + "/0.png", "not ours");
  // The folder's place is taken by a link to a folder with a 0.png of its own. Writing through the
  // link would overwrite that file, so the link has to be replaced by a real folder.
  std::filesystem::create_directory_symlink(elsewhere, newsDir_ + "news3_files");
  ASSERT_TRUE(complete("<img src=p.png>").page.ok());
  EXPECT_FALSE(std::filesystem::is_symlink(newsDir_ + "news3_files"));
  EXPECT_EQ(ReadFile(newsDir_ + "news3_files/0.png"), "new");
  EXPECT_EQ(ReadFile(elsewhere + "/0.png"), "not ours");
  // The second store starts from an empty folder, so a file that no reference accounts for does
  // not survive.
  WriteFile(newsDir_ + "news3_files/old.gif", "left by a copy that was killed");
  ASSERT_TRUE(complete("<img src=p.png>").page.ok());
  EXPECT_EQ(folder(), std::vector<std::string>{"0.png"});
}

TEST_F(ArchiveTest, APageThatCannotBeWrittenGoesWithItsFolder) {
  serve("/a/p.png", RawResponse::Ok("png"));
  test::FaultyFileSystem faulty;
  // Only writes that go through faulty fail. complete has already put the first copy of the page
  // on disk, so its absence below means that it was deleted, not that it was never there.
  faulty.fail(test::FaultyFileSystem::Op::kWrite, newsDir_ + "news3.html", ENOSPC);
  const ArchiveOutcome outcome = complete("<script>x</script><img src=p.png>", {}, faulty);
  EXPECT_FALSE(outcome.page.ok());
  EXPECT_NE(outcome.page.message().find(std::strerror(ENOSPC)), std::string::npos);
  EXPECT_FALSE(test::PathExists(newsDir_ + "news3.html"));
  // The image had been served without a fault, yet its folder goes too, as no page would refer to
  // it.
  EXPECT_FALSE(test::PathExists(newsDir_ + "news3_files"));
}

TEST_F(ArchiveTest, TheIndexLearnsOfStoredAndDeletedArticles) {
  WriteFile(newsDir_ + "news0.html", "<p>older merger news</p>");
  const std::vector<NewsRecord> list = {{"news0.html", "980607: ACME - Older"}};
  // The first search builds the index.
  ASSERT_EQ(
      SearchNews(test::RealFiles(), newsDir_, list, false, Merger(), kPageLimit).matches.size(),
      1u);
  serve("/a/p.png", RawResponse::Ok("png"));
  ASSERT_TRUE(complete("<p>Acme <b>merger</b></p><img src=p.png>").page.ok());
  // The list as saved does not know of the new article; the index does.
  std::vector<NewsRecord> matches =
      SearchNews(test::RealFiles(), newsDir_, list, false, Merger(), kPageLimit).matches;
  ASSERT_EQ(matches.size(), 2u);
  // The new article is listed ahead of the older one, with the text that complete passed along
  // with its address.
  EXPECT_EQ(matches[0].fileName, "news3.html");
  EXPECT_EQ(matches[0].text, "980608: ACME - Story");

  // A name with a path in it and an empty one stand in the same call; news3.html must go all the
  // same.
  DeleteStoredArticles(test::RealFiles(), newsDir_, {"news3.html", "../outside", ""});
  EXPECT_FALSE(test::PathExists(newsDir_ + "news3.html"));
  EXPECT_FALSE(test::PathExists(newsDir_ + "news3_files"));
  // The same search now finds one article less, so the delete reached the index as well as the
  // files.
  matches = SearchNews(test::RealFiles(), newsDir_, list, false, Merger(), kPageLimit).matches;
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].fileName, "news0.html");
}

// A damaged index costs no article: the store and the delete go on, and
// the next search builds the index from the articles.
TEST_F(ArchiveTest, ADamagedIndexStopsNeitherAStoreNorADelete) {
  WriteFile(newsDir_ + "news0.html", "<p>older merger news</p>");
  WriteFile(newsDir_ + kNewsIndexFile, "this is no database");
  const ArchiveOutcome outcome = complete("<p>Acme merger</p>");
  ASSERT_TRUE(outcome.page.ok());
  // The index failure becomes a note and leaves the page's status ok, so a caller must read the
  // notes to learn of it.
  ASSERT_EQ(outcome.notes.size(), 1u);
  EXPECT_TRUE(outcome.notes[0].starts_with("not in the search index yet: ")) << outcome.notes[0];
  EXPECT_EQ(stored(), kPolicy + "<p>Acme merger</p>");

  const std::vector<NewsRecord> list = {{"news0.html", "980607: ACME - Older"},
                                        {"news3.html", "980608: ACME - Story"}};
  // Written anew so that the delete meets a damaged index, whatever the store left in its place.
  WriteFile(newsDir_ + kNewsIndexFile, "damaged again");
  DeleteStoredArticles(test::RealFiles(), newsDir_, {"news0.html"});
  EXPECT_FALSE(test::PathExists(newsDir_ + "news0.html"));
  const NewsSearchResult found =
      SearchNews(test::RealFiles(), newsDir_, list, true, Merger(), kPageLimit);
  // The list still names news0.html, whose file is deleted. The rebuild reads the articles
  // themselves, so that entry yields no match and only news3.html is found.
  EXPECT_TRUE(found.rebuilt);
  ASSERT_EQ(found.matches.size(), 1u);
  EXPECT_EQ(found.matches[0].fileName, "news3.html");
}

TEST(DeleteStoredArticles, ALinkInPlaceOfTheFolderGoesAndWhatItNamesStays) {
  test::ScopedTempDir dir;
  const std::string newsDir = dir.file("news") + "/";
  std::filesystem::create_directory(newsDir);
  std::filesystem::create_directory(dir.file("keep"));
  WriteFile(dir.file("keep/0.png"), "kept");
  WriteFile(newsDir + "news1.html", "x");
  std::filesystem::create_directory_symlink(dir.file("keep"), newsDir + "news1_files");
  DeleteStoredArticles(test::RealFiles(), newsDir, {"news1.html"});
  EXPECT_FALSE(test::PathExists(newsDir + "news1.html"));
  // is_symlink looks at the link itself, not at the folder it names, so this shows that the link
  // is gone.
  EXPECT_FALSE(std::filesystem::is_symlink(newsDir + "news1_files"));
  EXPECT_EQ(ReadFile(dir.file("keep/0.png")), "kept");
}

TEST(ResourceExtension, KnownImageExtensionsElseImgAndCssForStyleSheets) {
  // The extension is read from the path without regard to case, and a query does not count:
  // a.php?img=x.png gives img, not png. Anything but a known image extension becomes img, so a
  // server's address cannot choose another one, and a style sheet is css even when it comes from
  // style.php.
  const struct {
    const char* address;
    ResourceKind kind;
    const char* extension;
  } cases[] = {
      {"http://h/a/Photo.JPG", ResourceKind::kImage, "jpg"},
      {"http://h/a.png?v=2", ResourceKind::kImage, "png"},
      {"http://h/a.php?img=x.png", ResourceKind::kImage, "img"},
      {"http://h/../../etc/passwd", ResourceKind::kImage, "img"},
      {"http://h/x.html", ResourceKind::kImage, "img"},
      {"http://h/style.php", ResourceKind::kStyleSheet, "css"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResourceExtension({c.address, c.kind}), c.extension) << c.address;
}

}  // namespace
}  // namespace pw
