/*
 * Serves http or https on a loopback port for the length of a test and records the requests it
 * parses. The https constructor builds an authority and a server certificate in memory and writes
 * only the authority's certificate to disk; both constructors then end in start(), which registers
 * one handler, binds, and launches the accept thread. That handler runs on the library's threads,
 * so the recorded requests, redirects and body function it shares with the test are guarded by
 * mutex_. Construction returns once the server is running or its loop has ended, and destruction
 * stops the loop before joining the thread.
 */
#include "support/tls_test_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>

namespace pw::test {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  Check(key != nullptr, "no key");
  return key;
}

// The "hash" value is computed from the public key already in cert, so the key must be set before
// this is called. For the self-signed authority, cert and issuer are the same object.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "bad extension");
  X509_add_ext(cert, ext, -1);
  // X509_add_ext stores a copy, so the extension made here is still ours to free.
  X509_EXTENSION_free(ext);
}

// A certificate for key, valid from an hour ago for a day, issued by
// issuer, or by itself when issuer is null; still to be signed.
Cert NewCert(EVP_PKEY* key, const char* commonName, X509* issuer, long serial) {
  Cert cert(X509_new(), &X509_free);
  Check(cert != nullptr, "no certificate");
  // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
  return cert;
}

// Has to come after the last AddExtension, because the signature covers the extensions too.
void Sign(X509* cert, EVP_PKEY* key) {
  Check(X509_sign(cert, key, EVP_sha256()) > 0, "cannot sign");
}

}  // namespace

TlsTestServer::TlsTestServer(const std::string& altNames) {
  // Each authority a name of its own: a client that trusts one must not
  // take another for it.
  static std::atomic<int> authorities{0};
  const std::string caName = "Pellwick Test Authority " + std::to_string(++authorities);
  Key caKey = NewKey();
  Cert ca = NewCert(caKey.get(), caName.c_str(), nullptr, 1);
  AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
  Sign(ca.get(), caKey.get());

  Key key = NewKey();
  // Serial 2, as the authority took 1 under the same issuer name.
  Cert cert = NewCert(key.get(), "Pellwick Test Server", ca.get(), 2);
  AddExtension(cert.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(cert.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(cert.get(), ca.get(), NID_subject_alt_name, altNames.c_str());
  Sign(cert.get(), caKey.get());

  caFile_ = dir_.file("ca.pem");
  std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new_file(caFile_.c_str(), "w"), &BIO_free);
  Check(out && PEM_write_bio_X509(out.get(), ca.get()) == 1, "cannot write the authority");
  // Closes the file, so the PEM text is flushed before a client opens caFile_.
  out.reset();

  // The server takes references of its own to the certificate and key.
  server_ = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
  Check(server_->is_valid(), "the server cannot use the certificate");
  start();
}

TlsTestServer::TlsTestServer(PlainHttp) : server_(std::make_unique<httplib::Server>()) {
  start();
}

void TlsTestServer::start() {
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    TlsRequest seen{req.method + " " + req.target + " " + req.version, {}};
    for (const auto& [name, value] : req.headers) {
      // The library's own notes about the connection, not header lines.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
          name == "LOCAL_PORT")
        continue;
      seen.headers.push_back(name + ": " + value);
    }
    std::function<std::string(const std::string&)> body;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Recorded before the redirect lookup, so a redirected request is listed as well.
      requests_.push_back(std::move(seen));
      // Copied so that it runs after the lock is released; a body function may then call
      // requests() or setBody() without deadlock.
      body = body_;
      if (auto to = redirects_.find(req.target); to != redirects_.end()) {
        res.set_redirect(to->second, 302);
        return;
      }
    }
    res.set_content(body ? body(req.target) : "secure " + req.target, "text/html");
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  // Checked before the thread starts: a throw from here leaves no joinable thread behind.
  Check(port_ > 0, "cannot bind");
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    // Ends the wait below if listening fails at once, when is_running() might never be seen true.
    listenEnded_ = true;
  });
  // stop() does nothing to a server that has not entered its accept loop.
  while (!server_->is_running() && !listenEnded_)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TlsTestServer::~TlsTestServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string TlsTestServer::hostPort() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string TlsTestServer::url(const std::string& path) const {
  return "https://" + hostPort() + path;
}

void TlsTestServer::setBody(std::function<std::string(const std::string&)> body) {
  std::lock_guard<std::mutex> lock(mutex_);
  body_ = std::move(body);
}

void TlsTestServer::redirect(const std::string& target, const std::string& location) {
  std::lock_guard<std::mutex> lock(mutex_);
  redirects_[target] = location;
}

std::vector<TlsRequest> TlsTestServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

}  // namespace pw::test
