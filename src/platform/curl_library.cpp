#include "platform/curl_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/http.h"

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
  Bind(h, "curl_global_init", c.global_init, missing);
  Bind(h, "curl_easy_strerror", c.easy_strerror, missing);
  Bind(h, "curl_easy_init", c.easy_init, missing);
  Bind(h, "curl_easy_setopt", c.easy_setopt, missing);
  Bind(h, "curl_easy_getinfo", c.easy_getinfo, missing);
  Bind(h, "curl_easy_pause", c.easy_pause, missing);
  Bind(h, "curl_easy_reset", c.easy_reset, missing);
  Bind(h, "curl_easy_cleanup", c.easy_cleanup, missing);
  Bind(h, "curl_multi_init", c.multi_init, missing);
  Bind(h, "curl_multi_add_handle", c.multi_add_handle, missing);
  Bind(h, "curl_multi_remove_handle", c.multi_remove_handle, missing);
  Bind(h, "curl_multi_perform", c.multi_perform, missing);
  Bind(h, "curl_multi_info_read", c.multi_info_read, missing);
  Bind(h, "curl_multi_poll", c.multi_poll, missing);
  Bind(h, "curl_multi_wakeup", c.multi_wakeup, missing);
  Bind(h, "curl_multi_strerror", c.multi_strerror, missing);
  Bind(h, "curl_multi_cleanup", c.multi_cleanup, missing);
  Bind(h, "curl_slist_append", c.slist_append, missing);
  Bind(h, "curl_slist_free_all", c.slist_free_all, missing);
  return missing;
}

std::string BindOpenSsl(void* h, CurlOpenSsl& s) {
  std::string missing;
  Bind(h, "BIO_new_file", s.bio_new_file, missing);
  Bind(h, "BIO_free", s.bio_free, missing);
  Bind(h, "PEM_read_bio_X509", s.pem_read_bio_x509, missing);
  Bind(h, "X509_free", s.x509_free, missing);
  Bind(h, "SSL_CTX_get_cert_store", s.ssl_ctx_get_cert_store, missing);
  Bind(h, "X509_STORE_add_cert", s.x509_store_add_cert, missing);
  Bind(h, "ERR_clear_error", s.err_clear_error, missing);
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

const CurlLibrary& Curl() {
  const LoadedCurl& l = Loaded();
  if (!l.error.empty()) throw HttpError(l.error);
  return l.curl;
}

const CurlOpenSsl& CurlSsl() {
  const LoadedCurl& l = Loaded();
  if (!l.sslError.empty()) throw HttpError(l.sslError);
  return l.ssl;
}

}  // namespace pw
