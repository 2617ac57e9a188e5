#!/usr/bin/env bash
# The install scripts/ostrel.sh makes: `cmake --install` into a user's ~/.local. The files are
# valid and name the installed programs; the login entry starts the program only when a
# notice is due, and stays off once the user turned it off; the notices live in the user's
# data folder, not in the build.
# Usage: prueba_instalacion.sh <build folder> <comprueba_instalacion.sh>
set -uo pipefail
OSTREL_BUILD=$1
source "$2"

prepara_raiz

cmake --install "$OSTREL_BUILD" --prefix "$HOME/.local" >"$raiz/instalacion.log" ||
  { cat "$raiz/instalacion.log"; fallo "cmake --install falló"; }
inicio=$HOME/.config/autostart
comprueba_arbol "" "$HOME/.local" "$inicio"

# ostrel-lista without a file names and lists the file the installed program uses; before the
# first save that is the program's empty list.
datos=$HOME/.local/share/ostrel/Ostrel.DAT
salida=$(en_el_dia "$HOME/.local/bin/ostrel-lista" 2>"$raiz/error") || fallo "sin fichero de datos aún, ostrel-lista dio error: $(cat "$raiz/error")"
[ "$salida" = "TOTAL: 0 avisos." ] || fallo "sin fichero de datos aún, ostrel-lista no dio la lista vacía: $salida"
grep -qF "$datos" "$raiz/error" || fallo "ostrel-lista no nombra $datos: $(cat "$raiz/error")"
mkdir -p "$(dirname "$datos")"

# Nothing due: the login entry ends and the window never opens.
fichero_datos "$datos" 1 1 2000 0 "Pasado"
ejecuta_inicio "$inicio/ostrel.desktop" >>"$raiz/programa.log" 2>&1 &
pid=$!
wait "$pid"
[ $? -eq 1 ] || fallo "sin avisos en su plazo, la entrada de inicio no terminó con 1"
[ "$(en_el_dia "$HOME/.local/bin/ostrel-lista" 2>&1 | tail -n 1)" = "TOTAL: 1 avisos." ] ||
  fallo "ostrel-lista sin fichero no lista $datos"

# A notice due on the day: the login entry starts the installed program.
fichero_datos "$datos" 22 3 2024 5 "Cita"
ejecuta_inicio "$inicio/ostrel.desktop" >>"$raiz/programa.log" 2>&1 &
pid=$!
espera_en_marcha "$pid"
[ "$(readlink "/proc/$pid/exe")" = "$HOME/.local/bin/Ostrel" ] || fallo "no arrancó el Ostrel instalado"
kill "$pid"
wait "$pid" 2>/dev/null
pid=""

# Turned off by the desktop's settings (Hidden=true), it stays off after another install.
echo "Hidden=true" >>"$inicio/ostrel.desktop"
cmake --install "$OSTREL_BUILD" --prefix "$HOME/.local" >"$raiz/instalacion.log" || fallo "la segunda instalación falló"
grep -qx "Hidden=true" "$inicio/ostrel.desktop" || fallo "reinstalar volvió a activar la entrada de inicio"
desktop-file-validate "$inicio/ostrel.desktop" || fallo "la entrada de inicio oculta no es válida"
[ "$(grep -c '^Exec=' "$inicio/ostrel.desktop")" -eq 1 ] || fallo "la entrada de inicio se duplicó"

# Cleaning the build never touches the notices: they are not in it.
case "$datos" in "$OSTREL_BUILD"/*) fallo "los avisos están en la carpeta de compilación" ;; esac
echo "ok"
