#!/usr/bin/env bash
# A second launch of the deployed Ostrel.exe under Wine while the first runs on the same list:
# the second ends (status 0) without a window of its own, and the first is still the one window.
# Usage: segunda_test.sh WINE DEPLOY_FOLDER FAKETIME_LIBRARY
. "$(dirname "$0")/wine_aparte.sh" "$1"
programa=$2
faketime=$3
[ -f "$faketime" ] || falla "no libfaketime at $faketime"

prefijo_nuevo
mkdir "$CARPETA/programa"
cp -r "$programa"/. "$CARPETA/programa/"
escribe_avisos "$CARPETA/programa/Ostrel.DAT" "2027-06-01 3 0 0 0 Renovar el seguro" # not due
pantalla_nueva

arranca() {
  LD_PRELOAD=$faketime FAKETIME="@2027-03-20 10:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$WINE" "$CARPETA/programa/Ostrel.exe" >>"$CARPETA/programa-$1.log" 2>&1 &
}
arranca primera
PROGRAMA=$!
principal=$(espera_ventana 'Programa: "Ostrel"' 120)

arranca segunda
SEGUNDA=$!
trap 'estado=$?; kill "$SEGUNDA" 2>/dev/null || true; al_salir "$estado"' EXIT
limite=$((SECONDS + 60))
while kill -0 "$SEGUNDA" 2>/dev/null; do
  [ $SECONDS -le $limite ] ||
    falla "the second launch did not end; shown: $(ventanas_mostradas)"
  sleep 0.1
done
wait "$SEGUNDA" || falla "the second launch ended with status $?"
cuantas=$(xdotool search --onlyvisible --name '^Programa: "Ostrel"' 2>/dev/null | wc -l)
[ "$cuantas" -eq 1 ] || falla "$cuantas main windows; shown: $(ventanas_mostradas)"
kill -0 "$PROGRAMA" 2>/dev/null || falla "the first copy ended"

xdotool mousemove --window "$principal" 690 17 click 1 # Terminar
limite=$((SECONDS + 60))
while kill -0 "$PROGRAMA" 2>/dev/null; do
  [ $SECONDS -le $limite ] || falla "the program did not end after Terminar"
  sleep 0.1
done
echo "the second launch ended; one main window"
