#!/usr/bin/env bash
# Installs a built Ostrel into a prefix, or removes it from there (scripts/ostrel.sh runs it).
#   scripts/instala.sh BUILD PREFIX     `cmake --install --strip`; as root into /usr/local, the
#                                       login entry for every user in /etc/xdg/autostart
#   scripts/instala.sh --quitar PREFIX  removes exactly what the install put down, from the list
#                                       it kept (PREFIX/share/ostrel/instalados); the notices stay
set -euo pipefail

# The data file the installed programs use, as ostrel-lista names it ("" if it cannot tell).
datos_de() {
  [ -x "$1/bin/ostrel-lista" ] || return 0
  "$1/bin/ostrel-lista" 2>&1 >/dev/null | sed -n 's/^Fichero de datos: //p' || true
}

menu_al_dia() {
  if command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$1/share/applications" 2>/dev/null || true
  fi
}

quitar() {
  local prefijo=$1 manifiesto=$1/share/ostrel/instalados datos fichero
  if [ ! -f "$manifiesto" ]; then
    echo "No hay ninguna instalación de Ostrel en $prefijo (falta $manifiesto)." >&2
    exit 1
  fi
  datos=$(datos_de "$prefijo")
  while IFS= read -r fichero; do
    # Only what an install writes: absolute paths, no way up.
    case $fichero in /*) ;; *) continue ;; esac
    case /$fichero/ in */../*) continue ;; esac
    if [ -L "$fichero" ] || [ -f "$fichero" ]; then
      rm -f -- "$fichero"
    fi
  done <"$manifiesto"
  rm -f -- "$manifiesto"
  # Ostrel's own folders go when empty; the data folder of a home install is one of them and
  # stays while it holds the notices.
  rmdir "$prefijo/share/doc/ostrel" "$prefijo/share/ostrel" 2>/dev/null || true
  menu_al_dia "$prefijo"
  echo "Ostrel quitado de $prefijo."
  if [ -n "$datos" ] && [ -e "$datos" ]; then
    echo "Sus avisos siguen en $datos; para borrarlos también: rm -r '$(dirname "$datos")'"
  fi
}

instalar() {
  local compilacion=$1 prefijo=$2
  # Installed for every user, the login entry is where the desktop reads everyone's (the
  # install's own choice would be /usr/local/etc/xdg/autostart, which no desktop reads).
  if [ "$(id -u)" -eq 0 ] && [ "$prefijo" = /usr/local ]; then
    export OSTREL_INICIO_SESION=/etc/xdg/autostart
  fi
  cmake --install "$compilacion" --prefix "$prefijo" --strip >"$compilacion/instalacion.log" 2>&1 ||
    { echo "No se pudo instalar en $prefijo: véase $compilacion/instalacion.log" >&2; exit 1; }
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
