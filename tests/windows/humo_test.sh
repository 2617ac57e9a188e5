#!/usr/bin/env bash
# Real input on the deployed Ostrel.exe under Wine, on an X server of its own, through XTEST
# (xdotool) as a person would, on a fixed day (libfaketime): it starts with a due notice (the
# alert, and a bell request that reaches the X server), a notice is inserted with the dialog,
# another deleted through the context menu, and Terminar saves. The data file must then hold
# the bytes the Linux build writes for the same steps: humo_esperado.DAT, which the Linux run of
# this same script (--linux, in the Linux build's tests) checks too.
# Usage: humo_test.sh WINE DEPLOY_FOLDER EXPECTED.DAT FAKETIME_LIBRARY
#        humo_test.sh --linux OSTREL_BINARY EXPECTED.DAT FAKETIME_LIBRARY
modo=wine
if [ "$1" = "--linux" ]; then
  modo=linux
  shift
  set -- /bin/false "$@"
fi
. "$(dirname "$0")/wine_aparte.sh" "$1"
programa=$2
esperado=$3
faketime=$4
[ -f "$faketime" ] || falla "no libfaketime at $faketime"

mkdir "$CARPETA/programa"
if [ "$modo" = wine ]; then
  prefijo_nuevo
  cp -r "$programa"/. "$CARPETA/programa/"
  orden=("$WINE" "$CARPETA/programa/Ostrel.exe")
else
  cp "$programa" "$CARPETA/programa/Ostrel"
  orden=("$CARPETA/programa/Ostrel")
  export QT_QPA_PLATFORM=xcb
fi
datos=$CARPETA/programa/Ostrel.DAT
{
  registro_aviso 22 3 2027 5 0 0 "Revisar la caldera" # due on the day of the test
  registro_aviso 1 6 2027 3 0 0 "Renovar el seguro"
  registro_aviso 24 12 2027 10 1 3 "Nochebuena"
} >"$datos"

pantalla_nueva
echo "Bell() shell \"echo pitido >>$CARPETA/pitidos\"" >"$CARPETA/xkbevd.cfg"
xkbevd -cfg "$CARPETA/xkbevd.cfg" >"$CARPETA/xkbevd.log" 2>&1 &
PID_XKBEVD=$!
trap 'kill "$PID_XKBEVD" 2>/dev/null || true; al_salir' EXIT

LD_PRELOAD=$faketime FAKETIME="@2027-03-20 10:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
  "${orden[@]}" >"$CARPETA/programa.log" 2>&1 &
PROGRAMA=$!

# With no window manager the keyboard goes where the pointer is: every key is typed over the
# window it is meant for.
espera_ventana 'Programa: "Ostrel"' 120 >/dev/null
alerta=$(espera_ventana 'Ostrel' 60)
limite=$((SECONDS + 30))
until [ -s "$CARPETA/pitidos" ]; do
  [ $SECONDS -le $limite ] || falla "no bell request reached the X server with the alert"
  sleep 0.1
done
xdotool mousemove --window "$alerta" 40 40 key Return
espera_sin_ventana 'Ostrel' 30

principal=$(espera_ventana 'Programa: "Ostrel"' 10)
xdotool mousemove --window "$principal" 55 17 click 1 # Insertar Aviso...
dialogo=$(espera_ventana 'Aviso' 30)
xdotool mousemove --window "$dialogo" 116 282 click 1 # the text field
sleep 0.3
xdotool type --delay 40 "Probar el humo"
xdotool mousemove --window "$dialogo" 370 100 click 1 # Aceptar
espera_sin_ventana 'Aviso' 30

# The second notice's row: the header, then rows of 19 pixels, from y 35 in the window.
antes=$(xdotool search --onlyvisible --name '' 2>/dev/null | sort)
xdotool mousemove --window "$principal" 100 82 click 3
menu=
limite=$((SECONDS + 30))
while [ -z "$menu" ]; do
  [ $SECONDS -le $limite ] || falla "no context menu on the second row"
  sleep 0.1
  menu=$(comm -13 <(echo "$antes") <(xdotool search --onlyvisible --name '' 2>/dev/null | sort) |
    head -n1)
done
eval "$(xdotool getwindowgeometry --shell "$menu")"
sleep 0.3
xdotool mousemove --window "$menu" $((WIDTH / 2)) $((HEIGHT * 5 / 6)) click 1 # &Borrar, the last
confirmar=$(espera_ventana 'Confirmar' 30)
xdotool mousemove --window "$confirmar" 40 40 key Return # Sí is the default
espera_sin_ventana 'Confirmar' 30

xdotool mousemove --window "$principal" 690 17 click 1 # Terminar
limite=$((SECONDS + 60))
while kill -0 "$PROGRAMA" 2>/dev/null; do
  [ $SECONDS -le $limite ] || falla "the program did not end after Terminar"
  sleep 0.1
done
wait "$PROGRAMA" || falla "the program ended with status $?: $(tail -n 5 "$CARPETA/programa.log")"
cmp "$datos" "$esperado" || {
  od -A d -t x1 "$datos" >&2
  falla "the data file differs from the Linux build's ($esperado)"
}
echo "alert with $(wc -l <"$CARPETA/pitidos") bell request(s); insert, delete, Terminar; the data file as expected"
