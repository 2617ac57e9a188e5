# Sourced by the tests of the deployed Windows program: a fresh Wine prefix set to Windows 10
# and an X server of their own, both inside the test's temporary folder, and an English C
# locale, so the program has nothing to go on but what it carries.
#
#   . wine_aparte.sh WINE        (the path of wine64 or wine)
#   prefijo_nuevo                WINEPREFIX=$CARPETA/wine, nothing of the caller's WINEPATH
#   pantalla_nueva               DISPLAY=:n of a new Xvfb
# and what tests/apoyo/apoyo.sh gives: espera_ventana, espera_sin_ventana, escribe_avisos...
# Everything started here ends, by its id, when the test's shell exits.

set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../apoyo/apoyo.sh"

WINESERVER=$(dirname "$1")/wineserver
[ -x "$WINESERVER" ] || WINESERVER=wineserver
CARPETA=$(carpeta_temporal ostrel-wine)
# "$WINE" starts a program as the build's tests do (cmake/ejecuta-wine.sh: the prefix made if it
# is not there, one server kept for the programs that come), but the server waits one second
# for the next one, so that `wineserver -w` still means everything ended.
WINE=$CARPETA/wine.sh
printf '#!/bin/sh\nexec sh "%s" --espera 1 "%s" "$@"\n' \
  "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../cmake" && pwd)/ejecuta-wine.sh" "$1" >"$WINE"
chmod +x "$WINE"
PID_XVFB=
PROGRAMA=
DICHO=

unset WINEPATH DISPLAY WAYLAND_DISPLAY
# Nor any Qt setting of the caller's: the manager would hand them on to the Windows program.
unset $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p')
export LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=
export HOME=$CARPETA XDG_CONFIG_HOME=$CARPETA/config XDG_DATA_HOME=$CARPETA/datos
export XDG_CACHE_HOME=$CARPETA/cache
export WINEPREFIX=$CARPETA/wine WINEDEBUG=-all,err+module WINEDLLOVERRIDES="mscoree,mshtml="

al_salir() {
  # Nothing of the test may outlive it: a server or program left behind would hold the test
  # runner's output open and turn a failure into a hang. Each step runs whatever the one
  # before it did, so no failing step may end the clean-up. A step that failed without a word
  # (set -e) is still told. Usage: al_salir [STATUS] (default: the exit status).
  local estado=${1:-$?}
  set +e
  [ "$estado" -ne 0 ] && [ -z "$DICHO" ] && echo "FAILED: a step ended with status $estado and said nothing" >&2
  [ -n "$PROGRAMA" ] && kill "$PROGRAMA" 2>/dev/null
  "$WINESERVER" -k 2>/dev/null && timeout 30 "$WINESERVER" -w
  if [ -n "$PID_XVFB" ]; then
    kill "$PID_XVFB" 2>/dev/null
    wait "$PID_XVFB" 2>/dev/null
  fi
  rm -rf "$CARPETA"
}
trap al_salir EXIT

falla() {
  echo "FAILED: $*" >&2
  DICHO=1
  exit 1
}

prefijo_nuevo() {
  # Made without a display, so nothing asks anything; Qt 6 wants at least Windows 10. Wine's
  # own words go to a log, which a failure shows.
  local registro=$CARPETA/prefijo.log
  env -u DISPLAY "$WINE" reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f \
    >"$registro" 2>&1 || falla "making the prefix ended with status $?: $(cat "$registro")"
  "$WINESERVER" -w
  # The whole answer first: a grep -q that matched and left would fail the writer (pipefail).
  grep -q 'Windows 10\.' <<<"$(env -u DISPLAY "$WINE" cmd /c ver 2>/dev/null)" ||
    falla "the Wine prefix does not report Windows 10"
  "$WINESERVER" -w # the next start, with a display, gets a server of its own
}

pantalla_nueva() {
  pantalla_x "$CARPETA" 1280x1024 || falla "Xvfb did not start"
}
