// Libraries opened at run time: the C library, which every process has,
// and one that no system has.
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pw {
namespace {

// The pointers take their types from the C library's own declarations, so they can be called like
// the functions themselves. missing() is asked once, after the last bind, and covers them all.
TEST(SharedLibraryTest, BindsTheFunctionsOfALibrary) {
  const SharedLibrary library("libc.so.6");
  ASSERT_TRUE(library.opened()) << library.openError();
  EXPECT_EQ(library.openError(), "");
  decltype(&::strlen) length = nullptr;
  decltype(&::strcmp) compare = nullptr;
  SharedLibrary::Binder bind(library);
  bind("strlen", length);
  bind("strcmp", compare);
  EXPECT_EQ(bind.missing(), "");
  ASSERT_NE(length, nullptr);
  ASSERT_NE(compare, nullptr);
  EXPECT_EQ(length("four"), 4u);
  EXPECT_EQ(compare("a", "a"), 0);
}

TEST(SharedLibraryTest, NamesTheFirstMissingFunctionAndBindsTheRest) {
  const SharedLibrary library("libc.so.6");
  ASSERT_TRUE(library.opened()) << library.openError();
  decltype(&::strlen) first = nullptr;
  decltype(&::strlen) second = nullptr;
  decltype(&::strlen) length = nullptr;
  SharedLibrary::Binder bind(library);
  // The missing names stand on both sides of one that exists: the first failure must not stop the
  // bind after it, and the second must not replace the name already noted.
  bind("pw_no_such_function", first);
  bind("strlen", length);
  bind("pw_nor_this_one", second);
  EXPECT_EQ(bind.missing(), "pw_no_such_function");
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(length, nullptr);
}

// A library that fails to open still leaves an object to ask: it keeps its name, and openError()
// mentions the library.
TEST(SharedLibraryTest, SaysWhyALibraryDoesNotOpen) {
  const SharedLibrary library("libpw-no-such-library.so.1");
  EXPECT_FALSE(library.opened());
  EXPECT_EQ(library.name(), std::string("libpw-no-such-library.so.1"));
  EXPECT_NE(library.openError().find("libpw-no-such-library.so.1"), std::string::npos)
      << library.openError();
}

}  // namespace
}  // namespace pw
