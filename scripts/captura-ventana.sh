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
faketime=
for candidata in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
  [ -e "$candidata" ] && faketime=$candidata && break
done
[ -n "$faketime" ] || { echo "captura-ventana.sh: falta libfaketime" >&2; exit 1; }

carpeta=$(mktemp -d)
pid_x=
pid=
terminar() {
  local estado=$?
  set +e
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  [ -n "$pid_x" ] && kill "$pid_x" 2>/dev/null && wait "$pid_x" 2>/dev/null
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

# One 262-byte record: day, month, year (16-bit little-endian), advance, repeat, interval, unit,
# the text's length and its Windows-1252 bytes padded to 100, then 151 reserved bytes.
byte() { printf "\\x$(printf %02x "$1")"; }
le16() { byte $(($1 & 255)); byte $(($1 >> 8)); }
registro() { # days from the day, advance, interval (0: no repeat), unit, text
  local fecha
  fecha=$(date -d "$dia $1 days" +%F)
  local antelacion=$2 intervalo=$3 unidad=$4 texto=$5
  le16 $((10#$(date -d "$fecha" +%d))); le16 $((10#$(date -d "$fecha" +%m))); le16 "$(date -d "$fecha" +%Y)"
  byte "$antelacion"; byte $((intervalo > 0)); byte "$intervalo"; byte "$unidad"
  local bytes; bytes=$(printf '%s' "$texto" | iconv -f UTF-8 -t CP1252 | wc -c)
  byte "$bytes"; printf '%s' "$texto" | iconv -f UTF-8 -t CP1252
  head -c $((100 - bytes + 151)) /dev/zero
}
{
  registro +2 5 0 0 "Renovar el seguro del coche"
  registro -19 3 1 1 "Reunión semanal del equipo"
  registro -12 7 0 0 "Entregar la declaración trimestral"
  registro +40 10 1 3 "Cumpleaños de Marta"
  registro -45 2 0 0 "Llamar al fontanero"
  registro +75 15 1 3 "Revisión de la caldera"
  registro +9 3 10 0 "Regar las plantas del despacho"
  registro +120 30 6 2 "Cambiar el aceite"
} >"$carpeta/programa/Ostrel.DAT"

# An X server of its own.
mkfifo "$carpeta/pantalla"
Xvfb -displayfd 3 -screen 0 2600x1600x24 -nolisten tcp 3>"$carpeta/pantalla" \
  >"$carpeta/xvfb.log" 2>&1 &
pid_x=$!
read -r -t 30 numero <"$carpeta/pantalla" || falla "Xvfb no arrancó: $(cat "$carpeta/xvfb.log")"
export DISPLAY=:$numero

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
espera() { # TITLE: the id of the shown window of that title, within 60 s
  local limite=$((SECONDS + 60)) ventana
  while [ $SECONDS -le $limite ]; do
    kill -0 "$pid" 2>/dev/null || falla "Ostrel terminó: $(cat "$carpeta/programa.log")"
    ventana=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [ -n "$ventana" ] && { echo "$ventana"; return 0; }
    sleep 0.1
  done
  falla "no apareció la ventana \"$1\" en 60 s"
}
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
