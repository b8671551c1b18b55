// The cipher's initial subkeys before the key schedule mixes a key in.
#pragma once

#include <cstdint>

namespace pw {

extern const std::uint32_t kBlowfishInitialP[18];
extern const std::uint32_t kBlowfishInitialS[4][256];

}  // namespace pw
