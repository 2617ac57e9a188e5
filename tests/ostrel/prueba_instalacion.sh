#!/usr/bin/env bash
# The install scripts/ostrel.sh makes (scripts/instala.sh: `cmake --install --strip` into a
# user's ~/.local) and its removal (scripts/ostrel.sh --quitar). The files are valid and name the
# installed programs; the login entry starts the program only when a notice is due, and keeps
# what the user set in it; the notices live in the user's data folder, not in the build, and
# stay when Ostrel is removed, in a folder the install never makes (it is the user's alone); the
# removal takes exactly what the install put down, and the folders it made when nothing else is
# in them, and names what it keeps. An install of the older version, whose list lay in the data
# folder, is removed, and installed over, as well.
# Usage: prueba_instalacion.sh <build folder> <comprueba_instalacion.sh> <scripts folder>
set -uo pipefail
OSTREL_BUILD=$1
source "$2"
instala=$3/instala.sh

prepara_raiz

# Over an install from before the desktop name was $id, whose files were ostrel.*: they go, and
# the user's turned-off login entry stays off under its new name.
inicio=$HOME/.config/autostart
entrada=$inicio/$id.desktop
viejos=("$HOME/.local/share/applications/ostrel.desktop" "$HOME/.local/share/metainfo/ostrel.metainfo.xml"
  "$HOME/.local/share/icons/hicolor/48x48/apps/ostrel.png" "$inicio/ostrel.desktop")
mkdir -p "$inicio" "$HOME/.local/share/applications" "$HOME/.local/share/metainfo" \
  "$HOME/.local/share/icons/hicolor/48x48/apps"
printf '[Desktop Entry]\nType=Application\nName=Ostrel\nExec=/antes/Ostrel\n' | tee "${viejos[@]}" >/dev/null
echo "Hidden=true" >>"$inicio/ostrel.desktop"
# The folders there before the install, which its removal must leave.
carpetas() { find "$HOME" -type d | LC_ALL=C sort; }
antes=$(carpetas)

"$instala" "$OSTREL_BUILD" "$HOME/.local" >"$raiz/instalacion.log" 2>&1 ||
  { cat "$raiz/instalacion.log"; fallo "la instalación falló"; }
comprueba_arbol "" "$HOME/.local" "$inicio"
for viejo in "${viejos[@]}"; do
  [ ! -e "$viejo" ] || fallo "la instalación dejó $viejo de una instalación anterior"
done
grep -qx "Hidden=true" "$entrada" || fallo "la entrada de inicio anterior estaba desactivada y ya no: $(cat "$entrada")"
sed -i '/^Hidden=true$/d' "$entrada"

# ostrel-lista without a file names and lists the file the installed program uses; before the
# first save that is the program's empty list.
datos=$HOME/.local/share/ostrel/Ostrel.DAT
salida=$(en_el_dia "$HOME/.local/bin/ostrel-lista" 2>"$raiz/error") || fallo "sin fichero de datos aún, ostrel-lista dio error: $(cat "$raiz/error")"
[ "$salida" = "TOTAL: 0 avisos." ] || fallo "sin fichero de datos aún, ostrel-lista no dio la lista vacía: $salida"
grep -qF "$datos" "$raiz/error" || fallo "ostrel-lista no nombra $datos: $(cat "$raiz/error")"
[ ! -e "$(dirname "$datos")" ] ||
  fallo "la instalación hizo la carpeta de los avisos ($(stat -c %a "$(dirname "$datos")")), que es del programa"
mkdir -p -m 700 "$(dirname "$datos")"
# A folder the install made that holds something else once it is installed stays.
echo "#!/bin/sh" >"$HOME/.local/bin/otro-programa"

# Nothing due: the login entry's check finds nothing and the window never opens.
fichero_datos "$datos" 1 1 2000 0 "Pasado"
ejecuta_inicio "$entrada" 2>"$raiz/vigia.log" &
vigia=$!
vigia_dice "$raiz/vigia.log" "al iniciar la sesión: nada que avisar"
[ -z "$(en_marcha "$HOME/.local/bin/Ostrel")" ] || fallo "sin avisos en su plazo, la entrada de inicio abrió Ostrel"
kill "$vigia"
wait "$vigia" 2>/dev/null
[ "$(en_el_dia "$HOME/.local/bin/ostrel-lista" 2>&1 | tail -n 1)" = "TOTAL: 1 avisos." ] ||
  fallo "ostrel-lista sin fichero no lista $datos"

# A notice due on the day: the login entry starts the installed program.
fichero_datos "$datos" 22 3 2024 5 "Cita"
ejecuta_inicio "$entrada" 2>"$raiz/vigia.log" &
vigia=$!
vigia_dice "$raiz/vigia.log" "al iniciar la sesión: abre Ostrel"
pid=$(en_marcha "$HOME/.local/bin/Ostrel")
[ -n "$pid" ] || fallo "no arrancó el Ostrel instalado"
espera_en_marcha "$pid"
kill "$pid" "$vigia"
wait "$vigia" 2>/dev/null
pid=""
vigia=""

# What the user set in the login entry stays after another install: the two ways of turning it
# off (Hidden=true from most desktops' settings, GNOME's X-GNOME-Autostart-enabled=false in place
# of the install's true) and keys the install does not write; what makes it run the installed
# program is the install's again.
sed -i -e 's/^X-GNOME-Autostart-enabled=true$/X-GNOME-Autostart-enabled=false/' \
  -e 's|^Exec=.*|Exec=/ninguna/parte/Ostrel|' "$entrada"
printf '%s\n' "Hidden=true" "X-GNOME-Autostart-Delay=30" "OnlyShowIn=GNOME;XFCE;" >>"$entrada"
"$instala" "$OSTREL_BUILD" "$HOME/.local" >"$raiz/instalacion.log" 2>&1 ||
  { cat "$raiz/instalacion.log"; fallo "la segunda instalación falló"; }
for linea in "Hidden=true" "X-GNOME-Autostart-enabled=false" "X-GNOME-Autostart-Delay=30" \
  "OnlyShowIn=GNOME;XFCE;"; do
  grep -qxF "$linea" "$entrada" || fallo "reinstalar quitó $linea de la entrada de inicio: $(cat "$entrada")"
done
for clave in Exec X-GNOME-Autostart-enabled Hidden; do
  [ "$(grep -c "^$clave=" "$entrada")" -eq 1 ] || fallo "la entrada de inicio tiene $clave repetida"
done
comprueba_arbol "" "$HOME/.local" "$inicio"

# Cleaning the build never touches the notices: they are not in it.
case "$datos" in "$OSTREL_BUILD"/*) fallo "los avisos están en la carpeta de compilación" ;; esac
# Removed with one command: everything the install put down goes, the login entry too (a
# leftover in ~/.config/autostart would hide a system-wide one), and the notices stay.
instalados=$(cat "$HOME/.local/share/ostrel-instalacion/instalados") || fallo "la instalación no guardó su lista"
mkdir -p "$XDG_CACHE_HOME/ostrel"
"$instala" --quitar "$HOME/.local" >"$raiz/quitar.log" 2>&1 ||
  { cat "$raiz/quitar.log"; fallo "quitar Ostrel falló"; }
while IFS= read -r f; do
  [ ! -e "$f" ] && [ ! -L "$f" ] || fallo "quitar Ostrel dejó $f"
done <<<"$instalados"
[ ! -e "$entrada" ] || fallo "quitar Ostrel dejó la entrada de inicio"
[ -s "$datos" ] || fallo "quitar Ostrel se llevó los avisos"
# (The menu's cache is the desktop's, remade for what is left.)
quedan=$(find "$HOME/.local" \( -type f -o -type l \) ! -path "$(dirname "$datos")/*" \
  ! -path "$HOME/.local/share/applications/mimeinfo.cache" ! -path "$HOME/.local/bin/otro-programa")
[ -z "$quedan" ] || fallo "tras quitar Ostrel queda más que la carpeta de los avisos: $quedan"
grep -qF "$datos" "$raiz/quitar.log" || fallo "quitar Ostrel no dice dónde siguen los avisos: $(cat "$raiz/quitar.log")"
grep -qF "$XDG_CACHE_HOME/ostrel" "$raiz/quitar.log" ||
  fallo "quitar Ostrel no nombra la caché de letras que deja: $(cat "$raiz/quitar.log")"
# Of the folders, those there before, the data folder and the one holding another file.
esperadas=$(printf '%s\n' "$antes" "$(dirname "$datos")" "$HOME/.local" "$HOME/.local/bin" | LC_ALL=C sort -u)
sobran=$(LC_ALL=C comm -13 <(echo "$esperadas") <(carpetas))
[ -z "$sobran" ] || fallo "quitar Ostrel dejó carpetas que hizo la instalación: $sobran"
faltan=$(LC_ALL=C comm -23 <(echo "$esperadas") <(carpetas))
[ -z "$faltan" ] || fallo "quitar Ostrel se llevó carpetas que no hizo la instalación: $faltan"
"$instala" --quitar "$HOME/.local" >"$raiz/quitar.log" 2>&1 &&
  fallo "quitar Ostrel donde no está no dio error"

# An install of the older version: its list in the data folder, which it made readable by all.
como_la_anterior() {
  local lista=$HOME/.local/share/ostrel-instalacion/instalados anterior=$HOME/.local/share/ostrel/instalados
  mkdir -p "$(dirname "$anterior")"
  sed "s|^$lista\$|$anterior|" "$lista" >"$anterior"
  rm -r "$(dirname "$lista")"
  chmod 755 "$(dirname "$anterior")"
}
for caso in quitar reinstalar; do
  "$instala" "$OSTREL_BUILD" "$HOME/.local" >"$raiz/instalacion.log" 2>&1 ||
    { cat "$raiz/instalacion.log"; fallo "la instalación falló"; }
  como_la_anterior
  instalados=$(cat "$HOME/.local/share/ostrel/instalados")
  if [ "$caso" = reinstalar ]; then
    "$instala" "$OSTREL_BUILD" "$HOME/.local" >"$raiz/instalacion.log" 2>&1 ||
      { cat "$raiz/instalacion.log"; fallo "instalar sobre la versión anterior falló"; }
    [ ! -e "$HOME/.local/share/ostrel/instalados" ] || fallo "instalar sobre la versión anterior dejó su lista"
    [ "$(stat -c %a "$(dirname "$datos")")" = 700 ] ||
      fallo "instalada sobre la versión anterior, la carpeta de los avisos es $(stat -c %a "$(dirname "$datos")"), no 700"
  fi
  "$instala" --quitar "$HOME/.local" >"$raiz/quitar.log" 2>&1 ||
    { cat "$raiz/quitar.log"; fallo "quitar la versión anterior ($caso) falló"; }
  while IFS= read -r f; do
    [ ! -e "$f" ] && [ ! -L "$f" ] || fallo "quitar la versión anterior ($caso) dejó $f"
  done <<<"$instalados"
  [ -s "$datos" ] || fallo "quitar la versión anterior ($caso) se llevó los avisos"
done

echo "ok"
