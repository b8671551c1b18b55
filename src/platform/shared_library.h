// A system library opened with dlopen when it is first needed, and its
// functions found by name, for the libraries the program must not link
// (each costs every start, and most runs never use it). Never closed: the
// callers keep the functions for the life of the process, and the
// libraries keep process-wide state once used.
// Opening and binding are not thread-safe; the callers do both once, under
// a function-local static.
#pragma once

#include <string>

namespace pw {

class SharedLibrary {
 public:
  // Opens name (its ABI's file name, "libfoo.so.N") with every symbol bound
  // now and none shared with later libraries.
  explicit SharedLibrary(const char* name);

  const char* name() const { return name_; }
  bool opened() const { return handle_ != nullptr; }
  // Why the library did not open ("not found" when the loader says
  // nothing); empty when it opened.
  const std::string& openError() const { return openError_; }

  // Binds a table of functions, one call a slot; missing() is the first
  // name the library (and those it needs) does not have, empty when all
  // were found. REQUIRES: library.opened().
  class Binder {
   public:
    explicit Binder(const SharedLibrary& library) : handle_(library.handle_) {}

    template <typename Function>
    void operator()(const char* symbol, Function& slot) {
      if (void* address = find(symbol))
        slot = reinterpret_cast<Function>(address);
      else if (missing_.empty())
        missing_ = symbol;
    }

    const std::string& missing() const { return missing_; }

   private:
    void* find(const char* symbol) const;

    void* handle_;
    std::string missing_;
  };

 private:
  const char* name_;
  void* handle_ = nullptr;
  std::string openError_;
};

}  // namespace pw
