#!/usr/bin/env bash
# What scripts/ostrel.sh installs is what the program needs, no more: none of the tests' or the
# Windows build's packages (those are scripts/probar.sh's, which installs both), and enough to
# build the program as scripts/ostrel.sh does (the instalar preset): the compiler, the build tool,
# every library the program links and every header folder it compiles with belong to a package
# on the program's list or to one that list pulls in. A user who is not root, where there is no
# sudo (a Debian installed with a root password), is told to run it as root.
# Usage: prueba_dependencias.sh <source folder>
set -uo pipefail
fuentes=$1
command -v apt-cache >/dev/null && command -v dpkg >/dev/null || { echo "not a Debian system"; exit 77; }
fallo() {
  echo "FALLO: $*" >&2
  exit 1
}
raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT

programa=$("$fuentes/scripts/dependencias.sh" --lista) || fallo "dependencias.sh --lista falló"
todo=$("$fuentes/scripts/dependencias.sh" --pruebas --lista) || fallo "dependencias.sh --pruebas --lista falló"
[ -n "$programa" ] || fallo "dependencias.sh --lista no nombra ningún paquete"

# The test side: on the full list, not on the program's.
for paquete in wine64 g++-mingw-w64-x86-64-posix nsis xvfb openbox imagemagick clang-tidy \
  clang-format libgtest-dev libbenchmark-dev dunst; do
  grep -qxF "$paquete" <<<"$todo" || fallo "dependencias.sh --pruebas no instala $paquete"
  ! grep -qxF "$paquete" <<<"$programa" || fallo "scripts/ostrel.sh instalaría $paquete, que solo usan las pruebas"
done
# Every package of the program's list is on the full one too.
while read -r paquete; do
  grep -qxF "$paquete" <<<"$todo" || fallo "dependencias.sh --pruebas no instala $paquete"
done <<<"$programa"

# A package missing, as a user with no sudo on the PATH: told to do it as root, a failure but
# not a missing command's.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  mkdir "$raiz/bin"
  for herramienta in bash env id grep; do ln -s "$(command -v "$herramienta")" "$raiz/bin/$herramienta"; done
  printf '#!/bin/sh\n# every package missing\nexit 1\n' >"$raiz/bin/dpkg-query"
  chmod 755 "$raiz" "$raiz/bin/dpkg-query"
  dicho=$(setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH="$raiz/bin" \
    "$raiz/bin/bash" "$fuentes/scripts/dependencias.sh" 2>&1)
  codigo=$?
  [ "$codigo" -ne 0 ] && [ "$codigo" -ne 127 ] ||
    fallo "sin root ni sudo y con un paquete que falta, dependencias.sh terminó con $codigo: $dicho"
  grep -q "como root" <<<"$dicho" || fallo "sin root ni sudo, dependencias.sh no dice que se haga como root: $dicho"
  ! grep -qi "not found" <<<"$dicho" || fallo "sin root ni sudo, dependencias.sh llamó a lo que no hay: $dicho"
fi

# What the program's list pulls in.
# shellcheck disable=SC2086
apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances $programa 2>/dev/null | grep -v '^ ' | sed 's/:.*//' | sort -u \
  >"$raiz/cierre"
[ -s "$raiz/cierre" ] || fallo "apt-cache no dice de qué dependen los paquetes del programa"

# The program configured as scripts/ostrel.sh configures it; the files CMake found for it.
cmake --preset instalar -S "$fuentes" -B "$raiz/compilacion" >"$raiz/configurar.log" 2>&1 ||
  { cat "$raiz/configurar.log"; fallo "no se pudo configurar el preset instalar"; }
grep -q '^BUILD_TESTING:BOOL=OFF$' "$raiz/compilacion/CMakeCache.txt" ||
  fallo "el preset instalar configura las pruebas"
grep -q '^OSTREL_BENCH:BOOL=OFF$' "$raiz/compilacion/CMakeCache.txt" ||
  fallo "el preset instalar configura los bancos de pruebas"
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$raiz/compilacion/CMakeCache.txt" ||
  fallo "el preset instalar no es una compilación para usar"
{
  sed -nE 's/^CMAKE_(CXX_COMPILER|MAKE_PROGRAM):FILEPATH=(.*)$/\2/p' "$raiz/compilacion/CMakeCache.txt"
  grep -E '^[[:space:]]+(LINK_LIBRARIES|INCLUDES) =' "$raiz/compilacion/build.ninja" |
    grep -oE '/usr/[^ ]+'
} | sort -u >"$raiz/usados"
grep -q libQt6Widgets "$raiz/usados" || fallo "la compilación del programa no enlaza Qt: $(cat "$raiz/usados")"
while read -r ruta; do
  [ -e "$ruta" ] || continue
  duenos=$(dpkg -S "$ruta" 2>/dev/null || dpkg -S "$(realpath "$ruta")" 2>/dev/null) || continue
  encontrado=false
  for dueno in $(sed 's/: .*//; s/, / /g' <<<"$duenos"); do
    grep -qxF "${dueno%%:*}" "$raiz/cierre" && encontrado=true
  done
  $encontrado || fallo "$ruta ($duenos) no viene de ningún paquete que instale scripts/ostrel.sh"
done <"$raiz/usados"
echo "ok: $(wc -l <<<"$programa") packages for the program, $(wc -l <"$raiz/usados") files found from them"
