// Overwriting a secret (a password, a decrypted portfolio) before its
// memory is given back.
#pragma once

#include <string>

namespace pw {

// Zeroes every byte secret's buffer holds, the room beyond its length
// included (a short string moved or cut before may have left bytes
// there), and leaves it empty.
void WipeSecret(std::string& secret);

}  // namespace pw
