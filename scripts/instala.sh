#!/usr/bin/env bash
# Installs a built Ostrel into a prefix, or removes it from there (scripts/ostrel.sh runs it).
#   scripts/instala.sh BUILD PREFIX     `cmake --install --strip`; as root into /usr/local, the
#                                       login entry for every user in /etc/xdg/autostart
#   scripts/instala.sh --quitar PREFIX  removes exactly what the install put down, from the list
#                                       it kept (PREFIX/share/ostrel-instalacion/instalados), and
#                                       the folders it made when nothing else is in them; the
#                                       notices stay
set -euo pipefail

# The install's own lists, never in share/ostrel: in ~/.local that is the user's private data
# folder. What it put down, as CMakeLists.txt names it, and the folders it made.
lista_de() { echo "$1/share/ostrel-instalacion/instalados"; }
carpetas_de() { echo "$1/share/ostrel-instalacion/carpetas"; }
# Where an install of an older version kept its list (inside the data folder, opened to all).
lista_antigua_de() { echo "$1/share/ostrel/instalados"; }

# The data file the installed programs use ("" if they cannot tell: none there, or one from
# before ostrel-lista could say it, whose notices were in the usual per-user place).
datos_de() {
  local datos=""
  if [ -x "$1/bin/ostrel-lista" ]; then
    datos=$("$1/bin/ostrel-lista" --fichero-datos 2>/dev/null) || datos=""
  fi
  if [ -z "$datos" ]; then
    local usuario=${XDG_DATA_HOME:-}
    case $usuario in /*) ;; *) usuario=$HOME/.local/share ;; esac
    [ ! -e "$usuario/ostrel/Ostrel.DAT" ] || datos=$usuario/ostrel/Ostrel.DAT
  fi
  echo "$datos"
}

# The program's font cache, where it makes it for this user.
cache_propia() {
  local cache=${XDG_CACHE_HOME:-}
  case $cache in /*) ;; *) cache=$HOME/.cache ;; esac
  echo "$cache/ostrel"
}

# Only what an install writes: absolute paths, no way up.
ruta_propia() {
  case $1 in /*) ;; *) return 1 ;; esac
  case /$1/ in */../*) return 1 ;; esac
}

menu_al_dia() {
  if [ -d "$1/share/applications" ] && command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$1/share/applications" 2>/dev/null || true
  fi
}

# The folders missing on the way to each path read (one a line): those an install of them makes.
carpetas_que_faltan() {
  local fichero carpeta
  while IFS= read -r fichero; do
    ruta_propia "$fichero" || continue
    carpeta=$(dirname -- "$fichero")
    while [ "$carpeta" != / ] && [ ! -e "$carpeta" ] && [ ! -L "$carpeta" ]; do
      echo "$carpeta"
      carpeta=$(dirname -- "$carpeta")
    done
  done
}

quitar() {
  local prefijo=$1 manifiesto carpetas datos fichero carpeta hechas="" cache
  manifiesto=$(lista_de "$prefijo")
  [ -f "$manifiesto" ] || manifiesto=$(lista_antigua_de "$prefijo")
  if [ ! -f "$manifiesto" ]; then
    echo "No hay ninguna instalación de Ostrel en $prefijo (falta $(lista_de "$prefijo"))." >&2
    exit 1
  fi
  carpetas=$(carpetas_de "$prefijo")
  [ ! -f "$carpetas" ] || hechas=$(cat "$carpetas")
  datos=$(datos_de "$prefijo")
  while IFS= read -r fichero; do
    ruta_propia "$fichero" || continue
    if [ -L "$fichero" ] || [ -f "$fichero" ]; then
      rm -f -- "$fichero"
    fi
  done <"$manifiesto"
  rm -f -- "$manifiesto" "$carpetas"
  # The menu's cache in a folder the install made goes with the last entry in it.
  local menu=$prefijo/share/applications
  if grep -qxF -- "$menu" <<<"$hechas" && [ "$(ls -A "$menu" 2>/dev/null)" = mimeinfo.cache ]; then
    rm -f -- "$menu/mimeinfo.cache"
  fi
  # The folders the install made go when empty, the deepest first; the others stay. An install
  # of an older version kept no such list: its own two folders, and the data folder of a home
  # install is one of them and stays while it holds the notices.
  while IFS= read -r carpeta; do
    ruta_propia "$carpeta" || continue
    rmdir -- "$carpeta" 2>/dev/null || true
  done < <(LC_ALL=C sort -r <<<"$hechas")
  rmdir "$prefijo/share/doc/ostrel" "$(dirname "$manifiesto")" 2>/dev/null || true
  menu_al_dia "$prefijo"
  echo "Ostrel quitado de $prefijo."
  if [ -n "$datos" ] && [ -e "$datos" ]; then
    echo "Sus avisos siguen en $datos; para borrarlos también: rm -r '$(dirname "$datos")'"
  fi
  cache=$(cache_propia)
  if [ -d "$cache" ]; then
    echo "Queda la caché de letras de Ostrel en $cache; se puede borrar: rm -r '$cache'"
  fi
}

instalar() {
  local compilacion=$1 prefijo=$2 manifiesto carpetas antigua prueba nuevas datos
  manifiesto=$(lista_de "$prefijo")
  carpetas=$(carpetas_de "$prefijo")
  antigua=$(lista_antigua_de "$prefijo")
  # Installed for every user, the login entry is where the desktop reads everyone's (the
  # install's own choice would be /usr/local/etc/xdg/autostart, which no desktop reads).
  if [ "$(id -u)" -eq 0 ] && [ "$prefijo" = /usr/local ]; then
    export OSTREL_INICIO_SESION=/etc/xdg/autostart
  fi
  # The folders this install makes, for its removal: those missing on the way to its files,
  # which an install into a scratch folder names first.
  prueba=$(mktemp -d)
  DESTDIR=$prueba cmake --install "$compilacion" --prefix "$prefijo" >"$compilacion/instalacion.log" 2>&1 ||
    { rm -rf "$prueba"; echo "No se pudo instalar en $prefijo: véase $compilacion/instalacion.log" >&2; exit 1; }
  nuevas=$(carpetas_que_faltan <"$prueba$manifiesto")
  rm -rf "$prueba"
  cmake --install "$compilacion" --prefix "$prefijo" --strip >"$compilacion/instalacion.log" 2>&1 ||
    { echo "No se pudo instalar en $prefijo: véase $compilacion/instalacion.log" >&2; exit 1; }
  # Those an earlier install made stay its to remove.
  { [ ! -f "$carpetas" ] || cat "$carpetas"; [ -z "$nuevas" ] || echo "$nuevas"; } |
    LC_ALL=C sort -u >"$carpetas.nuevo"
  mv -f -- "$carpetas.nuevo" "$carpetas"

  # Over an install of an older version: its list moves here (what only it put down is removed
  # with the rest), and the data folder it made readable by everyone is the user's alone again;
  # if it holds nothing else, it goes, as the program makes it when it first saves.
  if [ -f "$antigua" ]; then
    grep -vxF -f "$manifiesto" -e "$antigua" -- "$antigua" >>"$manifiesto" || true
    rm -f -- "$antigua"
    datos=$(datos_de "$prefijo")
    if [ "$(dirname -- "$datos")" = "$(dirname -- "$antigua")" ] && [ -O "$(dirname -- "$datos")" ]; then
      chmod 700 -- "$(dirname -- "$datos")"
    fi
    rmdir -- "$(dirname -- "$antigua")" 2>/dev/null || true
  fi
  menu_al_dia "$prefijo"
}

case ${1:-} in
  --quitar)
    [ $# -eq 2 ] || { echo "Uso: scripts/instala.sh --quitar PREFIJO" >&2; exit 2; }
    quitar "$2"
    ;;
  *)
    [ $# -eq 2 ] || { echo "Uso: scripts/instala.sh COMPILACION PREFIJO" >&2; exit 2; }
    instalar "$1" "$2"
    ;;
esac
