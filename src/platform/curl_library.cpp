/*
 * Loads libcurl by name on first use and keeps its functions, and the OpenSSL functions found
 * through it, in two tables. The accessors all go through Loaded(), which holds the tables
 * together with the reason why either cannot be used. The two reasons are separate: a libcurl
 * without OpenSSL still serves requests and only rules out adding a certificate file.
 */
#include "platform/curl_library.h"

#include <string>

#include "platform/shared_library.h"

namespace pw {

namespace {

// The library's ABI, the one the program is built against; it has kept
// this name since 2006.
constexpr char kCurlLibraryName[] = "libcurl.so.4";

struct LoadedCurl {
  std::string error;  // empty when curl is usable
  CurlLibrary curl{};
  std::string sslError;  // empty when ssl is usable
  CurlOpenSsl ssl{};
};

// The name and the field on each line must be the same function; the name is a mere string, so the
// compiler cannot compare them. The result is empty when every function was found.
std::string BindCurl(const SharedLibrary& library, CurlLibrary& c) {
  SharedLibrary::Binder bind(library);
  bind("curl_global_init", c.globalInit);
  bind("curl_easy_strerror", c.easyStrerror);
  bind("curl_easy_init", c.easyInit);
  bind("curl_easy_setopt", c.easySetopt);
  bind("curl_easy_getinfo", c.easyGetinfo);
  bind("curl_easy_pause", c.easyPause);
  bind("curl_easy_reset", c.easyReset);
  bind("curl_easy_cleanup", c.easyCleanup);
  bind("curl_multi_init", c.multiInit);
  bind("curl_multi_add_handle", c.multiAddHandle);
  bind("curl_multi_remove_handle", c.multiRemoveHandle);
  bind("curl_multi_perform", c.multiPerform);
  bind("curl_multi_info_read", c.multiInfoRead);
  bind("curl_multi_poll", c.multiPoll);
  bind("curl_multi_wakeup", c.multiWakeup);
  bind("curl_multi_strerror", c.multiStrerror);
  bind("curl_multi_cleanup", c.multiCleanup);
  bind("curl_slist_append", c.slistAppend);
  bind("curl_slist_free_all", c.slistFreeAll);
  return bind.missing();
}

std::string BindOpenSsl(const SharedLibrary& library, CurlOpenSsl& s) {
  SharedLibrary::Binder bind(library);
  bind("BIO_new_mem_buf", s.bioNewMemBuf);
  bind("BIO_free", s.bioFree);
  bind("PEM_read_bio_X509", s.pemReadBioX509);
  bind("X509_free", s.x509Free);
  bind("SSL_CTX_get_cert_store", s.sslCtxGetCertStore);
  bind("X509_STORE_add_cert", s.x509StoreAddCert);
  bind("ERR_clear_error", s.errClearError);
  return bind.missing();
}

LoadedCurl Load() {
  LoadedCurl loaded;
  // Never closed: sessions may run until the process ends.
  const SharedLibrary library(kCurlLibraryName);
  if (!library.opened()) {
    loaded.error = std::string("Cannot load the HTTP client library ") + kCurlLibraryName + ": " +
                   library.openError() + ".";
    // Neither table was bound, so both status calls must fail; their callers would otherwise use
    // null pointers.
    loaded.sslError = loaded.error;
    return loaded;
  }
  if (std::string missing = BindCurl(library, loaded.curl); !missing.empty())
    loaded.error =
        std::string("The HTTP client library ") + kCurlLibraryName + " lacks " + missing + ".";
  // Checked whatever BindCurl found, and kept out of error, so that a missing OpenSSL function
  // does not stop plain downloads.
  if (std::string missing = BindOpenSsl(library, loaded.ssl); !missing.empty())
    loaded.sslError = std::string("The HTTP client library ") + kCurlLibraryName +
                      " does not use OpenSSL (" + missing + " not found), so a certificate " +
                      "file cannot be added.";
  return loaded;
}

// The static makes concurrent first callers wait for one Load(). A failed load is kept too and not
// tried again while the process runs.
const LoadedCurl& Loaded() {
  static const LoadedCurl loaded = Load();
  return loaded;
}

}  // namespace

Status CurlLoadStatus() {
  const LoadedCurl& l = Loaded();
  return l.error.empty() ? Status::Ok() : Status::Error(l.error);
}

const CurlLibrary& Curl() {
  return Loaded().curl;
}

Status CurlSslStatus() {
  const LoadedCurl& l = Loaded();
  return l.sslError.empty() ? Status::Ok() : Status::Error(l.sslError);
}

const CurlOpenSsl& CurlSsl() {
  return Loaded().ssl;
}

}  // namespace pw
