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

namespace pw {

struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_pause) easy_pause;
  decltype(&::curl_easy_reset) easy_reset;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_wakeup) multi_wakeup;
  decltype(&::curl_multi_strerror) multi_strerror;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
};

// OpenSSL as libcurl has loaded it.
struct CurlOpenSsl {
  decltype(&::BIO_new_file) bio_new_file;
  decltype(&::BIO_free) bio_free;
  decltype(&::PEM_read_bio_X509) pem_read_bio_x509;
  decltype(&::X509_free) x509_free;
  decltype(&::SSL_CTX_get_cert_store) ssl_ctx_get_cert_store;
  decltype(&::X509_STORE_add_cert) x509_store_add_cert;
  decltype(&::ERR_clear_error) err_clear_error;
};

// libcurl's functions. Throws HttpError when the library or one of them
// cannot be found.
const CurlLibrary& Curl();

// Throws HttpError when libcurl does not use OpenSSL.
const CurlOpenSsl& CurlSsl();

}  // namespace pw
