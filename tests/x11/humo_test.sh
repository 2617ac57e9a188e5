#!/usr/bin/env bash
# Real input on the Linux build's Ostrel on an X server of its own, through XTEST (xdotool) as a
# person would, on a fixed day (libfaketime): the steps of tests/apoyo/pasos_humo.sh, which the
# Windows build takes under Wine too (tests/windows/humo_test.sh), against the same expected
# data file. The program has nothing of the caller's: its own home, no session bus, the C
# locale; of Qt's settings only the scale (QT_SCALE_FACTOR) is handed on.
# Usage: humo_test.sh OSTREL EXPECTED.DAT
set -euo pipefail
. "$(dirname "$0")/../apoyo/apoyo.sh"
programa=$1
esperado=$2
CARPETA=$(carpeta_temporal ostrel-humo)
PID_XVFB=
PID_XKBEVD=
PROGRAMA=
al_salir() {
  local estado=$? pid
  set +e
  for pid in "$PROGRAMA" "$PID_XKBEVD" "$PID_XVFB"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$CARPETA"
  exit "$estado"
}
trap al_salir EXIT
falla() {
  echo "FAILED: $*" >&2
  exit 1
}
faketime=$(faketime_biblioteca) || falla "no libfaketime"

escala=${QT_SCALE_FACTOR:-}
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p')
[ -n "$escala" ] && export QT_SCALE_FACTOR=$escala
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=
export HOME=$CARPETA XDG_CONFIG_HOME=$CARPETA/config XDG_DATA_HOME=$CARPETA/datos
export XDG_CACHE_HOME=$CARPETA/cache XDG_RUNTIME_DIR=$CARPETA/ejecucion
mkdir -m 700 "$XDG_RUNTIME_DIR"

mkdir "$CARPETA/programa"
cp "$programa" "$CARPETA/programa/Ostrel"
datos=$CARPETA/programa/Ostrel.DAT
escribe_avisos "$datos" \
  "2027-03-22 5 0 0 0 Revisar la caldera" \
  "2027-06-01 3 0 0 0 Renovar el seguro" \
  "2027-12-24 10 1 1 3 Nochebuena" # the first due on the day of the test

pantalla_x "$CARPETA" 1280x1024 || falla "Xvfb did not start"
echo "Bell() shell \"echo pitido >>$CARPETA/pitidos\"" >"$CARPETA/xkbevd.cfg"
xkbevd -cfg "$CARPETA/xkbevd.cfg" >"$CARPETA/xkbevd.log" 2>&1 &
PID_XKBEVD=$!

LD_PRELOAD=$faketime FAKETIME="@2027-03-20 10:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
  "$CARPETA/programa/Ostrel" >"$CARPETA/programa.log" 2>&1 &
PROGRAMA=$!

. "$(dirname "$0")/../apoyo/pasos_humo.sh"
