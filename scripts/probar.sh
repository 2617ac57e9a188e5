#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test: the program and its tests, the core
# under AddressSanitizer + UndefinedBehaviorSanitizer, a bounded fuzzing run, and the Windows
# build of the core under Wine, and the Windows program (Qt kit built once per machine) under Wine.
#
# One line per step; each step's whole output goes to build/logs/<step>.log, which a failing
# step names. To add a step: paso <name> <command...> (a name fit for a file name).
set -uo pipefail
cd "$(dirname "$0")/.."

logs=build/logs
mkdir -p "$logs"
# At most six jobs: the build is small and the tests share the machine's display and disk.
trabajos=$(nproc)
[ "$trabajos" -gt 6 ] && trabajos=6
fallos=()

# The window tests start Qt, which wants a private runtime folder; a desktop session has one.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-runtime.XXXXXX")
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR

# Runs one step with its output in its log, then prints one line: the outcome, the time taken
# and, for a test run, ctest's count.
paso() {
  local nombre=$1 log=$logs/$1.log inicio=$SECONDS estado resumen=""
  shift
  printf '%-12s ' "$nombre"
  "$@" >"$log" 2>&1
  estado=$?
  # ctest's "100% tests passed, 0 tests failed out of 118", as "118 tests".
  resumen=$(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$log" |
    tail -n 1 | awk '{ print ($1 == 0 ? $2 " tests" : $1 " of " $2 " tests failed") }')
  # libFuzzer's "Test unit written to <file>": what it found, to reproduce.
  local artefacto
  artefacto=$(sed -n 's/^.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
  [ -n "$artefacto" ] && resumen="found $artefacto"
  # ctest's "The following tests FAILED:" list, by name: the step's line tells which, so a run
  # whose logs are gone still says what failed.
  local fallidas
  fallidas=$(sed -n '/^The following tests FAILED:$/,/^$/s/^[[:space:]]*[0-9]* - \(.*\)$/\1/p' "$log" |
    head -n 5 | paste -sd ';' | sed 's/;/; /g')
  [ -n "$fallidas" ] && resumen="$resumen: $fallidas"
  if grep -q 'tests did not run' "$log"; then
    resumen="$resumen, $(grep -cE '^[[:space:]]*[0-9]+ - .*\((Skipped|Disabled|Not Run)\)' "$log") skipped"
  fi
  if [ "$estado" -eq 0 ]; then
    printf 'ok      %4ds  %s\n' $((SECONDS - inicio)) "$resumen"
  else
    printf 'FAILED  %4ds  %s  (exit %d, log: %s)\n' $((SECONDS - inicio)) "$resumen" "$estado" "$log"
    fallos+=("$nombre")
  fi
  return 0
}

# A CMake preset configured (warnings are errors here), built and tested; more arguments go to
# ctest.
preset() {
  local nombre=$1
  shift
  cmake --preset "$nombre" -DOSTREL_WERROR=ON && cmake --build --preset "$nombre" -j"$trabajos" &&
    ctest --preset "$nombre" -j"$trabajos" "$@"
}

# The Windows build's tests, under Wine; the test prefix's server (kept a while for the next
# program) ends with the step.
windows() {
  local estado=0 servidor
  preset "$@" || estado=$?
  servidor=$(dirname "$(sed -n 's/^OSTREL_WINE:FILEPATH=//p' "build/$1/CMakeCache.txt")")/wineserver
  if [ -x "$servidor" ] && WINEPREFIX=$PWD/build/$1/wine "$servidor" -k 2>/dev/null; then
    WINEPREFIX=$PWD/build/$1/wine "$servidor" -w
  fi
  return $estado
}

# The program for Windows: Qt for mingw-w64 from Debian's qt6-base source (built once per machine
# and kept outside the clone; its folder is the kit step's last line), then Ostrel.exe, its
# deploy folder, window tests, real-input smoke, installer and zip, under Wine.
windows_qt() {
  OSTREL_KIT_QT=$(tail -n 1 "$logs/kit-windows.log")
  if [ ! -f "$OSTREL_KIT_QT/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    echo "No Qt kit for Windows: see $logs/kit-windows.log"
    return 1
  fi
  export OSTREL_KIT_QT
  windows windows-programa
}

# A bounded fuzzing run. What it finds (crash-*, leak-*, timeout-*, oom-*) is written under
# build/fuzz/artefactos, never into the clone, and fails the step, whose line names it.
fuzz() {
  local artefactos=build/fuzz/artefactos
  cmake --preset fuzz -DOSTREL_WERROR=ON && cmake --build --preset fuzz -j"$trabajos" &&
    mkdir -p build/fuzz/corpus build/fuzz/corpus-ultimo-juicio build/fuzz/corpus-marcas \
      "$artefactos" || return 1
  build/fuzz/fuzz/fuzz_fichero_datos -max_total_time=60 -max_len=40000 -print_final_stats=1 \
    -artifact_prefix="$artefactos/" build/fuzz/corpus fuzz/semillas &&
    build/fuzz/fuzz/fuzz_ultimo_juicio -max_total_time=30 -max_len=64 -print_final_stats=1 \
      -artifact_prefix="$artefactos/" build/fuzz/corpus-ultimo-juicio fuzz/semillas-ultimo-juicio &&
    mkdir -p build/fuzz/corpus-copia &&
    build/fuzz/fuzz/fuzz_copia_seguridad -max_total_time=30 -max_len=80000 -print_final_stats=1 \
      -artifact_prefix="$artefactos/" build/fuzz/corpus-copia &&
    mkdir -p build/fuzz/corpus-recuperacion &&
    build/fuzz/fuzz/fuzz_recuperacion -max_total_time=30 -max_len=80000 -print_final_stats=1 \
      -artifact_prefix="$artefactos/" build/fuzz/corpus-recuperacion fuzz/semillas-recuperacion &&
    build/fuzz/fuzz/fuzz_marcas -max_total_time=30 -max_len=16000 -print_final_stats=1 \
      -artifact_prefix="$artefactos/" build/fuzz/corpus-marcas fuzz/semillas-marcas
}

# Every source laid out as .clang-format says.
formato() {
  find src tests fuzz bench \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 clang-format --dry-run --Werror
}

# clang-tidy's checks (.clang-tidy) on the core, over a build's compile commands (default: the
# program's). run-clang-tidy always colours its output: the log gets it plain, without the
# per-file tallies.
tidy() {
  run-clang-tidy -p "${1:-build/ostrel}" -j"$trabajos" -quiet "${@:2}" 'src/(avisos|lista)/' 2>&1 |
    sed -e 's/\x1b\[[0-9;]*m//g' -e '/^[0-9]* warnings generated\.$/d'
}

# The same on the Windows build, for its own files and _WIN32 branches. clang takes the target
# from the cross compiler's name but does not find its C++ library: pass the compiler's folders.
tidy_windows() {
  local carpetas
  carpetas=$(x86_64-w64-mingw32-g++-posix -E -x c++ -v /dev/null 2>&1 |
    sed -n '/^#include <...> search starts here:$/,/^End of search list\.$/s/^ \(.*\/c++.*\)$/\1/p')
  [ -n "$carpetas" ] || return 1
  tidy build/windows $(printf -- '-extra-arg=-isystem%s ' $carpetas)
}

paso dependencias scripts/dependencias.sh --pruebas
if [ ${#fallos[@]} -gt 0 ]; then
  echo "Could not install what the build needs: see $logs/dependencias.log"
  exit 1
fi
paso formato formato
paso ostrel preset ostrel -LE x11
# The real program under Xvfb, bare and under openbox; every case has an X server of its own.
paso x11 ctest --preset ostrel -j"$trabajos" -L x11
paso tidy tidy
paso sanitizers preset sanitizers
paso fuzz fuzz
paso windows windows windows
paso tidy-windows tidy_windows
paso kit-windows scripts/kit-qt-windows.sh
paso windows-qt windows_qt

if [ ${#fallos[@]} -gt 0 ]; then
  echo "FAILED: ${fallos[*]}"
  exit 1
fi
echo "All steps passed."
