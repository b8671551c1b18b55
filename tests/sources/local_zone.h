// Sets the process's local time zone (a POSIX TZ text such as "UTC0" or
// "EST5") for the life of the object, for tests of local dates and times.
#pragma once

#include <time.h>

#include "support/scoped_env.h"

namespace pw::test {

class LocalZone {
 public:
  explicit LocalZone(const char* tz) : env_("TZ", tz) { ::tzset(); }
  ~LocalZone() { ::tzset(); }
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;

 private:
  ScopedEnv env_;
};

}  // namespace pw::test
