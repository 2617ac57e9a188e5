#!/usr/bin/env bash
# Sets up what is missing, builds Ostrel, installs it for this user (~/.local; as root, for
# every user in /usr/local) with its menu entry and its login entry, and starts the installed
# copy. The notices live in the user's data folder (~/.local/share/ostrel), never in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the program needs: a release build without the tests and the benchmarks.
scripts/dependencias.sh
cmake --preset instalar >/dev/null
cmake --build --preset instalar

if [ "$(id -u)" -eq 0 ]; then
  prefijo=/usr/local
else
  prefijo=$HOME/.local
fi
cmake --install build/instalar --prefix "$prefijo" --strip >build/instalar/instalacion.log
command -v update-desktop-database >/dev/null &&
  update-desktop-database -q "$prefijo/share/applications" 2>/dev/null || true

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
exec "$prefijo/bin/Ostrel"
