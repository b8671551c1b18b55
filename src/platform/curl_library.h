// libcurl, loaded when the first HTTP session opens instead of when the
// program starts. With the libraries it needs in turn (TLS, Kerberos, LDAP,
// ...) it costs every start of the window and of the commands several
// milliseconds, more than the window takes to paint; most starts download
// nothing. The OpenSSL functions that add the certificates of a CA file are
// taken from the libraries libcurl brought in, so that they act on the
// OpenSSL that libcurl hands its TLS contexts from.
// Thread-safe: the first call loads, every later one returns the same table.
#pragma once

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/status.h"

namespace pw {

struct CurlLibrary {
  decltype(&::curl_global_init) globalInit;
  decltype(&::curl_easy_strerror) easyStrerror;
  decltype(&::curl_easy_init) easyInit;
  decltype(&::curl_easy_setopt) easySetopt;
  decltype(&::curl_easy_getinfo) easyGetinfo;
  decltype(&::curl_easy_pause) easyPause;
  decltype(&::curl_easy_reset) easyReset;
  decltype(&::curl_easy_cleanup) easyCleanup;
  decltype(&::curl_multi_init) multiInit;
  decltype(&::curl_multi_add_handle) multiAddHandle;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle;
  decltype(&::curl_multi_perform) multiPerform;
  decltype(&::curl_multi_info_read) multiInfoRead;
  decltype(&::curl_multi_poll) multiPoll;
  decltype(&::curl_multi_wakeup) multiWakeup;
  decltype(&::curl_multi_strerror) multiStrerror;
  decltype(&::curl_multi_cleanup) multiCleanup;
  decltype(&::curl_slist_append) slistAppend;
  decltype(&::curl_slist_free_all) slistFreeAll;
};

// OpenSSL as libcurl has loaded it.
struct CurlOpenSsl {
  decltype(&::BIO_new_mem_buf) bioNewMemBuf;
  decltype(&::BIO_free) bioFree;
  decltype(&::PEM_read_bio_X509) pemReadBioX509;
  decltype(&::X509_free) x509Free;
  decltype(&::SSL_CTX_get_cert_store) sslCtxGetCertStore;
  decltype(&::X509_STORE_add_cert) x509StoreAddCert;
  decltype(&::ERR_clear_error) errClearError;
};

// Loads libcurl on the first call; not ok when the library or one of its
// functions cannot be found.
Status CurlLoadStatus();
// libcurl's functions. REQUIRES: CurlLoadStatus() is ok.
const CurlLibrary& Curl();

// Not ok when libcurl does not use OpenSSL.
Status CurlSslStatus();
// REQUIRES: CurlSslStatus() is ok.
const CurlOpenSsl& CurlSsl();

}  // namespace pw
