#!/usr/bin/env bash
# The real Ostrel on real Wayland compositors, each started here on a private socket and ended
# here: weston headless (its drawing at scale 1 and 2, read back from its screenshot), sway headless (the
# window a fractional output gives, focus and activation, read from sway's tree through its IPC
# socket, keys typed through the virtual keyboard: wtype). No X server and no XWayland: a
# Wayland-only session. The program's Wayland traffic (WAYLAND_DEBUG) is kept in the output.
# Usage: wayland_test.sh CASE OSTREL TOKEN_CLIENT FAKETIME_LIBRARY OUTPUT_FOLDER
#   CASE: weston-1 | weston-2 | sway-fraccion | sway-ventanas | sway-activacion | sway-caja
set -uo pipefail
caso=$1
programa=$2
cliente_testigo=$3
faketime=$4
salida=$5/$caso

falla() {
  echo "FALLO ($caso): $*" >&2
  exit 1
}
for orden in weston weston-screenshooter sway swaymsg wtype setpriv python3 convert; do
  command -v "$orden" >/dev/null || { echo "$orden not installed (scripts/dependencias.sh --pruebas)"; exit 77; }
done

. "$(dirname "$0")/../apoyo/apoyo.sh"
CARPETA=$(carpeta_temporal)
chmod 755 "$CARPETA"
rm -rf "$salida"
mkdir -p "$salida"
hijos=()
al_salir() {
  local estado=$?
  for hijo in "${hijos[@]}"; do kill "$hijo" 2>/dev/null; done
  for hijo in "${hijos[@]}"; do wait "$hijo" 2>/dev/null; done
  cp "$CARPETA"/*.log "$CARPETA"/*.png "$salida"/ 2>/dev/null
  rm -rf "$CARPETA"
  exit "$estado"
}
trap al_salir EXIT

# The compositor's runtime folder; sway refuses to run as root, so it runs as nobody, and
# Ostrel (root here) reaches its socket by its full path, keeping a runtime folder of its own.
compositor=$CARPETA/compositor
mkdir -m 700 "$compositor" "$CARPETA/runtime" "$CARPETA/casa"

# weston SCALE: weston headless with its desktop shell, an output of 1600x1000 at SCALE, drawn
# (pixman) so that a screenshot has the picture, which --debug lets any client take.
arranca_weston() {
  XDG_RUNTIME_DIR=$compositor weston --backend=headless-backend.so --use-pixman --shell=desktop-shell.so \
    --socket=ostrel-wl --debug \
    --width=1600 --height=1000 --scale="$1" --idle-time=0 \
    >"$CARPETA/weston.log" 2>&1 &
  hijos+=($!)
  pantalla=$compositor/ostrel-wl
  espera_hasta 20 test -S "$pantalla" || falla "weston no abrió su socket: $(tail -5 "$CARPETA/weston.log")"
}

# sway SCALE: sway headless, without XWayland, giving the focus to a window that is activated.
arranca_sway() {
  chown 65534:65534 "$compositor"
  printf 'output HEADLESS-1 resolution 1600x1000 scale %s\nfocus_on_window_activation focus\nxwayland disable\n' \
    "$1" >"$CARPETA/sway.cfg"
  chmod 644 "$CARPETA/sway.cfg"
  env -i PATH=/usr/bin:/bin HOME="$compositor" XDG_RUNTIME_DIR="$compositor" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    setpriv --reuid=65534 --regid=65534 --clear-groups sway -c "$CARPETA/sway.cfg" \
    >"$CARPETA/sway.log" 2>&1 &
  hijos+=($!)
  espera_hasta 20 compgen -G "$compositor/sway-ipc.*.sock" >/dev/null ||
    falla "sway no abrió su socket: $(tail -5 "$CARPETA/sway.log")"
  export SWAYSOCK
  SWAYSOCK=$(compgen -G "$compositor/sway-ipc.*.sock")
  espera_hasta 20 compgen -G "$compositor/wayland-[0-9]" >/dev/null || falla "sway no abrió su socket Wayland"
  pantalla=$(compgen -G "$compositor/wayland-[0-9]")
}

# The windows in sway's tree: "pid<TAB>focused<TAB>title" each.
ventanas_sway() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def recorre(nodo):
    if nodo.get("pid"):
        print("%d\t%s\t%s" % (nodo["pid"], "1" if nodo.get("focused") else "0", nodo.get("name") or ""))
    for hijo in nodo.get("nodes", []) + nodo.get("floating_nodes", []):
        recorre(hijo)
recorre(json.load(sys.stdin))'
}
# con_foco PID TITLE: sway gives the focus to PID's window with that title.
con_foco() { ventanas_sway | grep -qxF "$1	1	$2"; }
# teclea KEY...: keys through a virtual keyboard, once the client has it (-s: a pause first).
teclea() {
  local argumentos=(-s 300)
  for tecla in "$@"; do argumentos+=(-k "$tecla" -s 100); done
  WAYLAND_DISPLAY=$pantalla wtype "${argumentos[@]}" || falla "wtype falló"
}

# ostrel FOLDER LOG [VARIABLE=VALUE...]: a copy of the program in FOLDER, on the fixed day, in
# the background; its pid in $ultimo. A sanitizer build gets the test's options, less the leak
# check: a plugin Qt's Wayland platform unloads before the end leaves 128 bytes LeakSanitizer
# can no longer name; the program's own leaks are looked for in the X11 lane, on the same code.
ostrel() {
  local carpeta=$1 registro=$2
  shift 2
  env -i PATH=/usr/bin:/bin HOME="$CARPETA/casa" XDG_RUNTIME_DIR="$CARPETA/runtime" \
    WAYLAND_DISPLAY="$pantalla" WAYLAND_DEBUG=1 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    PULSE_SERVER=unix:/nonexistent LD_PRELOAD="$faketime" FAKETIME="@2027-03-20 10:00:00" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"} \
    ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} "$@" "$carpeta/Ostrel" >"$CARPETA/$registro" 2>&1 &
  ultimo=$!
  hijos+=($ultimo)
}
# copia NAME: a portable copy in its own folder, on its own (empty) data file.
copia() {
  mkdir "$CARPETA/$1"
  cp "$programa" "$CARPETA/$1/Ostrel"
  : >"$CARPETA/$1/Ostrel.DAT"
}
# toplevel_de LOG TITLE: the xdg_toplevel object the program titled so.
toplevel_de() {
  grep -F ".set_title(\"$2\")" "$CARPETA/$1" | head -1 | grep -o 'xdg_toplevel@[0-9]*'
}
principal='Programa: "Ostrel"'

# The main window drawn at SCALE: its surface at that buffer scale, its buffer SCALE times its
# designed 742 pixels wide (plus, on weston, the frame Qt draws itself).
comprueba_escala() {
  local escala=$1 marco=$2
  espera_hasta 20 grep -qF "set_title(\"$principal\")" "$CARPETA/ostrel.log" ||
    falla "la ventana principal no salió: $(tail -5 "$CARPETA/ostrel.log")"
  espera_hasta 20 grep -q "create_buffer(.*, 0, [0-9]*, [0-9]*, [0-9]*, 0)" "$CARPETA/ostrel.log" ||
    falla "la ventana no se dibujó"
  if [ "$escala" -gt 1 ]; then
    grep -qF "set_buffer_scale($escala)" "$CARPETA/ostrel.log" ||
      falla "la ventana no se dibuja a escala $escala: $(grep -F 'scale(' "$CARPETA/ostrel.log" | head -5)"
  fi
  local ancho
  ancho=$(grep -o "create_buffer(new id wl_buffer@[0-9]*, 0, [0-9]*" "$CARPETA/ostrel.log" |
    sed 's/.*, //' | sort -n | tail -1)
  [ "$ancho" -ge $((742 * escala)) ] && [ "$ancho" -le $(((742 + marco) * escala)) ] ||
    falla "la ventana mide $ancho píxeles de ancho a escala $escala, no $((742 * escala))"
}

case $caso in
  weston-1 | weston-2)
    escala=${caso#weston-}
    arranca_weston "$escala"
    copia programa
    ostrel "$CARPETA/programa" ostrel.log
    comprueba_escala "$escala" 40
    # The picture as weston shows it: the grid's white inside its frame is 727 designed pixels
    # wide, SCALE times as many on the screen. Until the shell has drawn the window, the
    # screenshot has no white in it.
    foto() {
      rm -f "$CARPETA"/wayland-screenshot-*.png
      (cd "$CARPETA" && WAYLAND_DISPLAY=$pantalla XDG_RUNTIME_DIR=$compositor timeout 20 \
        weston-screenshooter >"$CARPETA/screenshooter.log" 2>&1) || return 1
      mv "$(compgen -G "$CARPETA/wayland-screenshot-*.png" | head -1)" "$CARPETA/pantalla.png" &&
        blanco=$(convert "$CARPETA/pantalla.png" -fill black +opaque white -trim -format %w info:) &&
        [ "$blanco" -gt 1 ]
    }
    espera_hasta 20 foto || falla "ninguna captura muestra la ventana: $(tail -3 "$CARPETA/screenshooter.log")"
    [ "$blanco" -ge $((727 * escala - escala)) ] && [ "$blanco" -le $((727 * escala + escala)) ] ||
      falla "la rejilla mide $blanco píxeles de ancho en pantalla a escala $escala, no $((727 * escala))"
    ;;
  sway-fraccion)
    # At 1.5 sway tells the client 2 and scales its picture down to 1.5.
    arranca_sway 1.5
    copia programa
    ostrel "$CARPETA/programa" ostrel.log
    comprueba_escala 2 0
    ;;
  sway-ventanas)
    arranca_sway 1
    copia programa
    ostrel "$CARPETA/programa" ostrel.log
    pid=$ultimo
    espera_hasta 20 con_foco "$pid" "$principal" || falla "la ventana principal no tiene el foco: $(ventanas_sway)"
    # Return on "Insertar Aviso...": the dialog, over the window, its child, with the focus.
    teclea Return
    espera_hasta 20 con_foco "$pid" "Aviso" || falla "el diálogo no salió con el foco: $(ventanas_sway)"
    grep -qF "$(toplevel_de ostrel.log Aviso).set_parent($(toplevel_de ostrel.log "$principal"))" \
      "$CARPETA/ostrel.log" || falla "el diálogo no tiene la ventana principal como padre"
    teclea Escape
    espera_hasta 20 con_foco "$pid" "$principal" || falla "el diálogo no se cerró: $(ventanas_sway)"
    # Tab from "Insertar Aviso..." to "Terminar", Return: the program ends.
    teclea Tab Return
    espera_hasta 20 bash -c "! kill -0 $pid 2>/dev/null" || falla "Terminar no terminó el programa: $(ventanas_sway)"
    wait "$pid"
    estado=$?
    [ $estado -eq 0 ] || falla "el programa terminó con $estado"
    ;;
  sway-activacion)
    # The first copy; another program takes the focus; a second launch with a token the
    # compositor gave (as a launcher asks for one) brings the first copy's window forward.
    arranca_sway 1
    copia programa
    copia otro
    ostrel "$CARPETA/programa" ostrel.log
    primero=$ultimo
    espera_hasta 20 con_foco "$primero" "$principal" || falla "la primera copia no salió: $(ventanas_sway)"
    ostrel "$CARPETA/otro" otro.log
    otro=$ultimo
    espera_hasta 20 con_foco "$otro" "$principal" || falla "el otro programa no tomó el foco: $(ventanas_sway)"
    testigo=$(WAYLAND_DISPLAY=$pantalla "$cliente_testigo") || falla "sway no dio un testigo"
    ostrel "$CARPETA/programa" segunda.log XDG_ACTIVATION_TOKEN="$testigo"
    segunda=$ultimo
    espera_hasta 20 bash -c "! kill -0 $segunda 2>/dev/null" || falla "la segunda copia no terminó"
    wait "$segunda"
    estado=$?
    [ $estado -eq 0 ] || falla "la segunda copia terminó con $estado: $(tail -5 "$CARPETA/segunda.log")"
    espera_hasta 20 grep -qF "activate(\"$testigo\"" "$CARPETA/ostrel.log" ||
      falla "la primera copia no se activó con el testigo del arranque"
    espera_hasta 20 con_foco "$primero" "$principal" || falla "la primera copia no tiene el foco: $(ventanas_sway)"
    ;;
  sway-caja)
    # A notice due on the day: the due alert comes over the main window, as its child.
    arranca_sway 1
    copia programa
    escribe_avisos "$CARPETA/programa/Ostrel.DAT" "2027-03-22 5 0 0 0 Revisar la caldera"
    ostrel "$CARPETA/programa" ostrel.log
    pid=$ultimo
    espera_hasta 20 bash -c "[ \$(grep -c '\.set_title(' '$CARPETA/ostrel.log') -ge 2 ]" ||
      falla "el aviso no salió: $(ventanas_sway)"
    grep -qF "$(toplevel_de ostrel.log Ostrel).set_parent($(toplevel_de ostrel.log "$principal"))" \
      "$CARPETA/ostrel.log" || falla "la caja del aviso no tiene la ventana principal como padre"
    # It has the focus over its window; Return answers it and gives the focus back.
    espera_hasta 20 con_foco "$pid" Ostrel || falla "la caja del aviso no tiene el foco: $(ventanas_sway)"
    teclea Return
    espera_hasta 20 con_foco "$pid" "$principal" || falla "la caja no se cerró con Return: $(ventanas_sway)"
    ;;
  *) falla "caso desconocido" ;;
esac
echo "ok ($caso)"
