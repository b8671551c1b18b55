// Binding the functions of a library loaded with dlopen, for the libraries
// the program loads only when it first needs them (libcurl, libdbus-1).
#pragma once

#include <dlfcn.h>

#include <string>

namespace pw {

// Binds slot to the function name of handle (or of a library it needs);
// remembers the first name that is missing.
template <typename Function>
void BindSymbol(void* handle, const char* name, Function& slot, std::string& missing) {
  void* address = ::dlsym(handle, name);
  if (address)
    slot = reinterpret_cast<Function>(address);
  else if (missing.empty())
    missing = name;
}

}  // namespace pw
