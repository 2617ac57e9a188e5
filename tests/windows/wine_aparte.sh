# Sourced by the tests of the deployed Windows program: a fresh Wine prefix set to Windows 10
# and an X server of their own, both inside the test's temporary folder, and an English C
# locale, so the program has nothing to go on but what it carries.
#
#   . wine_aparte.sh WINE        (the path of wine64 or wine)
#   prefijo_nuevo                WINEPREFIX=$CARPETA/wine, nothing of the caller's WINEPATH
#   pantalla_nueva               DISPLAY=:n of a new Xvfb
#   espera_ventana TITULO [S]    prints the id of the shown window with that title (deadline S);
#                                fails at once when the process $PROGRAMA (if set) has ended
#   espera_sin_ventana TITULO [S]
# Everything started here ends, by its id, when the test's shell exits.

set -euo pipefail

WINESERVER=$(dirname "$1")/wineserver
[ -x "$WINESERVER" ] || WINESERVER=wineserver
CARPETA=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-wine-XXXXXX")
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
  local fifo=$CARPETA/pantalla
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$CARPETA/xvfb.log" 2>&1 &
  PID_XVFB=$!
  local numero
  read -r -t 30 numero <"$fifo" || falla "Xvfb did not start (log: $(cat "$CARPETA/xvfb.log"))"
  export DISPLAY=:$numero
}

# xdotool search, polled until the deadline (seconds); the window must be mapped.
espera_ventana() {
  local titulo=$1 plazo=${2:-60} limite ventana
  limite=$((SECONDS + plazo))
  while [ $SECONDS -le $limite ]; do
    ventana=$(xdotool search --onlyvisible --name "^${titulo}\$" 2>/dev/null | head -n1) || true
    if [ -n "$ventana" ]; then
      echo "$ventana"
      return 0
    fi
    if [ -n "$PROGRAMA" ] && ! kill -0 "$PROGRAMA" 2>/dev/null; then
      falla "the program ended before showing \"$titulo\""
    fi
    sleep 0.1
  done
  falla "no window \"$titulo\" within ${plazo} s; shown: $(ventanas_mostradas)"
}

espera_sin_ventana() {
  local titulo=$1 plazo=${2:-60} limite
  limite=$((SECONDS + plazo))
  while [ $SECONDS -le $limite ]; do
    xdotool search --onlyvisible --name "^${titulo}\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  falla "window \"$titulo\" still shown after ${plazo} s"
}

ventanas_mostradas() {
  local v
  for v in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    printf '"%s" ' "$(xdotool getwindowname "$v" 2>/dev/null)"
  done
}

# One 262-byte notice record as the data file holds it, on stdout:
# registro_aviso DIA MES ANO ANTELACION REPETICION UNIDAD TEXTO (REPETICION 0: does not repeat)
registro_aviso() {
  local dia=$1 mes=$2 ano=$3 antelacion=$4 repeticion=$5 unidad=$6 texto=$7
  local repetir=0
  [ "$repeticion" -gt 0 ] && repetir=1
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x\\x%02x\\x%02x\\x%02x\\x%02x\\x%02x\\x%02x\\x%02x' \
    $((dia & 255)) $((dia >> 8)) $((mes & 255)) $((mes >> 8)) $((ano & 255)) $((ano >> 8)) \
    "$antelacion" "$repetir" "$repeticion" "$unidad" "${#texto}")"
  printf '%s' "$texto"
  head -c $((100 - ${#texto} + 151)) /dev/zero
}
