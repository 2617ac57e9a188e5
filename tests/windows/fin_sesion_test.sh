#!/usr/bin/env bash
# The Windows session ending (a logoff, a shutdown) while the list has an unsaved change: the
# deployed Ostrel.exe under Wine, a notice inserted through the dialog with real input, then
# `wineboot --end-session --force`, which sends every window WM_QUERYENDSESSION and
# WM_ENDSESSION as a logoff does. The program must save the change as Terminar saves it and end
# by itself, with no box that nobody could answer.
# Usage: fin_sesion_test.sh WINE DEPLOY_FOLDER FAKETIME_LIBRARY
. "$(dirname "$0")/wine_aparte.sh" "$1"
programa=$2
faketime=$3
[ -f "$faketime" ] || falla "no libfaketime at $faketime"

mkdir "$CARPETA/programa"
prefijo_nuevo
cp -r "$programa"/. "$CARPETA/programa/"
datos=$CARPETA/programa/Ostrel.DAT
escribe_avisos "$datos" "2027-06-01 3 0 0 0 Renovar el seguro"
antes=$(od -A n -t x1 "$datos")

pantalla_nueva
LD_PRELOAD=$faketime FAKETIME="@2027-03-20 10:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
  "$WINE" "$CARPETA/programa/Ostrel.exe" >"$CARPETA/programa.log" 2>&1 &
PROGRAMA=$!

# pulsa WINDOW DESIGN_WIDTH X Y: clicks the designed point X,Y of WINDOW.
pulsa() {
  local ventana=$1 ancho=$2 x=$3 y=$4 WIDTH HEIGHT X Y SCREEN WINDOW limite
  eval "$(xdotool getwindowgeometry --shell "$ventana")"
  x=$((x * WIDTH / ancho))
  y=$((y * WIDTH / ancho))
  xdotool mousemove --window "$ventana" "$x" "$y"
  limite=$((SECONDS + 10))
  until xdotool getmouselocation --shell | grep -qx "WINDOW=$ventana"; do
    [ $SECONDS -le $limite ] || falla "the pointer did not reach window $ventana"
    sleep 0.1
  done
  xdotool click 1
}

principal=$(espera_ventana 'Programa: "Ostrel"' 120)
pulsa "$principal" 742 55 17 # Insertar Aviso...
dialogo=$(espera_ventana 'Aviso' 30)
limite=$((SECONDS + 30)) # drawn: more than one colour, not just mapped
until [ "$(import -window "$dialogo" -format '%k' info: 2>/dev/null || echo 0)" -gt 1 ]; do
  [ $SECONDS -le $limite ] || falla "the dialog was not drawn within 30 s"
  sleep 0.1
done
pulsa "$dialogo" 442 116 282 # the text field
xdotool type --delay 40 "Fin de sesion"
pulsa "$dialogo" 442 370 100 # Aceptar
espera_sin_ventana 'Aviso' 30

timeout 120 "$WINE" wineboot --end-session --force >"$CARPETA/wineboot.log" 2>&1 &
limite=$((SECONDS + 90))
while kill -0 "$PROGRAMA" 2>/dev/null; do
  if xdotool search --onlyvisible --name '^Ostrel$' >/dev/null 2>&1; then
    falla "a box was shown while the session ended: $(ventanas_mostradas)"
  fi
  [ $SECONDS -le $limite ] || falla "the program did not end with the session"
  sleep 0.1
done
PROGRAMA=
[ "$(od -A n -t x1 -N 262 "$datos")" = "$antes" ] || falla "the first notice changed"
[ "$(stat -c %s "$datos")" -eq 524 ] || falla "the data file holds $(stat -c %s "$datos") bytes, not the inserted notice too"
grep -q "Fin de sesion" "$datos" || falla "the inserted notice is not in the data file"
echo "insert, then the session's end: saved, no box"
