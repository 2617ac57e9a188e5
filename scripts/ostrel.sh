#!/usr/bin/env bash
# Sets up what is missing, builds Ostrel, installs it for this user (~/.local; as root, for
# every user in /usr/local) with its menu entry and its login entry, and starts the installed
# copy. The notices live in the user's data folder (~/.local/share/ostrel), never in build/.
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
datos=$("$prefijo/bin/ostrel-lista" 2>&1 >/dev/null | sed -n 's/^Fichero de datos: //p') || true
anterior=build/ostrel/src/ostrel/Ostrel.DAT
if [ -n "$datos" ] && [ ! -e "$datos" ] && [ -s "$anterior" ]; then
  mkdir -p -m 700 "$(dirname "$datos")"
  cp -p "$anterior" "$datos"
  echo "Avisos copiados de $anterior a $datos"
fi
echo "Ostrel instalado en $prefijo; sus avisos: ${datos:-junto al programa}"
echo "Para quitarlo: scripts/ostrel.sh --quitar"
exec "$prefijo/bin/Ostrel"
