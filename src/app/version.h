// The program's version, for --version and the About box alike. It is the
// project's version in the top CMakeLists.txt, handed to every library that
// links pw_version.
#pragma once

namespace pw {

inline constexpr char kProgramVersion[] = PW_VERSION;

}  // namespace pw
