#!/usr/bin/env bash
# Makes docs/ventana.png, the README's picture: the real main window over due, expired and
# ordinary notices, on an X server of its own (Xvfb), on a given day (libfaketime). The picture
# says its day (PNG comment "dia=AAAA-MM-DD"), so the test that compares the committed picture
# with what this script makes today (Captura.TheReadmePictureIsTheWindowAsItIsToday) can make it
# again on that day and allow for nothing else.
#   scripts/captura-ventana.sh [--dia AAAA-MM-DD] [--salida FICHERO.png] [OSTREL]
#     --dia     the day the window is shown on (default: today)
#     --salida  where the picture goes (default: docs/ventana.png)
#     OSTREL    the built program (default: build/ostrel/src/ostrel/Ostrel)
# Needs xvfb, xdotool, imagemagick and libfaketime.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
dia=$(date +%F)
salida=$raiz/docs/ventana.png
programa=$raiz/build/ostrel/src/ostrel/Ostrel
while [ $# -gt 0 ]; do
  case $1 in
    --dia) dia=$2; shift 2 ;;
    --salida) salida=$2; shift 2 ;;
    *) programa=$1; shift ;;
  esac
done
date -d "$dia" +%F >/dev/null || { echo "captura-ventana.sh: no es un día: $dia" >&2; exit 2; }
. "$raiz/tests/apoyo/apoyo.sh"
faketime=$(faketime_biblioteca) || { echo "captura-ventana.sh: falta libfaketime" >&2; exit 1; }
# The data file is written by the core's own writer: the test hands it over, a user's run takes
# the one of build/ostrel, built there if need be.
if [ -z "${OSTREL_ESCRIBE_AVISOS:-}" ]; then
  OSTREL_ESCRIBE_AVISOS=$raiz/build/ostrel/tests/apoyo/escribe_avisos
  [ -x "$OSTREL_ESCRIBE_AVISOS" ] || cmake --build "$raiz/build/ostrel" --target escribe_avisos >&2 ||
    { echo "captura-ventana.sh: falta escribe_avisos (cmake --preset ostrel)" >&2; exit 1; }
fi

carpeta=$(carpeta_temporal captura)
PID_XVFB=
pid=
terminar() {
  local estado=$?
  set +e
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  [ -n "$PID_XVFB" ] && kill "$PID_XVFB" 2>/dev/null && wait "$PID_XVFB" 2>/dev/null
  rm -rf "$carpeta"
  exit "$estado"
}
trap terminar EXIT
falla() {
  echo "captura-ventana.sh: $*" >&2
  exit 1
}
mkdir -p "$carpeta/programa" "$carpeta/casa/ejecucion"
chmod 700 "$carpeta/casa/ejecucion"
cp "$(realpath "$programa")" "$carpeta/programa/Ostrel"

# The notices around the day: days from it, advance, interval (0: no repeat), unit, text.
aviso() { echo "$(date -d "$dia $1 days" +%F) $2 $(($3 > 0)) $3 $4 $5"; }
{
  aviso +2 5 0 0 "Renovar el seguro del coche"
  aviso -19 3 1 1 "Reunión semanal del equipo"
  aviso -12 7 0 0 "Entregar la declaración trimestral"
  aviso +40 10 1 3 "Cumpleaños de Marta"
  aviso -45 2 0 0 "Llamar al fontanero"
  aviso +75 15 1 3 "Revisión de la caldera"
  aviso +9 3 10 0 "Regar las plantas del despacho"
  aviso +120 30 6 2 "Cambiar el aceite"
} | escribe_avisos "$carpeta/programa/Ostrel.DAT" || falla "no se pudo escribir el fichero de datos"

# An X server of its own.
pantalla_x "$carpeta" 2600x1600 || falla "Xvfb no arrancó"

# The program as a user has it, with nothing of the caller's: its own home, no session bus or
# sound server, the day fixed.
casa=$carpeta/casa
env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none \
  HOME="$casa" XDG_DATA_HOME="$casa/datos" XDG_CONFIG_HOME="$casa/config" \
  XDG_CACHE_HOME="$casa/cache" XDG_RUNTIME_DIR="$casa/ejecucion" \
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent PULSE_SERVER="unix:$carpeta/sin-sonido" \
  LANG=C.UTF-8 TZ=UTC LD_PRELOAD="$faketime" FAKETIME="@$dia 12:00:00" \
  ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
  FAKETIME_DONT_FAKE_MONOTONIC=1 "$carpeta/programa/Ostrel" >"$carpeta/programa.log" 2>&1 &
pid=$!

# The main window, then the alert that comes once the window has been shown over its rows.
visible() { # TITLE: prints the id of the shown window of that title
  kill -0 "$pid" 2>/dev/null || falla "Ostrel terminó: $(cat "$carpeta/programa.log")"
  local ventana
  ventana=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
  [ -n "$ventana" ] && echo "$ventana"
}
espera() { espera_hasta 60 visible "$1" || falla "no apareció la ventana \"$1\" en 60 s"; }
ventana=$(espera 'Programa: "Ostrel"')
# The alert opens centred over the window it belongs to: answered first, as the user does.
caja=$(espera 'Ostrel')
# Where the box lies over the window, and what it shows: until the window has drawn itself
# there again, the screen still holds the box's pixels.
eval "$(xdotool getwindowgeometry --shell "$ventana" | sed 's/^/V/')"
eval "$(xdotool getwindowgeometry --shell "$caja" | sed 's/^/C/')"
zona=${CWIDTH}x${CHEIGHT}+$((CX - VX))+$((CY - VY))
import -window "$caja" "$carpeta/caja.png"
xdotool windowfocus --sync "$caja" key Return
limite=$((SECONDS + 60))
while xdotool search --onlyvisible --name '^Ostrel$' >/dev/null 2>&1; do
  [ $SECONDS -le $limite ] || falla "la alerta no se cerró en 60 s"
  sleep 0.1
done
while :; do
  [ $SECONDS -le $limite ] || falla "la ventana no se dibujó donde estaba la alerta en 60 s"
  import -window "$ventana" "$carpeta/a.png"
  convert "$carpeta/a.png" -crop "$zona" +repage "$carpeta/zona.png"
  [ "$(compare -metric AE "$carpeta/caja.png" "$carpeta/zona.png" null: 2>&1)" != 0 ] && break
done
# Taken when two takes in a row are the same picture: the window has drawn all it will.
limite=$((SECONDS + 60))
import -window "$ventana" "$carpeta/a.png"
while :; do
  [ $SECONDS -le $limite ] || falla "la ventana no dejó de cambiar en 60 s"
  import -window "$ventana" "$carpeta/b.png"
  [ "$(compare -metric AE "$carpeta/a.png" "$carpeta/b.png" null: 2>&1)" = 0 ] && break
  mv "$carpeta/b.png" "$carpeta/a.png"
done
# The day in the picture; no time stamps, so the same window makes the same file.
convert "$carpeta/b.png" -set comment "dia=$dia" \
  -define png:exclude-chunks=date,time "$salida"
echo "$salida"
