/*
 * Drives groups of http requests against a loopback server whose handler picks the answer by path,
 * and checks the events the group hands out. The fixture opens a session from options_ before each
 * test; a test that changes the options opens it again. Requests are started under an id, then
 * RunToEnd takes events from next() until none is left and gathers them in one Outcome per id. Its
 * callback lets a test act between events: start or drop a request, sleep, or look at the sockets.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include "platform/http.h"
#include "support/raw_http_server.h"

namespace pw {
namespace {

using test::RawHttpServer;
using test::RawRequest;
using test::RawResponse;
using Kind = HttpRequestGroup::Event::Kind;

// Each line ends in CR LF, so that further header lines can be appended as they are.
const std::string kBlock =
    "Referer: http://quotes.test/\r\nAccept-Language: de, en\r\nUA-pixels: 800x600\r\n"
    "UA-color: color32\r\nUA-OS: Windows 95\r\nUA-CPU: x86\r\n";

// A hung call must end well before this; it only keeps a broken build from
// waiting forever.
constexpr auto kHangGuard = std::chrono::seconds(5);

// Builds the request byte for byte: Host and User-Agent come before the caller's lines, and a
// blank line ends the head. With no headers the blank line follows User-Agent directly.
std::string Expected(const std::string& requestLine, const std::string& hostPort,
                     const std::string& headers) {
  return requestLine + "\r\nHost: " + hostPort + "\r\nUser-Agent: Pellwick\r\n" + headers + "\r\n";
}

// What became of one request of a group.
struct Outcome {
  int responses = 0;  // kResponse events
  int status = 0;
  std::string body;
  bool bodyBeforeResponse = false;
  // Counted rather than flagged, so that a second end shows. Stays 0 for a dropped request.
  int ends = 0;
  std::string failure;  // the kind and text of the failure; empty for none
};

// Puts the kind before the text, so that one string compare checks both. A kind without a case of
// its own reads as "error: ", which is what the garbage answer gives.
std::string FailureText(const Status& failure) {
  switch (failure.kind()) {
    case StatusKind::kOk: return {};
    case StatusKind::kTooLarge: return "too large: " + failure.message();
    case StatusKind::kTls: return "tls: " + failure.message();
    case StatusKind::kRefused: return "refused: " + failure.message();
    case StatusKind::kCutShort: return "cut short: " + failure.message();
    case StatusKind::kTimedOut: return "timed out: " + failure.message();
    case StatusKind::kClosed: return "closed: " + failure.message();
    default: return "error: " + failure.message();
  }
}

// Takes the group's events until no request is left; onEvent sees each
// event after it is recorded.
std::map<int, Outcome> RunToEnd(
    HttpRequestGroup& group,
    const std::function<void(const HttpRequestGroup::Event&)>& onEvent = {}) {
  std::map<int, Outcome> outcomes;
  while (std::optional<HttpRequestGroup::Event> event = group.next()) {
    // The first event of an id makes its entry, so a request without events has none and the map's
    // size counts the ids seen.
    Outcome& o = outcomes[event->id];
    switch (event->kind) {
      case Kind::kResponse:
        ++o.responses;
        o.status = event->status;
        break;
      case Kind::kBody:
        if (o.responses == 0) o.bodyBeforeResponse = true;
        o.body.append(event->bytes);
        break;
      case Kind::kEnd:
        ++o.ends;
        o.failure = FailureText(event->failure);
        break;
    }
    // Runs between two calls of next(), so the callback may start or drop requests of the same
    // group; the loop then goes on with what is left.
    if (onEvent) onEvent(*event);
  }
  return outcomes;
}

// Bytes of every value, so that none is lost or changed on the way.
std::string Varied(std::size_t n) {
  std::string s;
  // 7 shares no factor with 256, so i * 7 alone passes through each byte value but repeats after
  // 256 bytes. i / 251 breaks the repeat: byte 0 is 0, while byte 256 is (1792 + 1) % 256 = 1, so
  // a lost or swapped block shows.
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>((i * 7 + i / 251) % 256);
  return s;
}

// The sockets of this process connected to port on the loopback.
std::vector<int> SocketsTo(int port) {
  std::vector<int> fds;
  DIR* dir = ::opendir("/proc/self/fd");
  // A folder that cannot be opened looks like no sockets at all; the test that uses this therefore
  // also expects one socket while the group lives.
  if (!dir) return fds;
  while (const dirent* entry = ::readdir(dir)) {
    const int fd = std::atoi(entry->d_name);
    struct stat st {};
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    // The names . and .. read as 0 and fall out with the standard streams. getpeername fails for
    // sockets without a peer, such as a listening one. The accepted end of the same connection has
    // the client's port as its peer, so just the client's end is counted.
    if (fd > 2 && ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode) &&
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0 &&
        peer.sin_family == AF_INET && ntohs(peer.sin_port) == port)
      fds.push_back(fd);
  }
  ::closedir(dir);
  return fds;
}

class HttpGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy from the environment must not take the loopback requests.
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    // The options are handed over at this point, so a later change to options_ needs a new
    // session.
    session_ = OpenHttpSession(options_).session;
  }

  Status start(HttpRequestGroup& group, int id, const std::string& path,
               HttpVersion version = HttpVersion::kHttp10, const std::string& headers = kBlock) {
    return group.start(id, HttpScheme::kHttp, server_.hostPort(), path, version, headers);
  }

  HttpOptions options_;
  RawHttpServer server_;
  std::shared_ptr<HttpSession> session_;
};

TEST_F(HttpGroupTest, RequestsRunAtOnceEachWithItsEventsInOrderAndItsOwnBytes) {
  const std::string big = Varied(100000);
  // Each answer waits 50 ms, which keeps the three requests open together; run one after another
  // they would not bring peakWaiting to 3.
  server_.setHandler([&big](const RawRequest& r) {
    if (r.target == "/big") return RawResponse::Delayed(50, RawResponse::Ok(big));
    if (r.target == "/missing")
      return RawResponse::Delayed(50, RawResponse::WithStatus(404, "Not Found", "no page"));
    return RawResponse::Delayed(50, RawResponse::Ok(""));
  });
  auto group = session_->openGroup();
  start(*group, 1, "/big");
  start(*group, 2, "/missing", HttpVersion::kHttp11);
  start(*group, 3, "/empty", HttpVersion::kHttp10, kBlock + "Connection: close\r\n");
  // Refused while id 1 runs. /again is absent from the requests compared below, and the outcome of
  // the first request 1 is untouched.
  EXPECT_EQ(start(*group, 1, "/again").message(), "The request 1 is running already.");
  std::map<int, Outcome> outcomes = RunToEnd(*group);

  EXPECT_EQ(server_.peakWaiting(), 3u);
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_TRUE(outcomes[1].body == big);
  EXPECT_EQ(outcomes[1].status, 200);
  EXPECT_EQ(outcomes[2].body, "no page");
  EXPECT_EQ(outcomes[2].status, 404);
  EXPECT_EQ(outcomes[3].body, "");
  EXPECT_EQ(outcomes[3].status, 200);
  for (auto& [id, o] : outcomes) {
    SCOPED_TRACE(id);
    EXPECT_EQ(o.responses, 1);
    EXPECT_EQ(o.ends, 1);
    EXPECT_FALSE(o.bodyBeforeResponse);
    EXPECT_EQ(o.failure, "");
  }
  EXPECT_FALSE(group->next());

  // An HTTP/1.0 request asks to keep its connection, unless the caller
  // says otherwise; 1.1 keeps it without a word.
  std::vector<std::string> requests = server_.requests();
  // The three arrive in no fixed order; sorted, /big comes before /empty and /missing.
  std::sort(requests.begin(), requests.end());
  const std::string hostPort = server_.hostPort();
  EXPECT_EQ(requests,
            (std::vector<std::string>{
                Expected("GET /big HTTP/1.0", hostPort, kBlock + "Connection: Keep-Alive\r\n"),
                Expected("GET /empty HTTP/1.0", hostPort, kBlock + "Connection: close\r\n"),
                Expected("GET /missing HTTP/1.1", hostPort, kBlock),
            }));
}

TEST_F(HttpGroupTest, ConnectionsTheServerKeepsOpenServeTheNextRequests) {
  server_.setHandler([](const RawRequest& r) { return RawResponse::KeptOk("page " + r.target); });
  auto group = session_->openGroup();
  // Every other request is HTTP/1.1 without the block, so that nothing of
  // one request's carries over to the next on the same connection.
  auto startNumber = [&](int n) {
    if (n % 2 == 0) {
      start(*group, n, "/" + std::to_string(n));
    } else {
      start(*group, n, "/" + std::to_string(n), HttpVersion::kHttp11, "");
    }
  };
  int started = 0;
  for (; started < 2; ++started) startNumber(started);
  // Two at a time: the next starts when one ends.
  std::map<int, Outcome> outcomes = RunToEnd(*group, [&](const HttpRequestGroup::Event& e) {
    // started is shared with the loop above: 0 and 1 go out first, then each of the next ends
    // sends one of 2 to 5. Starting inside the callback matters, since after the last end next()
    // would find the group empty and RunToEnd would return.
    if (e.kind == Kind::kEnd && started < 6) startNumber(started++);
  });
  ASSERT_EQ(outcomes.size(), 6u);
  for (auto& [id, o] : outcomes) EXPECT_EQ(o.body, "page /" + std::to_string(id));
  // At most two requests run at a time, so with reuse two connections are enough for all six.
  EXPECT_LE(server_.connections(), 2u);
  std::vector<std::string> requests = server_.requests();
  std::sort(requests.begin(), requests.end());
  const std::string hostPort = server_.hostPort();
  std::vector<std::string> expected;
  for (int n = 0; n < 6; ++n) {
    const std::string path = "/" + std::to_string(n);
    expected.push_back(n % 2 == 0 ? Expected("GET " + path + " HTTP/1.0", hostPort,
                                             kBlock + "Connection: Keep-Alive\r\n")
                                  : Expected("GET " + path + " HTTP/1.1", hostPort, ""));
  }
  EXPECT_EQ(requests, expected);
}

// A request sent on a kept connection right after the answer before it
// puts the socket into the system's interactive mode, which holds back
// acknowledgements: a server with Nagle's rule on would then hold the
// body until the head is acknowledged. Once the head is in, the socket
// acknowledges at once again.
TEST_F(HttpGroupTest, KeptConnectionAcknowledgesTheAnswerAtOnceAndClosesWithTheGroup) {
  server_.setHandler([](const RawRequest& r) { return RawResponse::KeptOk("page " + r.target); });
  std::vector<int> quickAck;
  {
    auto group = session_->openGroup();
    // Opens the connection, so that requests 2 to 4 each run on a kept one.
    start(*group, 1, "/1");
    RunToEnd(*group);
    for (int n = 2; n <= 4; ++n) {
      start(*group, n, "/" + std::to_string(n));
      RunToEnd(*group, [&](const HttpRequestGroup::Event& e) {
        if (e.kind != Kind::kResponse) return;
        for (int fd : SocketsTo(server_.port())) {
          // Stays -1 if the option cannot be read, which then fails the comparison with 1.
          int on = -1;
          socklen_t size = sizeof on;
          ::getsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &on, &size);
          quickAck.push_back(on);
        }
      });
    }
    EXPECT_EQ(server_.connections(), 1u);
    EXPECT_EQ(SocketsTo(server_.port()).size(), 1u);
  }
  // One reading for each response of requests 2, 3 and 4, on the one socket there is.
  EXPECT_EQ(quickAck, (std::vector<int>{1, 1, 1}));
  // The connection the group kept is closed with it, by our own hook.
  EXPECT_TRUE(SocketsTo(server_.port()).empty());
}

TEST_F(HttpGroupTest, FailuresEndOnlyTheirOwnRequestAfterTheBytesBeforeThem) {
  options_.maxBodyBytes = 20000;
  session_ = OpenHttpSession(options_).session;
  // /fine answers after 200 ms, so that the failures can happen while it is still running. /large
  // is one byte over the limit of 20000.
  server_.setHandler([](const RawRequest& r) {
    if (r.target == "/reset") return RawResponse::ResetMidBody(std::string(3000, 'p'));
    if (r.target == "/garbage") return RawResponse::Garbage();
    if (r.target == "/headers-cut") return RawResponse::Raw("HTTP/1.1 200 OK\r\n");
    if (r.target == "/large") return RawResponse::Ok(std::string(20001, 'l'));
    return RawResponse::Delayed(200, RawResponse::Ok("fine"));
  });
  auto group = session_->openGroup();
  // start is expected to succeed even for a port that refuses; the refusal comes later as the end
  // event of request 0.
  EXPECT_TRUE(group
                  ->start(0, HttpScheme::kHttp, "127.0.0.1:" + std::to_string(test::RefusedPort()),
                          "/", HttpVersion::kHttp10, kBlock)
                  .ok());
  start(*group, 1, "/reset");
  start(*group, 2, "/garbage");
  start(*group, 3, "/headers-cut");
  start(*group, 4, "/large");
  start(*group, 5, "/fine");
  std::map<int, Outcome> outcomes = RunToEnd(*group);

  EXPECT_EQ(outcomes[0].responses, 0);
  EXPECT_EQ(outcomes[0].failure.rfind("refused: 127.0.0.1:", 0), 0u) << outcomes[0].failure;
  EXPECT_EQ(outcomes[1].responses, 1);
  EXPECT_TRUE(outcomes[1].body == std::string(3000, 'p')) << outcomes[1].body.size();
  EXPECT_EQ(outcomes[1].failure.rfind("cut short: ", 0), 0u) << outcomes[1].failure;
  EXPECT_EQ(outcomes[2].failure.rfind("error: ", 0), 0u) << outcomes[2].failure;
  EXPECT_EQ(outcomes[3].failure.rfind("cut short: ", 0), 0u) << outcomes[3].failure;
  EXPECT_NE(outcomes[3].failure.find("closed the connection within its response headers"),
            std::string::npos)
      << outcomes[3].failure;
  // The chunks before the one that passes the limit.
  EXPECT_LE(outcomes[4].body.size(), 20000u);
  EXPECT_EQ(outcomes[4].body.find_first_not_of('l'), std::string::npos);
  EXPECT_EQ(outcomes[4].failure.rfind("too large: ", 0), 0u) << outcomes[4].failure;
  EXPECT_EQ(outcomes[5].body, "fine");
  EXPECT_EQ(outcomes[5].failure, "");
  for (auto& [id, o] : outcomes) EXPECT_EQ(o.ends, 1) << id;
}

TEST_F(HttpGroupTest, SilentServerHitsTheStallTimeoutButASlowCallerDoesNot) {
  options_.stallTimeoutMs = 300;
  session_ = OpenHttpSession(options_).session;
  server_.setHandler([](const RawRequest& r) {
    return r.target == "/silent" ? RawResponse::Hang() : RawResponse::Ok(std::string(100000, 'x'));
  });
  auto group = session_->openGroup();
  start(*group, 1, "/silent");
  start(*group, 2, "/big");
  bool paused = false;
  std::map<int, Outcome> outcomes = RunToEnd(*group, [&](const HttpRequestGroup::Event& e) {
    // The time the caller spends on a piece is not the server's silence.
    if (e.id == 2 && e.kind == Kind::kBody && !paused) {
      // 500 ms is longer than the 300 ms limit, so a clock that counted the caller's pause would
      // end /big with a timeout. paused keeps the sleep to the first piece.
      paused = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  });
  EXPECT_EQ(outcomes[1].failure.rfind("timed out: ", 0), 0u) << outcomes[1].failure;
  EXPECT_NE(outcomes[1].failure.find("No data received for 300 milliseconds."), std::string::npos);
  EXPECT_EQ(outcomes[2].body.size(), 100000u);
  EXPECT_EQ(outcomes[2].failure, "");
}

TEST_F(HttpGroupTest, DroppedRequestEndsAtOnceWithoutMoreEvents) {
  server_.setHandler([](const RawRequest& r) {
    return r.target == "/endless" ? RawResponse::Trickle("e", 10)
                                  : RawResponse::Delayed(100, RawResponse::Ok("short"));
  });
  auto group = session_->openGroup();
  start(*group, 1, "/endless");
  start(*group, 2, "/short");
  int eventsAfterDrop = 0;
  bool dropped = false;
  std::map<int, Outcome> outcomes = RunToEnd(*group, [&](const HttpRequestGroup::Event& e) {
    // Checked before the drop below, so that the response event that triggers the drop is not
    // counted itself.
    if (e.id == 1 && dropped) ++eventsAfterDrop;
    if (e.id == 1 && e.kind == Kind::kResponse) {
      group->drop(1);
      dropped = true;
    }
  });
  EXPECT_TRUE(dropped);
  EXPECT_EQ(eventsAfterDrop, 0);
  // A dropped request gets no kEnd, so a caller that waits for one must take the drop as its end.
  EXPECT_EQ(outcomes[1].ends, 0);
  EXPECT_EQ(outcomes[2].body, "short");
}

TEST_F(HttpGroupTest, CloseFromAnotherThreadEndsEveryRequestAtOnce) {
  server_.setHandler([](const RawRequest& r) {
    return r.target == "/trickle" ? RawResponse::Trickle("t", 20) : RawResponse::Hang();
  });
  auto group = session_->openGroup();
  start(*group, 1, "/trickle");
  start(*group, 2, "/silent");
  // next() waits for events, so the loop runs on its own thread while this one closes the session.
  auto run = std::async(std::launch::async, [&] { return RunToEnd(*group); });
  ASSERT_TRUE(server_.waitForRequests(2));
  // Gives the other thread time to take what has arrived and wait inside next() again, so that
  // close has to wake it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  session_->close();
  ASSERT_EQ(run.wait_for(kHangGuard), std::future_status::ready);
  // Each request ends as closed, in the order they were started.
  std::map<int, Outcome> outcomes = run.get();
  for (int id : {1, 2}) {
    EXPECT_EQ(outcomes[id].ends, 1) << id;
    EXPECT_EQ(outcomes[id].failure, "closed: The internet session was closed.") << id;
  }
  // On a closed session start itself reports the failure, and the request does not join the group,
  // so next() has nothing to give. The same holds for a group opened after the close.
  EXPECT_EQ(start(*group, 3, "/later").kind(), StatusKind::kClosed);
  EXPECT_FALSE(group->next());
  auto later = session_->openGroup();
  EXPECT_EQ(start(*later, 1, "/later").kind(), StatusKind::kClosed);
  EXPECT_FALSE(later->next());
}

TEST_F(HttpGroupTest, ConnectionsNotKeptEndWithTheirRequestAndAskForNothing) {
  server_.setHandler([](const RawRequest& r) { return RawResponse::KeptOk("page " + r.target); });
  auto group = session_->openGroup(HttpRequestGroup::Connections::kClosed);
  // Each request ends before the next starts, so a kept connection would be free for reuse and the
  // count of 3 below would not be reached. This also fixes the order, which lets the requests be
  // compared unsorted.
  for (int n = 0; n < 3; ++n) {
    ASSERT_TRUE(start(*group, n, "/" + std::to_string(n)).ok());
    std::map<int, Outcome> outcomes = RunToEnd(*group);
    EXPECT_EQ(outcomes[n].body, "page /" + std::to_string(n));
  }
  // One connection a request, though the server would keep them, and the
  // caller's lines alone.
  EXPECT_EQ(server_.connections(), 3u);
  const std::string hostPort = server_.hostPort();
  EXPECT_EQ(server_.requests(), (std::vector<std::string>{
                                    Expected("GET /0 HTTP/1.0", hostPort, kBlock),
                                    Expected("GET /1 HTTP/1.0", hostPort, kBlock),
                                    Expected("GET /2 HTTP/1.0", hostPort, kBlock),
                                }));
}

}  // namespace
}  // namespace pw
