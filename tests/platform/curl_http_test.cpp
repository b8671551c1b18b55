#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

#include "platform/http.h"
#include "support/raw_http_server.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

using test::RawHttpServer;
using test::RawResponse;

const std::string kBlock =
    "Referer: http://quotes.test/\r\nAccept-Language: de, en\r\nUA-pixels: 800x600\r\n"
    "UA-color: color32\r\nUA-OS: Windows 95\r\nUA-CPU: x86\r\n";

// A hung call must end well before this; it only keeps a broken build from
// waiting forever.
constexpr auto kHangGuard = std::chrono::seconds(5);

// The body in pieces of piece bytes, up to its end or a failure, which
// goes to failure.
std::string ReadAll(HttpRequest& request, std::size_t piece, Status* failure = nullptr) {
  std::string body;
  std::vector<char> buffer(piece);
  for (;;) {
    std::size_t n = 0;
    Status s = request.read(buffer.data(), buffer.size(), n);
    if (failure) *failure = s;
    if (!s.ok() || n == 0) return body;
    EXPECT_LE(n, piece);
    body.append(buffer.data(), n);
  }
}

// One read that must not fail; the bytes it gave.
std::size_t ReadSome(HttpRequest& request, char* buffer, std::size_t size) {
  std::size_t n = 0;
  const Status s = request.read(buffer, size, n);
  EXPECT_TRUE(s.ok()) << s.message();
  return n;
}

std::string Expected(const std::string& requestLine, const std::string& hostPort,
                     const std::string& headers) {
  return requestLine + "\r\nHost: " + hostPort + "\r\nUser-Agent: Pellwick\r\n" + headers + "\r\n";
}

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy from the environment must not take the loopback requests.
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    session_ = OpenHttpSession(options_).session;
  }

  std::unique_ptr<HttpRequest> get(const std::string& path,
                                   HttpVersion version = HttpVersion::kHttp11) {
    return session_->openGet(HttpScheme::kHttp, server_.hostPort(), path, version);
  }

  // Runs call on another thread and gives the failure it returned, or ""
  // for none.
  std::future<std::string> inThread(std::function<Status()> call) {
    return std::async(std::launch::async, [call] {
      const Status s = call();
      return s.ok() ? std::string() : "failed: " + s.message();
    });
  }
  // The same for a whole fetch: the failure of the send or of the body.
  static Status Fetched(HttpRequest& request, std::string_view headers = {}) {
    if (Status s = request.send(headers); !s.ok()) return s;
    Status failure;
    ReadAll(request, 512, &failure);
    return failure;
  }

  HttpOptions options_;
  RawHttpServer server_;
  std::shared_ptr<HttpSession> session_;
};

bool CurlIsLoaded() {
  void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);
  return handle != nullptr;
}

// The program links no libcurl: the first session loads it.
TEST(HttpLibraryTest, FirstSessionLoadsTheLibraryThatTheProgramDoesNotLink) {
  // ctest runs each test in a process of its own; a run of the whole
  // program has had sessions before.
  if (CurlIsLoaded()) GTEST_SKIP() << "an earlier test of this process loaded it";
  EXPECT_TRUE(OpenHttpSession().status.ok());
  EXPECT_TRUE(CurlIsLoaded());
  EXPECT_TRUE(OpenHttpSession().status.ok());
}

TEST_F(HttpTest, HeaderBlockAddedTwiceArrivesOnceInOrderWithOnlyHostAndUserAgent) {
  server_.enqueue(RawResponse::Ok("page"));
  auto request = get("/q?s=MSFT&d=v1");
  EXPECT_TRUE(request->addHeaders(kBlock).ok());
  EXPECT_TRUE(request->send(kBlock).ok());
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(ReadAll(*request, 1000), "page");
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0],
            Expected("GET /q?s=MSFT&d=v1 HTTP/1.1", server_.hostPort(), kBlock));
}

TEST_F(HttpTest, RequestLineFollowsVersionAndPath) {
  struct Case {
    std::string path;
    HttpVersion version;
    std::string requestLine;
  } cases[] = {
      {"", HttpVersion::kHttp10, "GET / HTTP/1.0"},
      {"/", HttpVersion::kHttp11, "GET / HTTP/1.1"},
      {"/q?s=A&d=v1", HttpVersion::kHttp10, "GET /q?s=A&d=v1 HTTP/1.0"},
      // Bytes that cannot stand in a request line go out escaped.
      {"/a b\x80\r\n", HttpVersion::kHttp11, "GET /a%20b%80%0D%0A HTTP/1.1"},
      // Dot segments are the server's to read, not the client's to fold.
      {"/a/../b", HttpVersion::kHttp11, "GET /a/../b HTTP/1.1"},
      {"/a/./b", HttpVersion::kHttp11, "GET /a/./b HTTP/1.1"},
      {"/../../etc", HttpVersion::kHttp10, "GET /../../etc HTTP/1.0"},
      {"/a/b/..", HttpVersion::kHttp11, "GET /a/b/.. HTTP/1.1"},
      // A '#' would end the path as a fragment; it belongs to the path.
      {"/a#b", HttpVersion::kHttp11, "GET /a%23b HTTP/1.1"},
      {"/q?s=A#B&d=v1", HttpVersion::kHttp10, "GET /q?s=A%23B&d=v1 HTTP/1.0"},
      {"//two//slashes", HttpVersion::kHttp11, "GET //two//slashes HTTP/1.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requestLine);
    std::size_t before = server_.requests().size();
    auto request = get(c.path, c.version);
    request->send("UA-CPU: x86\r\n");
    ReadAll(*request, 512);
    ASSERT_EQ(server_.requests().size(), before + 1);
    // Whole bytes: HTTP/1.0 must not gain a Connection header either.
    EXPECT_EQ(server_.requests().back(),
              Expected(c.requestLine, server_.hostPort(), "UA-CPU: x86\r\n"));
  }
}

TEST_F(HttpTest, HeaderNamesAreAddedOnlyIfNewAndEmptyValuesGoOut) {
  auto request = get("/");
  request->addHeaders("X-One: first\r\nX-Empty:\r\n");
  request->send("x-one: second\r\nAccept: text/html\r\nX-Two: 2");
  ReadAll(*request, 512);
  EXPECT_EQ(server_.requests().at(0),
            Expected("GET / HTTP/1.1", server_.hostPort(),
                     "X-One: first\r\nX-Empty:\r\nAccept: text/html\r\nX-Two: 2\r\n"));
}

TEST_F(HttpTest, MalformedHeaderLinesAreRefused) {
  for (const char* block : {"NoColon\r\n", ": no name\r\n", "Bad Name: x\r\n", "X: a\rb\r\n",
                            " Folded: x\r\n", "Blank : x\r\n"}) {
    SCOPED_TRACE(block);
    auto request = get("/");
    EXPECT_EQ(request->addHeaders(block).kind(), StatusKind::kError);
    EXPECT_EQ(request->send(block).kind(), StatusKind::kError);
  }
}

TEST_F(HttpTest, BodyArrivesPieceByPieceInTheReadSize) {
  // Bigger than curl's chunks, so the transfer pauses while we do not read;
  // every byte value included.
  std::string body;
  for (int i = 0; i < 300000; ++i) body += static_cast<char>((i * 7 + i / 256) & 0xFF);
  server_.enqueue(RawResponse::Slow({body.substr(0, 1000), body.substr(1000)}, 50));
  test::ScopedTempDir dir;
  const std::string path = dir.file("body.bin");
  {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    auto request = get("/big");
    request->send({});
    char buffer[512];
    while (std::size_t n = ReadSome(*request, buffer, sizeof buffer)) {
      ASSERT_LE(n, sizeof buffer);
      std::fwrite(buffer, 1, n, out);
    }
    std::fclose(out);
  }
  EXPECT_TRUE(test::ReadFile(path) == body);
}

TEST_F(HttpTest, ErrorStatusBodyIsReadLikeAnyOther) {
  server_.enqueue(RawResponse::WithStatus(404, "Not Found", "<html>missing</html>"));
  auto request = get("/nothing");
  request->send({});
  EXPECT_EQ(request->status(), 404);
  EXPECT_EQ(ReadAll(*request, 512), "<html>missing</html>");

  // A status line with an endless number is an answer like any other.
  server_.enqueue(
      RawResponse::Raw("HTtP/1.1 3022222222222222222222220\r\nContent-Length: 4\r\n\r\nbody"));
  auto odd = get("/odd");
  odd->send({});
  EXPECT_EQ(ReadAll(*odd, 512), "body");
}

TEST_F(HttpTest, EmptyBodyEndsAtOnce) {
  server_.enqueue(RawResponse::Ok(""));
  auto request = get("/");
  EXPECT_EQ(request->status(), 0);
  request->send({});
  char buffer[16];
  EXPECT_EQ(ReadSome(*request, buffer, sizeof buffer), 0u);
  EXPECT_EQ(ReadSome(*request, buffer, sizeof buffer), 0u);
}

TEST_F(HttpTest, RedirectIsFollowedWithTheSameHeaders) {
  const std::string moved = server_.url("/moved");
  server_.setHandler([moved](const test::RawRequest& r) {
    return r.target == "/old" ? RawResponse::Redirect(moved) : RawResponse::Ok("final");
  });
  auto request = get("/old");
  request->send(kBlock);
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(ReadAll(*request, 512), "final");
  ASSERT_EQ(server_.requests().size(), 2u);
  EXPECT_EQ(server_.requests()[1], Expected("GET /moved HTTP/1.1", server_.hostPort(), kBlock));
}

TEST_F(HttpTest, TooManyRedirectsFail) {
  server_.setFallback(RawResponse::Redirect("/again"));
  auto request = get("/loop");
  EXPECT_FALSE(request->send({}).ok());
}

TEST_F(HttpTest, SendReturnsOnceHeadersArriveWithoutWaitingForTheBody) {
  server_.enqueue(RawResponse::Hang("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n"));
  auto request = get("/");
  auto sent = inThread([&] { return request->send({}); });
  ASSERT_EQ(sent.wait_for(kHangGuard), std::future_status::ready);
  EXPECT_EQ(sent.get(), "");
  EXPECT_EQ(request->status(), 200);
}

// Where the final response's headers end is curl's call: an interim
// answer is waited past, but a status line that curl reads as a plain 200
// (no version, a number it ignores, one too long for any integer) is no
// interim answer.
TEST_F(HttpTest, HeadersEndWhereCurlEndsThemWhateverTheStatusLineHolds) {
  const struct {
    const char* head;
    int status;
  } cases[] = {
      {"HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\nHTTP/1.1 404 Not Found\r\n\r\n", 404},
      {"HTTP/: 150\r\n\r\n", 200},
      {"HTTP/: 18446744073709551766\r\n\r\n", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    server_.enqueue(RawResponse::Hang(c.head));
    auto request = get("/");
    auto sent = inThread([&] { return request->send({}); });
    ASSERT_EQ(sent.wait_for(kHangGuard), std::future_status::ready);
    EXPECT_EQ(sent.get(), "");
    EXPECT_EQ(request->status(), c.status);
  }
}

TEST_F(HttpTest, CloseFromAnotherThreadFailsAPendingReadAndSend) {
  // A body that never ends, and a server that never answers.
  server_.enqueue(RawResponse::Trickle("abc", 20));
  server_.enqueue(RawResponse::Hang());
  auto reading = get("/reading");
  reading->send({});
  char buffer[512];
  ASSERT_GT(ReadSome(*reading, buffer, sizeof buffer), 0u);
  auto sending = get("/sending");

  auto read = inThread([&] {
    Status failure;
    ReadAll(*reading, sizeof buffer, &failure);
    return failure;
  });
  auto sent = inThread([&] { return sending->send({}); });
  ASSERT_TRUE(server_.waitForRequests(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  session_->close();
  ASSERT_EQ(read.wait_for(kHangGuard), std::future_status::ready);
  ASSERT_EQ(sent.wait_for(kHangGuard), std::future_status::ready);
  EXPECT_EQ(read.get(), "failed: The internet session was closed.");
  EXPECT_EQ(sent.get(), "failed: The internet session was closed.");
  EXPECT_TRUE(session_->closed());
}

TEST_F(HttpTest, EveryCallOnAClosedSessionFails) {
  server_.setFallback(RawResponse::Ok("body"));
  auto unsent = get("/");
  auto sent = get("/");
  EXPECT_TRUE(sent->send({}).ok());
  session_->close();
  session_->close();  // twice is harmless
  char buffer[16];
  std::size_t n = 0;
  EXPECT_EQ(get("/")->send({}).kind(), StatusKind::kClosed);
  EXPECT_EQ(unsent->addHeaders(kBlock).kind(), StatusKind::kClosed);
  EXPECT_EQ(unsent->send({}).kind(), StatusKind::kClosed);
  EXPECT_EQ(sent->read(buffer, sizeof buffer, n).kind(), StatusKind::kClosed);
  EXPECT_EQ(n, 0u);
}

TEST_F(HttpTest, DestroyingTheSessionClosesWhatItOpened) {
  auto request = get("/");
  session_.reset();
  EXPECT_EQ(request->send({}).kind(), StatusKind::kClosed);
}

TEST_F(HttpTest, BodyPastTheSizeLimitFails) {
  // A little more than one chunk of the client library: the chunk that
  // passes the limit comes while the first waits for the reader, and is
  // handed over only when the paused transfer resumes.
  options_.maxBodyBytes = 20000;
  session_ = OpenHttpSession(options_).session;
  struct Case {
    const char* name;
    RawResponse response;
    bool fits;
  } cases[] = {
      {"at the limit", RawResponse::Ok(std::string(20000, 'a')), true},
      {"one byte more", RawResponse::Ok(std::string(20001, 'b')), false},
      {"one that never ends", RawResponse::Trickle(std::string(1000, 'c'), 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.enqueue(c.response);
    auto request = get("/big");
    request->send({});
    std::string body;
    auto read = inThread([&] {
      Status failure;
      body = ReadAll(*request, 1000, &failure);
      if (failure.kind() == StatusKind::kTooLarge)
        failure = Status::Error("too large: " + failure.message());
      return failure;
    });
    ASSERT_EQ(read.wait_for(kHangGuard), std::future_status::ready);
    const std::string failed = read.get();
    if (c.fits) {
      EXPECT_EQ(failed, "");
      EXPECT_EQ(body.size(), 20000u);
    } else {
      EXPECT_EQ(failed.rfind("failed: too large: ", 0), 0u) << failed;
      EXPECT_NE(failed.find("20000 bytes"), std::string::npos) << failed;
    }
  }
}

TEST_F(HttpTest, ServerThatStopsSendingHitsTheStallTimeout) {
  options_.stallTimeoutMs = 300;
  session_ = OpenHttpSession(options_).session;
  server_.enqueue(RawResponse::Hang());
  server_.enqueue(RawResponse::Hang("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc"));

  // The reason is the stall, before the headers and within the body alike,
  // not some other failure that happens to end the wait.
  const std::string stall = "No data received for 300 milliseconds.";
  auto silent = get("/silent");
  auto send = inThread([&] {
    Status s = silent->send({});
    EXPECT_EQ(s.kind(), StatusKind::kTimedOut);
    return s;
  });
  ASSERT_EQ(send.wait_for(kHangGuard), std::future_status::ready);
  const std::string sendFailure = send.get();
  EXPECT_EQ(sendFailure.rfind("failed: ", 0), 0u) << sendFailure;
  EXPECT_NE(sendFailure.find(stall), std::string::npos) << sendFailure;

  auto stalled = get("/stalled");
  stalled->send({});
  auto read = inThread([&] {
    Status failure;
    ReadAll(*stalled, 512, &failure);
    EXPECT_EQ(failure.kind(), StatusKind::kTimedOut);
    return failure;
  });
  ASSERT_EQ(read.wait_for(kHangGuard), std::future_status::ready);
  const std::string readFailure = read.get();
  EXPECT_EQ(readFailure.rfind("failed: ", 0), 0u) << readFailure;
  EXPECT_NE(readFailure.find(stall), std::string::npos) << readFailure;

  // Bytes that keep coming, however slowly, are no stall: the limit is on
  // silence, not on the whole transfer.
  server_.enqueue(RawResponse::Trickle("t", 10));
  auto trickling = get("/trickling");
  trickling->send({});
  std::size_t got = 0;
  char buffer[512];
  auto started = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(900))
    got += ReadSome(*trickling, buffer, sizeof buffer);
  EXPECT_GT(got, 0u);
}

TEST_F(HttpTest, ReaderThatPausesIsNotStalled) {
  options_.stallTimeoutMs = 200;
  session_ = OpenHttpSession(options_).session;
  server_.enqueue(RawResponse::Ok(std::string(100000, 'x')));
  auto request = get("/");
  request->send({});
  char buffer[512];
  ASSERT_EQ(ReadSome(*request, buffer, sizeof buffer), 512u);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(512 + ReadAll(*request, 512).size(), 100000u);
}

TEST_F(HttpTest, NetworkFailuresComeBackReadableWithTheirKind) {
  struct Case {
    const char* name;
    std::string hostPort;
    RawResponse response;
    StatusKind kind;
  } cases[] = {
      {"refused", "127.0.0.1:" + std::to_string(test::RefusedPort()), {}, StatusKind::kRefused},
      {"unresolvable", test::kUnresolvableHost, {}, StatusKind::kRefused},
      {"reset mid-body", server_.hostPort(), RawResponse::ResetMidBody(std::string(3000, 'p')),
       StatusKind::kCutShort},
      {"garbage headers", server_.hostPort(), RawResponse::Garbage(), StatusKind::kError},
      {"closed before headers", server_.hostPort(), RawResponse::Raw("HTTP/1.1 200 OK\r\n"),
       StatusKind::kCutShort},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.response.steps.empty()) server_.enqueue(c.response);
    StatusKind kind = StatusKind::kOk;
    auto fetch = inThread([&] {
      auto request = session_->openGet(HttpScheme::kHttp, c.hostPort, "/", HttpVersion::kHttp11);
      Status s = Fetched(*request, kBlock);
      kind = s.kind();
      return s;
    });
    ASSERT_EQ(fetch.wait_for(kHangGuard), std::future_status::ready);
    std::string error = fetch.get();
    EXPECT_GT(error.size(), std::string("failed: ").size() + 10) << error;
    EXPECT_EQ(kind, c.kind) << error;
  }
}

TEST_F(HttpTest, ServerNamesThatAreNotHostAndPortAreRefused) {
  for (const char* bad : {"", "user@host", "host/path", "host:", "host:0", "host:65536", "host:8o",
                          "two words", "[::1", "http://host"}) {
    SCOPED_TRACE(bad);
    const Status s = session_->openGet(HttpScheme::kHttp, bad, "/", HttpVersion::kHttp11)->send({});
    EXPECT_EQ(s.message().rfind("Invalid server name", 0), 0u) << s.message();
  }
  for (const char* good : {"127.0.0.1:1", "localhost:1"}) {
    const Status s =
        session_->openGet(HttpScheme::kHttp, good, "/", HttpVersion::kHttp11)->send({});
    EXPECT_EQ(s.message().find("Invalid server name"), std::string::npos) << good;
  }
}

TEST_F(HttpTest, ProxyFromTheEnvironmentIsUsed) {
  const char* old = std::getenv("http_proxy");
  std::string saved = old ? old : "";
  ::setenv("http_proxy", server_.url("").c_str(), 1);
  server_.enqueue(RawResponse::Ok("via proxy"));
  auto request =
      session_->openGet(HttpScheme::kHttp, "quotes.test", "/q?s=A", HttpVersion::kHttp10);
  const Status sent = request->send(kBlock);
  EXPECT_TRUE(sent.ok()) << sent.message();
  Status failure;
  const std::string body = ReadAll(*request, 512, &failure);
  EXPECT_TRUE(failure.ok()) << failure.message();
  if (old)
    ::setenv("http_proxy", saved.c_str(), 1);
  else
    ::unsetenv("http_proxy");
  EXPECT_EQ(body, "via proxy");
  ASSERT_EQ(server_.requests().size(), 1u);
  // The proxy is asked in absolute form, and curl's own Proxy-Connection
  // line stays out like its other extras.
  EXPECT_EQ(server_.requests()[0],
            Expected("GET http://quotes.test/q?s=A HTTP/1.0", "quotes.test", kBlock));
}

TEST_F(HttpTest, ServerStopsWhileAClientHoldsItsConnectionUnread) {
  auto server = std::make_unique<RawHttpServer>();
  // Far more than the socket buffers take, so the server blocks in send.
  server->enqueue(RawResponse::Ok(std::string(64 << 20, 'b')));
  auto request =
      session_->openGet(HttpScheme::kHttp, server->hostPort(), "/", HttpVersion::kHttp11);
  EXPECT_TRUE(request->send({}).ok());
  char buffer[512];
  ASSERT_GT(ReadSome(*request, buffer, sizeof buffer), 0u);
  auto stopped = std::async(std::launch::async, [&] { server.reset(); });
  EXPECT_EQ(stopped.wait_for(kHangGuard), std::future_status::ready);
}

}  // namespace
}  // namespace pw
