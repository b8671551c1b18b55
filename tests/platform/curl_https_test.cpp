/*
 * Checks https requests over loopback connections: a certificate file that covers the server lets
 * them through, while failed verification, a plain http answer or a redirect down to http ends
 * them with a message that tells the cause. A test that reaches a server starts it first, opens a
 * session with a certificate file and asks through a single request or a request group. What the
 * caller got is then compared, and so are the requests the servers recorded.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/http.h"
#include "support/raw_http_server.h"
#include "support/temp_dir.h"
#include "support/tls_test_server.h"

namespace pw {
namespace {

using test::TlsRequest;
using test::TlsTestServer;

// The body up to its end or a failure, which goes to failure.
std::string ReadAll(HttpRequest& request, Status* failure = nullptr) {
  std::string body;
  char buffer[512];
  for (;;) {
    std::size_t n = 0;
    // A good read of zero bytes is the end of the body. The status is copied before the check, so
    // failure ends up holding the status of the read that ended the loop, which is ok after a
    // whole body.
    Status s = request.read(buffer, sizeof buffer, n);
    if (failure) *failure = s;
    if (!s.ok() || n == 0) return body;
    body.append(buffer, n);
  }
}

// Returns the whole result of the open, so that a test can look at the status of a refused one
// too.
HttpSessionOpen OpenTrusting(const std::string& caFile) {
  // A proxy from the environment must not take the loopback requests.
  ::setenv("no_proxy", "127.0.0.1,localhost", 1);
  HttpOptions options;
  options.caFile = caFile;
  return OpenHttpSession(options);
}

std::shared_ptr<HttpSession> SessionTrusting(const std::string& caFile) {
  HttpSessionOpen open = OpenTrusting(caFile);
  EXPECT_TRUE(open.status.ok()) << open.status.message();
  return open.session;
}

// The failure that ended the group's last request that failed.
Status LastFailure(HttpRequestGroup& group) {
  Status failure;
  // Takes events until the group has no request left. A body event counts as an error, since bytes
  // of a request that must fail would have reached the caller.
  while (auto event = group.next()) {
    EXPECT_NE(event->kind, HttpRequestGroup::Event::Kind::kBody);
    if (!event->failure.ok()) failure = event->failure;
  }
  return failure;
}

TEST(HttpsTest, RequestGoesOverTlsToAServerTheCertificateFileVouchesFor) {
  TlsTestServer server;
  auto session = SessionTrusting(server.caFile());
  auto request =
      session->openGet(HttpScheme::kHttps, server.hostPort(), "/q?s=A&d=v1", HttpVersion::kHttp10);
  EXPECT_TRUE(
      request->addHeaders("Referer: https://" + server.hostPort() + "/\r\nUA-CPU: x86\r\n").ok());
  // UA-CPU goes in through addHeaders and again through send with the same value; the expected
  // request below holds it once.
  EXPECT_TRUE(request->send("UA-CPU: x86\r\n").ok());
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(ReadAll(*request), "secure /q?s=A&d=v1");
  EXPECT_EQ(server.requests(),
            (std::vector<TlsRequest>{
                {"GET /q?s=A&d=v1 HTTP/1.0",
                 {"Host: " + server.hostPort(), "Referer: https://" + server.hostPort() + "/",
                  "UA-CPU: x86", "User-Agent: Pellwick"}}}));
}

TEST(HttpsTest, FailedVerificationOrAPlainHttpAnswerFailsWithItsReason) {
  TlsTestServer otherName("DNS:other.test");
  TlsTestServer untrusted;
  TlsTestServer plain{TlsTestServer::PlainHttp{}};
  // The first case gives the server's own certificate file, so that the name is all that can fail;
  // the other two give no file.
  struct Case {
    const char* name;
    std::string hostPort;
    std::string caFile;
    std::vector<std::string> reason;  // parts of the message
  } cases[] = {
      {"a certificate for another name",
       otherName.hostPort(),
       otherName.caFile(),
       {"certificate could not be verified", "name", "127.0.0.1"}},
      {"a certificate nobody vouches for",
       untrusted.hostPort(),
       "",
       {"certificate could not be verified", "issuer"}},
      {"a server that answers plain http",
       plain.hostPort(),
       "",
       {"secure connection could not be made", "does not seem to speak https"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto session = SessionTrusting(c.caFile);
    auto request = session->openGet(HttpScheme::kHttps, c.hostPort, "/", HttpVersion::kHttp11);
    const Status sent = request->send({});
    EXPECT_EQ(sent.kind(), StatusKind::kTls);
    const std::string& message = sent.message();
    // rfind from position 0 can match at the start alone, so this asks for the message to begin
    // with the host and port.
    EXPECT_EQ(message.rfind(c.hostPort + ": ", 0), 0u) << message;
    for (const std::string& part : c.reason)
      EXPECT_NE(message.find(part), std::string::npos) << message;
    // Nothing is asked again without verification.
    Status read;
    EXPECT_EQ(ReadAll(*request, &read), "");
    EXPECT_EQ(read.kind(), StatusKind::kTls);
  }
  // Verification fails during the handshake, before a request line is sent, so neither server may
  // have recorded one.
  EXPECT_TRUE(otherName.requests().empty());
  EXPECT_TRUE(untrusted.requests().empty());
}

TEST(HttpsTest, AnHttpsRequestFollowsRedirectsToHttpsOnly) {
  TlsTestServer server;
  test::RawHttpServer plain;
  plain.setHandler([](const test::RawRequest&) { return test::RawResponse::Ok("in the clear"); });
  // /moved stays on https. /down leaves it at the first hop, and /down-later at the second: it
  // goes to /down over https and from there to http. The rule must hold for each hop, not just for
  // the first.
  server.redirect("/moved", server.url("/here"));
  server.redirect("/down", "http://" + plain.hostPort() + "/page");
  server.redirect("/down-later", server.url("/down"));
  auto session = SessionTrusting(server.caFile());

  auto moved =
      session->openGet(HttpScheme::kHttps, server.hostPort(), "/moved", HttpVersion::kHttp11);
  EXPECT_TRUE(moved->send({}).ok());
  EXPECT_EQ(ReadAll(*moved), "secure /here");

  for (const char* target : {"/down", "/down-later"}) {
    SCOPED_TRACE(target);
    auto request =
        session->openGet(HttpScheme::kHttps, server.hostPort(), target, HttpVersion::kHttp11);
    const Status sent = request->send({});
    ASSERT_FALSE(sent.ok()) << "followed to " << ReadAll(*request);
    const std::string& message = sent.message();
    EXPECT_EQ(message.rfind(server.hostPort() + ": ", 0), 0u) << message;
    EXPECT_NE(message.find("redirected to http://" + plain.hostPort() + "/page"), std::string::npos)
        << message;
    EXPECT_NE(message.find("followed only to https"), std::string::npos) << message;
  }

  // The same rule for a request of a group.
  auto group = session->openGroup();
  // start succeeds here; the refused redirect comes back as an event of the group.
  EXPECT_TRUE(
      group->start(1, HttpScheme::kHttps, server.hostPort(), "/down", HttpVersion::kHttp10, {})
          .ok());
  const Status failure = LastFailure(*group);
  EXPECT_NE(failure.message().find("followed only to https"), std::string::npos)
      << failure.message();
  EXPECT_TRUE(plain.requests().empty());
}

TEST(HttpsTest, RequestGroupVerifiesEveryRequestItsOwnWay) {
  TlsTestServer trusted;
  TlsTestServer untrusted;
  // The session is given the first server's certificate file alone, so the two requests of one
  // group must come to different ends.
  auto session = SessionTrusting(trusted.caFile());
  auto group = session->openGroup();
  EXPECT_TRUE(
      group->start(1, HttpScheme::kHttps, trusted.hostPort(), "/a", HttpVersion::kHttp10, {}).ok());
  EXPECT_TRUE(
      group->start(2, HttpScheme::kHttps, untrusted.hostPort(), "/b", HttpVersion::kHttp10, {})
          .ok());
  std::string body;
  std::string failure;
  while (auto event = group->next()) {
    if (event->kind == HttpRequestGroup::Event::Kind::kBody) {
      EXPECT_EQ(event->id, 1);
      body.append(event->bytes);
    }
    // Passes over pieces of body, responses and the good end of request 1, which leaves the failed
    // end to check.
    if (event->kind != HttpRequestGroup::Event::Kind::kEnd || event->failure.ok()) continue;
    EXPECT_EQ(event->id, 2);
    EXPECT_EQ(event->failure.kind(), StatusKind::kTls)
        << "not a failure of the secure connection: " << event->failure.message();
    failure = event->failure.message();
  }
  EXPECT_EQ(body, "secure /a");
  EXPECT_NE(failure.find("certificate could not be verified"), std::string::npos) << failure;
  EXPECT_TRUE(untrusted.requests().empty());
}

TEST(HttpsTest, CertificateFileThatCannotBeUsedIsRefusedWhenTheSessionOpens) {
  test::ScopedTempDir dir;
  test::WriteFile(dir.file("garbage.pem"), "not a certificate\n");
  // garbage.pem is a plain file that can be read, so it gets as far as the search for a
  // certificate; the others fail before that.
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir.file("missing.pem"), "Cannot read the certificate file " + dir.file("missing.pem")},
      {dir.path(), "certificate file " + dir.path() + ": it is not a plain file"},
      {"/dev/null", "certificate file /dev/null: it is not a plain file"},
      {dir.file("garbage.pem"), "holds no certificate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpSessionOpen open = OpenTrusting(c.path);
    EXPECT_EQ(open.session, nullptr);
    EXPECT_NE(open.status.message().find(c.reason), std::string::npos) << open.status.message();
  }
}

}  // namespace
}  // namespace pw
