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
# and what the step left to tell: a test run's JUnit file (build/logs/<step>.xml, which
# `pruebas` writes) gives the count and the failed tests by name, so a run whose logs are gone
# still says what failed; a step may also leave a line of its own in build/logs/<step>.dicho.
paso() {
  local nombre=$1 inicio=$SECONDS estado resumen=""
  local log=$logs/$1.log junit=$PWD/$logs/$1.xml dicho=$logs/$1.dicho
  shift
  rm -f "$junit" "$dicho"
  printf '%-12s ' "$nombre"
  "$@" >"$log" 2>&1
  estado=$?
  [ -s "$junit" ] && resumen=$(python3 scripts/resumen_pruebas.py "$junit" 2>>"$log")
  [ -s "$dicho" ] && resumen="${resumen:+$resumen, }$(head -n 1 "$dicho")"
  if [ "$estado" -eq 0 ]; then
    printf 'ok      %4ds  %s\n' $((SECONDS - inicio)) "$resumen"
  else
    printf 'FAILED  %4ds  %s  (exit %d, log: %s)\n' $((SECONDS - inicio)) "$resumen" "$estado" "$log"
    fallos+=("$nombre")
  fi
  return 0
}

# ctest on a configured preset, its results in the step's JUnit file; more arguments go to ctest.
pruebas() {
  ctest --preset "$1" -j"$trabajos" --output-junit "$junit" "${@:2}"
}

# A CMake preset configured (warnings are errors here), built and tested; more arguments go to
# ctest.
preset() {
  local nombre=$1
  shift
  cmake --preset "$nombre" -DOSTREL_WERROR=ON && cmake --build --preset "$nombre" -j"$trabajos" &&
    pruebas "$nombre" "$@"
}

# The Windows build's tests, under Wine; the test prefix's server (kept a while for the next
# program) ends with the step. Where it is, CMake writes beside the build (cmake/wine.cmake).
windows() {
  local estado=0 OSTREL_WINESERVER OSTREL_WINEPREFIX
  preset "$@" || estado=$?
  if [ -f "build/$1/wine-rutas.sh" ]; then
    . "build/$1/wine-rutas.sh"
    WINEPREFIX=$OSTREL_WINEPREFIX "$OSTREL_WINESERVER" -k 2>/dev/null &&
      WINEPREFIX=$OSTREL_WINEPREFIX "$OSTREL_WINESERVER" -w
  fi
  return $estado
}

# Qt for mingw-w64 from Debian's qt6-base source, built once per machine and kept outside the
# clone: the kit script says its folder alone on stdout, kept here for the next step.
kit_windows() {
  scripts/kit-qt-windows.sh >"$logs/kit-windows.carpeta"
}

# The program for Windows with that kit: Ostrel.exe, its deploy folder, window tests, real-input
# smoke, installer and zip, under Wine.
windows_qt() {
  OSTREL_KIT_QT=$(cat "$logs/kit-windows.carpeta" 2>/dev/null)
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
  local artefactos=build/fuzz/artefactos desde estado
  cmake --preset fuzz -DOSTREL_WERROR=ON && cmake --build --preset fuzz -j"$trabajos" &&
    mkdir -p build/fuzz/corpus build/fuzz/corpus-ultimo-juicio build/fuzz/corpus-copia \
      build/fuzz/corpus-recuperacion build/fuzz/corpus-marcas build/fuzz/corpus-ics \
      build/fuzz/corpus-peticion "$artefactos" || return 1
  desde=$(date +%s)
  build/fuzz/fuzz/fuzz_fichero_datos -max_total_time=60 -max_len=40000 -print_final_stats=1 \
    -artifact_prefix="$artefactos/" build/fuzz/corpus fuzz/semillas &&
    build/fuzz/fuzz/fuzz_ultimo_juicio -max_total_time=30 -max_len=64 -print_final_stats=1 \
      -artifact_prefix="$artefactos/" build/fuzz/corpus-ultimo-juicio fuzz/semillas-ultimo-juicio &&
    build/fuzz/fuzz/fuzz_copia_seguridad -max_total_time=30 -max_len=80000 -print_final_stats=1 \
      -artifact_prefix="$artefactos/" build/fuzz/corpus-copia &&
    build/fuzz/fuzz/fuzz_recuperacion -max_total_time=30 -max_len=80000 -print_final_stats=1 \
      -artifact_prefix="$artefactos/" build/fuzz/corpus-recuperacion fuzz/semillas-recuperacion &&
    build/fuzz/fuzz/fuzz_marcas -max_total_time=30 -max_len=16000 -print_final_stats=1 \
      -artifact_prefix="$artefactos/" build/fuzz/corpus-marcas fuzz/semillas-marcas &&
    build/fuzz/fuzz/fuzz_importacion_ics -max_total_time=30 -max_len=16000 -print_final_stats=1 \
      -artifact_prefix="$artefactos/" build/fuzz/corpus-ics fuzz/semillas-ics &&
    build/fuzz/fuzz/fuzz_peticion_adelante -max_total_time=20 -max_len=512 -print_final_stats=1 \
      -artifact_prefix="$artefactos/" build/fuzz/corpus-peticion fuzz/semillas-peticion-adelante
  estado=$?
  find "$artefactos" -type f -newermt "@$desde" | head -n 1 | sed 's/^/found /' >"$dicho"
  return $estado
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
paso x11 pruebas ostrel -L x11
paso tidy tidy
paso sanitizers preset sanitizers
paso fuzz fuzz
paso windows windows windows
paso tidy-windows tidy_windows
paso kit-windows kit_windows
paso windows-qt windows_qt

if [ ${#fallos[@]} -gt 0 ]; then
  echo "FAILED: ${fallos[*]}"
  exit 1
fi
echo "All steps passed."
