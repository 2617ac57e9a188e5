#!/usr/bin/env bash
# Real input on the deployed Ostrel.exe under Wine, on an X server of its own, through XTEST
# (xdotool) as a person would, on a fixed day (libfaketime): the steps of
# tests/apoyo/pasos_humo.sh, which the Linux build takes too (tests/x11/humo_test.sh), against
# the same expected data file.
# Usage: humo_test.sh WINE DEPLOY_FOLDER EXPECTED.DAT FAKETIME_LIBRARY
. "$(dirname "$0")/wine_aparte.sh" "$1"
programa=$2
esperado=$3
faketime=$4
[ -f "$faketime" ] || falla "no libfaketime at $faketime"

mkdir "$CARPETA/programa"
prefijo_nuevo
cp -r "$programa"/. "$CARPETA/programa/"
datos=$CARPETA/programa/Ostrel.DAT
escribe_avisos "$datos" \
  "2027-03-22 5 0 0 0 Revisar la caldera" \
  "2027-06-01 3 0 0 0 Renovar el seguro" \
  "2027-12-24 10 1 1 3 Nochebuena" # the first due on the day of the test

pantalla_nueva
echo "Bell() shell \"echo pitido >>$CARPETA/pitidos\"" >"$CARPETA/xkbevd.cfg"
xkbevd -cfg "$CARPETA/xkbevd.cfg" >"$CARPETA/xkbevd.log" 2>&1 &
PID_XKBEVD=$!
trap 'estado=$?; kill "$PID_XKBEVD" 2>/dev/null || true; al_salir "$estado"' EXIT

LD_PRELOAD=$faketime FAKETIME="@2027-03-20 10:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
  "$WINE" "$CARPETA/programa/Ostrel.exe" >"$CARPETA/programa.log" 2>&1 &
PROGRAMA=$!

. "$(dirname "$0")/../apoyo/pasos_humo.sh"
