#!/usr/bin/env bash
# The due alert of the deployed Ostrel.exe under Wine belongs to the main window: Wine makes an
# owned window transient for its owner on the X server (so the window manager keeps it above
# that window) and leaves it off the taskbar; a box without an owner got a taskbar button of
# its own and could go behind the window it blocks.
# Usage: caja_test.sh WINE DEPLOY_FOLDER FAKETIME_LIBRARY
. "$(dirname "$0")/wine_aparte.sh" "$1"
programa=$2
faketime=$3
[ -f "$faketime" ] || falla "no libfaketime at $faketime"

prefijo_nuevo
mkdir "$CARPETA/programa"
cp -r "$programa"/. "$CARPETA/programa/"
escribe_avisos "$CARPETA/programa/Ostrel.DAT" "2027-03-22 5 0 0 0 Renovar el seguro" # due
pantalla_nueva

LD_PRELOAD=$faketime FAKETIME="@2027-03-20 10:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
  "$WINE" "$CARPETA/programa/Ostrel.exe" >>"$CARPETA/programa.log" 2>&1 &
PROGRAMA=$!
principal=$(espera_ventana 'Programa: "Ostrel"' 120)
caja=$(espera_ventana 'Ostrel' 60)

duena=$(xprop -id "$caja" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
[ -n "$duena" ] && [ $((duena)) -eq $((principal)) ] ||
  falla "the alert is transient for \"${duena:-nothing}\", not the main window $(printf '0x%x' "$principal")"
xprop -id "$caja" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
  falla "the alert asks for a taskbar button of its own: $(xprop -id "$caja" _NET_WM_STATE)"

xdotool windowfocus --sync "$caja" key Return
espera_sin_ventana 'Ostrel' 30
xdotool mousemove --window "$principal" 690 17 click 1 # Terminar
limite=$((SECONDS + 60))
while kill -0 "$PROGRAMA" 2>/dev/null; do
  [ $SECONDS -le $limite ] || falla "the program did not end after Terminar"
  sleep 0.1
done
echo "the alert is owned by the main window: transient for it, no taskbar button"
