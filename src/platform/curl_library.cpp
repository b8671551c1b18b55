#include "platform/curl_library.h"

#include <dlfcn.h>

#include <string>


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

// Binds slot to the function name of handle (or of a library it needs);
// remembers the first name that is missing.
template <typename Function>
void Bind(void* handle, const char* name, Function& slot, std::string& missing) {
  void* address = ::dlsym(handle, name);
  if (address)
    slot = reinterpret_cast<Function>(address);
  else if (missing.empty())
    missing = name;
}

std::string BindCurl(void* h, CurlLibrary& c) {
  std::string missing;
  Bind(h, "curl_global_init", c.globalInit, missing);
  Bind(h, "curl_easy_strerror", c.easyStrerror, missing);
  Bind(h, "curl_easy_init", c.easyInit, missing);
  Bind(h, "curl_easy_setopt", c.easySetopt, missing);
  Bind(h, "curl_easy_getinfo", c.easyGetinfo, missing);
  Bind(h, "curl_easy_pause", c.easyPause, missing);
  Bind(h, "curl_easy_reset", c.easyReset, missing);
  Bind(h, "curl_easy_cleanup", c.easyCleanup, missing);
  Bind(h, "curl_multi_init", c.multiInit, missing);
  Bind(h, "curl_multi_add_handle", c.multiAddHandle, missing);
  Bind(h, "curl_multi_remove_handle", c.multiRemoveHandle, missing);
  Bind(h, "curl_multi_perform", c.multiPerform, missing);
  Bind(h, "curl_multi_info_read", c.multiInfoRead, missing);
  Bind(h, "curl_multi_poll", c.multiPoll, missing);
  Bind(h, "curl_multi_wakeup", c.multiWakeup, missing);
  Bind(h, "curl_multi_strerror", c.multiStrerror, missing);
  Bind(h, "curl_multi_cleanup", c.multiCleanup, missing);
  Bind(h, "curl_slist_append", c.slistAppend, missing);
  Bind(h, "curl_slist_free_all", c.slistFreeAll, missing);
  return missing;
}

std::string BindOpenSsl(void* h, CurlOpenSsl& s) {
  std::string missing;
  Bind(h, "BIO_new_mem_buf", s.bioNewMemBuf, missing);
  Bind(h, "BIO_free", s.bioFree, missing);
  Bind(h, "PEM_read_bio_X509", s.pemReadBioX509, missing);
  Bind(h, "X509_free", s.x509Free, missing);
  Bind(h, "SSL_CTX_get_cert_store", s.sslCtxGetCertStore, missing);
  Bind(h, "X509_STORE_add_cert", s.x509StoreAddCert, missing);
  Bind(h, "ERR_clear_error", s.errClearError, missing);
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
