/*
 * Opens a library in the constructor, keeping the loader's reason on failure, and looks up symbols
 * for Binder's templated call.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace pw {

SharedLibrary::SharedLibrary(const char* name)
    : name_(name), handle_(::dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
  if (handle_) return;
  const char* why = ::dlerror();
  openError_ = why ? why : "not found";
}

void* SharedLibrary::Binder::find(const char* symbol) const {
  return ::dlsym(handle_, symbol);
}

}  // namespace pw
