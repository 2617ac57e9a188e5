#!/usr/bin/env bash
# Sets up what is missing, builds Ostrel, installs it for this user (~/.local; as root, for
# every user in /usr/local) with its menu entry and its login entry, and starts the installed
# copy when there is a display to show it on (over SSH or on a console it says how to start it).
# The notices live in the user's data folder (~/.local/share/ostrel), never in build/.
#   scripts/ostrel.sh --quitar   removes what the install put down; the notices stay
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then
  prefijo=/usr/local
else
  prefijo=$HOME/.local
fi
case ${1:-} in
  "") ;;
  --quitar) exec scripts/instala.sh --quitar "$prefijo" ;;
  *)
    echo "Uso: scripts/ostrel.sh [--quitar]" >&2
    exit 2
    ;;
esac

# Only what the program needs: a release build without the tests and the benchmarks.
scripts/dependencias.sh
cmake --preset instalar >/dev/null
cmake --build --preset instalar
scripts/instala.sh build/instalar "$prefijo"

# Where the installed copy keeps its notices; notices an older version of this script left
# beside the program in build/ move there the first time.
# (A file it cannot read is not this script's to judge: the program says what is wrong with it.)
datos=$("$prefijo/bin/ostrel-lista" --fichero-datos 2>/dev/null) || datos=""
anterior=build/ostrel/src/ostrel/Ostrel.DAT
if [ -n "$datos" ] && [ ! -e "$datos" ] && [ -s "$anterior" ]; then
  mkdir -p -m 700 "$(dirname "$datos")"
  cp -p "$anterior" "$datos"
  echo "Avisos copiados de $anterior a $datos"
fi
echo "Ostrel instalado en $prefijo; sus avisos: ${datos:-junto al programa}"
echo "Para quitarlo: scripts/ostrel.sh --quitar"
# Without a display Qt could only abort: the install is done, and the program is for later.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Esta sesión no tiene pantalla (ni DISPLAY ni WAYLAND_DISPLAY), así que Ostrel no se abre"
  echo "ahora: ábralo desde el menú del escritorio (Ostrel) o con la orden «$prefijo/bin/ostrel»"
  echo "en un terminal de la sesión gráfica; al iniciar la sesión se abre solo si hay avisos."
  exit 0
fi
exec "$prefijo/bin/Ostrel"
