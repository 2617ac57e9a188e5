#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test: the program and its tests, the core
# under AddressSanitizer + UndefinedBehaviorSanitizer, a bounded fuzzing run, and the Windows
# build of the core under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependencias.sh

trabajos=$(nproc)
fallos=()
paso() {
  echo
  echo "=== $1"
  shift
  "$@" || fallos+=("$*")
}

paso "Program, tools and tests" bash -c "
  cmake --preset ostrel >/dev/null && cmake --build --preset ostrel -j$trabajos &&
  ctest --preset ostrel -j$trabajos"

paso "Core under ASan + UBSan" bash -c "
  cmake --preset sanitizers >/dev/null && cmake --build --preset sanitizers -j$trabajos &&
  ctest --preset sanitizers -j$trabajos"

paso "Fuzzing the data file loader and the row evaluation (60 s)" bash -c "
  cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j$trabajos &&
  mkdir -p build/fuzz/corpus &&
  build/fuzz/fuzz/fuzz_fichero_datos -max_total_time=60 -max_len=40000 -print_final_stats=1 \
    build/fuzz/corpus fuzz/semillas 2>&1 | tail -n 12"

if [ -f cmake/mingw-w64.cmake ] && grep -q CMAKE_SYSTEM_NAME cmake/mingw-w64.cmake; then
  paso "Windows build of the core, tested under Wine" bash -c "
    cmake --preset windows >/dev/null && cmake --build --preset windows -j$trabajos &&
    ctest --preset windows -j$trabajos"
fi

echo
if [ ${#fallos[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${fallos[@]}"
  exit 1
fi
echo "All test runs passed."
