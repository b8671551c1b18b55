#!/bin/sh
# The tree checker finds each kind of fault in a small tree made for it,
# and none in a clean one.  Usage: check_tree_test.sh CHECKER
set -eu
checker=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
src=$dir/src
mkdir -p "$src/platform" "$src/app" "$src/transfer" "$src/transfer/gui"
cat > "$src/CMakeLists.txt" <<'CMAKE'
pw_library(pw_platform DIR ${CMAKE_CURRENT_SOURCE_DIR}/platform)
pw_library(pw_app DIR ${CMAKE_CURRENT_SOURCE_DIR}/app DEPS pw_platform)
pw_library(pw_transfer DIR ${CMAKE_CURRENT_SOURCE_DIR}/transfer DEPS pw_app)
pw_library(pw_transfer_gui DIR ${CMAKE_CURRENT_SOURCE_DIR}/transfer/gui QT
  DEPS pw_transfer)
CMAKE
printf '#pragma once\nint Low();\n' > "$src/platform/low.h"
printf '#pragma once\nstruct AppState {};\n' > "$src/app/app_state.h"
printf '#pragma once\n#include <atomic>\nstruct S { std::atomic<int> n; };\n' > "$src/platform/threads.h"
printf '#pragma once\n#include <mutex>\n' > "$src/transfer/gui/locked.h"
printf '#include "platform/low.h"\nint Low() { return 1; }\n' > "$src/platform/low.cpp"

"$checker" "$src" > "$dir/clean" || { cat "$dir/clean"; echo "a clean tree was refused"; exit 1; }

# An upward include, a pair that includes each other, the shared state in
# a logic library, an exception_ptr in transfer, a long function.
printf '#include "app/b.h"\n' >> "$src/platform/low.h"
printf '#pragma once\n#include "app/c.h"\n' > "$src/app/b.h"
printf '#pragma once\n#include "app/b.h"\n' > "$src/app/c.h"
{
  printf '#include "app/app_state.h"\n#include "platform/threads.h"\nstd::exception_ptr e;\n'
  printf 'int Long() {\n'
  i=0; while [ $i -lt 60 ]; do printf '  int x%s = %s;\n' $i $i; i=$((i + 1)); done
  printf '  return 0;\n}\n'
} > "$src/transfer/job.cpp"
printf '#include "transfer/gui/locked.h"\n' > "$src/transfer/gui/ok.cpp"
if "$checker" "$src" > "$dir/faults"; then cat "$dir/faults"; echo "faults were not found"; exit 1; fi
for expected in \
  "platform/low.h: includes app/b.h, but pw_platform does not depend on pw_app" \
  "app/b and app/c include each other" \
  "transfer/job.cpp: a logic library reaches app/app_state.h" \
  "transfer/job.cpp: a logic library reaches platform/threads.h, which holds std::atomic or std::mutex" \
  "transfer/job.cpp: exception_ptr in transfer" \
  "transfer/job.cpp:4: a function of 63 lines (at most 50)"; do
  grep -qxF "$expected" "$dir/faults" || { cat "$dir/faults"; echo "missing: $expected"; exit 1; }
done
# A window library may hold what it likes.
if grep -q "transfer/gui/ok.cpp" "$dir/faults"; then cat "$dir/faults"; exit 1; fi
echo "check_tree_test: 1 passed, 0 failed"
