# The smoke steps that the Windows build under Wine (tests/windows/humo_test.sh) and the Linux
# build (tests/x11/humo_test.sh) take alike, sourced by each once the program runs ($PROGRAMA)
# on an X server of the test's own with escucha_pitidos started before it: the alert, and a bell
# request that reaches the X server; a notice inserted with the dialog, another deleted through
# the context menu, and Terminar saves. The data file ($datos) must then hold the bytes of
# $esperado (humo_esperado.DAT): the two builds write the same bytes. Needs tests/apoyo/apoyo.sh
# and the caller's falla MESSAGE.

# The windows' layouts as the program designs them, in its logical pixels: a control is found in
# the window shown now from the window's own geometry (its place in the design, scaled by the
# window's width to the design's), whatever scale the program draws at.
ancho_principal=742 # TfrmPrgOstrel
ancho_dialogo=442   # TfrmAvisos
# pulsa WINDOW DESIGN_WIDTH X Y [BUTTON]: clicks the designed point X,Y of WINDOW once the X
# server has the pointer over that window.
pulsa() {
  local ventana=$1 ancho=$2 x=$3 y=$4 boton=${5:-1} WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$ventana")"
  x=$((x * WIDTH / ancho))
  y=$((y * WIDTH / ancho))
  xdotool mousemove --window "$ventana" "$x" "$y"
  espera_puntero "$ventana" "$x" "$y"
  xdotool click "$boton"
}
# espera_puntero WINDOW X Y: until the pointer stands at X,Y of WINDOW (deadline 10 s).
espera_puntero() {
  local limite=$((SECONDS + 10)) WIDTH HEIGHT X Y SCREEN WINDOW px py
  eval "$(xdotool getwindowgeometry --shell "$1")"
  px=$((X + $2))
  py=$((Y + $3))
  until xdotool getmouselocation --shell | grep -qx "X=$px" &&
    xdotool getmouselocation --shell | grep -qx "Y=$py"; do
    [ $SECONDS -le $limite ] || falla "the pointer did not reach $2,$3 of window $1"
    sleep 0.1
  done
}
# espera_dibujada WINDOW: until the window shows more than one colour (drawn, not just mapped;
# deadline 30 s).
espera_dibujada() {
  local limite=$((SECONDS + 30))
  until [ "$(import -window "$1" -format '%k' info: 2>/dev/null || echo 0)" -gt 1 ]; do
    [ $SECONDS -le $limite ] || falla "window $1 was not drawn within 30 s"
    sleep 0.1
  done
}
# espera_foco WINDOW: until the X server gives the keyboard to WINDOW or, with no window manager
# (focus following the pointer), the pointer is over it (deadline 10 s).
espera_foco() {
  local limite=$((SECONDS + 10)) foco
  while :; do
    foco=$(xdotool getwindowfocus 2>/dev/null) || foco=
    [ "$foco" = "$1" ] && return 0
    xdotool getmouselocation --shell 2>/dev/null | grep -qx "WINDOW=$1" && return 0
    [ $SECONDS -le $limite ] || falla "window $1 did not get the keyboard (focus: $foco)"
    sleep 0.1
  done
}

# With no window manager the keyboard goes where the pointer is: every key is typed over the
# window it is meant for.
espera_ventana 'Programa: "Ostrel"' 120 >/dev/null
alerta=$(espera_ventana 'Ostrel' 60)
limite=$((SECONDS + 30))
until [ -s "$CARPETA/pitidos" ]; do
  [ $SECONDS -le $limite ] || falla "no bell request reached the X server with the alert"
  sleep 0.1
done
eval "$(xdotool getwindowgeometry --shell "$alerta")"
xdotool mousemove --window "$alerta" $((WIDTH / 2)) $((HEIGHT / 2))
espera_foco "$alerta"
xdotool key Return
espera_sin_ventana 'Ostrel' 30

principal=$(espera_ventana 'Programa: "Ostrel"' 10)
pulsa "$principal" $ancho_principal 55 17 # Insertar Aviso... (5, 5, 100 x 25)
dialogo=$(espera_ventana 'Aviso' 30)
espera_dibujada "$dialogo"
pulsa "$dialogo" $ancho_dialogo 116 282 # the text field (16, 272, 417 x 21)
espera_foco "$dialogo"
xdotool type --delay 40 "Probar el humo"
pulsa "$dialogo" $ancho_dialogo 370 100 # Aceptar (320, 88)
espera_sin_ventana 'Aviso' 30

# The second notice's row: the grid at y 35, its header, then rows of 19 pixels.
antes=$(xdotool search --onlyvisible --name '' 2>/dev/null | sort)
pulsa "$principal" $ancho_principal 100 82 3
menu=
limite=$((SECONDS + 30))
while [ -z "$menu" ]; do
  [ $SECONDS -le $limite ] || falla "no context menu on the second row"
  sleep 0.1
  menu=$(comm -13 <(echo "$antes") <(xdotool search --onlyvisible --name '' 2>/dev/null | sort) |
    head -n1)
done
espera_dibujada "$menu"
eval "$(xdotool getwindowgeometry --shell "$menu")"
# &Borrar, the third of six items and two lines
xdotool mousemove --window "$menu" $((WIDTH / 2)) $((HEIGHT * 41 / 100))
espera_puntero "$menu" $((WIDTH / 2)) $((HEIGHT * 41 / 100))
xdotool click 1
confirmar=$(espera_ventana 'Confirmar' 30)
eval "$(xdotool getwindowgeometry --shell "$confirmar")"
xdotool mousemove --window "$confirmar" $((WIDTH / 2)) $((HEIGHT / 2))
espera_foco "$confirmar"
xdotool key Return # Sí is the default
espera_sin_ventana 'Confirmar' 30

pulsa "$principal" $ancho_principal 690 17 # Terminar (645, 5, 90 x 25)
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
