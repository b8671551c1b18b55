#include "platform/curl_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/dynamic_symbols.h"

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

std::string BindCurl(void* h, CurlLibrary& c) {
  std::string missing;
  BindSymbol(h, "curl_global_init", c.globalInit, missing);
  BindSymbol(h, "curl_easy_strerror", c.easyStrerror, missing);
  BindSymbol(h, "curl_easy_init", c.easyInit, missing);
  BindSymbol(h, "curl_easy_setopt", c.easySetopt, missing);
  BindSymbol(h, "curl_easy_getinfo", c.easyGetinfo, missing);
  BindSymbol(h, "curl_easy_pause", c.easyPause, missing);
  BindSymbol(h, "curl_easy_reset", c.easyReset, missing);
  BindSymbol(h, "curl_easy_cleanup", c.easyCleanup, missing);
  BindSymbol(h, "curl_multi_init", c.multiInit, missing);
  BindSymbol(h, "curl_multi_add_handle", c.multiAddHandle, missing);
  BindSymbol(h, "curl_multi_remove_handle", c.multiRemoveHandle, missing);
  BindSymbol(h, "curl_multi_perform", c.multiPerform, missing);
  BindSymbol(h, "curl_multi_info_read", c.multiInfoRead, missing);
  BindSymbol(h, "curl_multi_poll", c.multiPoll, missing);
  BindSymbol(h, "curl_multi_wakeup", c.multiWakeup, missing);
  BindSymbol(h, "curl_multi_strerror", c.multiStrerror, missing);
  BindSymbol(h, "curl_multi_cleanup", c.multiCleanup, missing);
  BindSymbol(h, "curl_slist_append", c.slistAppend, missing);
  BindSymbol(h, "curl_slist_free_all", c.slistFreeAll, missing);
  return missing;
}

std::string BindOpenSsl(void* h, CurlOpenSsl& s) {
  std::string missing;
  BindSymbol(h, "BIO_new_mem_buf", s.bioNewMemBuf, missing);
  BindSymbol(h, "BIO_free", s.bioFree, missing);
  BindSymbol(h, "PEM_read_bio_X509", s.pemReadBioX509, missing);
  BindSymbol(h, "X509_free", s.x509Free, missing);
  BindSymbol(h, "SSL_CTX_get_cert_store", s.sslCtxGetCertStore, missing);
  BindSymbol(h, "X509_STORE_add_cert", s.x509StoreAddCert, missing);
  BindSymbol(h, "ERR_clear_error", s.errClearError, missing);
  return missing;
}

LoadedCurl Load() {
  LoadedCurl loaded;
  // Never closed: sessions may run until the process ends.
  void* handle = ::dlopen(kCurlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    loaded.error = std::string("Cannot load the HTTP client library ") + kCurlLibraryName + ": " +
                   (why ? why : "not found") + ".";
    loaded.sslError = loaded.error;
    return loaded;
  }
  if (std::string missing = BindCurl(handle, loaded.curl); !missing.empty())
    loaded.error =
        std::string("The HTTP client library ") + kCurlLibraryName + " lacks " + missing + ".";
  if (std::string missing = BindOpenSsl(handle, loaded.ssl); !missing.empty())
    loaded.sslError = std::string("The HTTP client library ") + kCurlLibraryName +
                      " does not use OpenSSL (" + missing + " not found), so a certificate " +
                      "file cannot be added.";
  return loaded;
}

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
