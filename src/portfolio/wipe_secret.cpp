#include "portfolio/wipe_secret.h"

#include <string.h>

namespace pw {

void WipeSecret(std::string& secret) {
  // Growing to the capacity stays in the same buffer and makes all of it
  // ours to overwrite.
  secret.resize(secret.capacity());
  ::explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

}  // namespace pw
