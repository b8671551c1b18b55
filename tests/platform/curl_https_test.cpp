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

std::string ReadAll(HttpRequest& request) {
  std::string body;
  char buffer[512];
  while (std::size_t n = request.read(buffer, sizeof buffer)) body.append(buffer, n);
  return body;
}

std::shared_ptr<HttpSession> SessionTrusting(const std::string& caFile) {
  // A proxy from the environment must not take the loopback requests.
  ::setenv("no_proxy", "127.0.0.1,localhost", 1);
  HttpOptions options;
  options.caFile = caFile;
  return OpenHttpSession(options);
}

TEST(HttpsTest, RequestGoesOverTlsToAServerTheCertificateFileVouchesFor) {
  TlsTestServer server;
  auto session = SessionTrusting(server.caFile());
  auto request = session->connect(HttpScheme::kHttps, server.hostPort())
                     ->openGet("/q?s=A&d=v1", HttpVersion::kHttp10);
  request->addHeaders("Referer: https://" + server.hostPort() + "/\r\nUA-CPU: x86\r\n");
  request->send("UA-CPU: x86\r\n");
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
    auto request =
        session->connect(HttpScheme::kHttps, c.hostPort)->openGet("/", HttpVersion::kHttp11);
    try {
      request->send({});
      ADD_FAILURE() << "no failure";
    } catch (const HttpTlsError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(c.hostPort + ": ", 0), 0u) << message;
      for (const std::string& part : c.reason)
        EXPECT_NE(message.find(part), std::string::npos) << message;
    }
    // Nothing is asked again without verification.
    EXPECT_THROW(ReadAll(*request), HttpTlsError);
  }
  EXPECT_TRUE(otherName.requests().empty());
  EXPECT_TRUE(untrusted.requests().empty());
}

TEST(HttpsTest, AnHttpsRequestFollowsRedirectsToHttpsOnly) {
  TlsTestServer server;
  test::RawHttpServer plain;
  plain.setHandler([](const test::RawRequest&) { return test::RawResponse::Ok("in the clear"); });
  server.redirect("/moved", server.url("/here"));
  server.redirect("/down", "http://" + plain.hostPort() + "/page");
  server.redirect("/down-later", server.url("/down"));
  auto session = SessionTrusting(server.caFile());

  auto moved = session->connect(HttpScheme::kHttps, server.hostPort())
                   ->openGet("/moved", HttpVersion::kHttp11);
  moved->send({});
  EXPECT_EQ(ReadAll(*moved), "secure /here");

  for (const char* target : {"/down", "/down-later"}) {
    SCOPED_TRACE(target);
    auto request = session->connect(HttpScheme::kHttps, server.hostPort())
                       ->openGet(target, HttpVersion::kHttp11);
    try {
      request->send({});
      ADD_FAILURE() << "followed to " << ReadAll(*request);
    } catch (const HttpError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(server.hostPort() + ": ", 0), 0u) << message;
      EXPECT_NE(message.find("redirected to http://" + plain.hostPort() + "/page"),
                std::string::npos)
          << message;
      EXPECT_NE(message.find("followed only to https"), std::string::npos) << message;
    }
  }

  // The same rule for a request of a group.
  auto group = session->openGroup();
  group->start(1, HttpScheme::kHttps, server.hostPort(), "/down", HttpVersion::kHttp10, {});
  std::string failure;
  while (auto event = group->next()) {
    EXPECT_NE(event->kind, HttpRequestGroup::Event::Kind::kBody);
    if (!event->failure) continue;
    try {
      std::rethrow_exception(event->failure);
    } catch (const HttpError& e) {
      failure = e.what();
    }
  }
  EXPECT_NE(failure.find("followed only to https"), std::string::npos) << failure;
  EXPECT_TRUE(plain.requests().empty());
}

TEST(HttpsTest, RequestGroupVerifiesEveryRequestItsOwnWay) {
  TlsTestServer trusted;
  TlsTestServer untrusted;
  auto session = SessionTrusting(trusted.caFile());
  auto group = session->openGroup();
  group->start(1, HttpScheme::kHttps, trusted.hostPort(), "/a", HttpVersion::kHttp10, {});
  group->start(2, HttpScheme::kHttps, untrusted.hostPort(), "/b", HttpVersion::kHttp10, {});
  std::string body;
  std::string failure;
  while (auto event = group->next()) {
    if (event->kind == HttpRequestGroup::Event::Kind::kBody) {
      EXPECT_EQ(event->id, 1);
      body.append(event->bytes);
    }
    if (event->kind != HttpRequestGroup::Event::Kind::kEnd || !event->failure) continue;
    EXPECT_EQ(event->id, 2);
    try {
      std::rethrow_exception(event->failure);
    } catch (const HttpTlsError& e) {
      failure = e.what();
    } catch (const HttpError& e) {
      ADD_FAILURE() << "not a failure of the secure connection: " << e.what();
    }
  }
  EXPECT_EQ(body, "secure /a");
  EXPECT_NE(failure.find("certificate could not be verified"), std::string::npos) << failure;
  EXPECT_TRUE(untrusted.requests().empty());
}

TEST(HttpsTest, CertificateFileThatCannotBeUsedIsRefusedWhenTheSessionOpens) {
  test::ScopedTempDir dir;
  test::WriteFile(dir.file("garbage.pem"), "not a certificate\n");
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
    try {
      SessionTrusting(c.path);
      ADD_FAILURE() << "no failure";
    } catch (const HttpError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace pw
