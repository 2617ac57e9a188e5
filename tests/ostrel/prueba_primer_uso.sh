#!/usr/bin/env bash
# scripts/ostrel.sh as a new user runs it the first time, not root, over SSH or on a console
# (no DISPLAY, no WAYLAND_DISPLAY), in a copy of the sources of its own: the release build says
# no warning at that user, the install is done, the script says how to start Ostrel and ends
# well instead of starting a program that cannot open; the notices it brings over from an older
# build are the user's alone (their folder 0700: another user cannot read them).
# Usage: prueba_primer_uso.sh <source folder>
set -uo pipefail
fuentes=$1
fallo() {
  echo "FALLO: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null ||
  { echo "needs root and setpriv, to run it as another user"; exit 77; }
usuario=65534 otro=65533
raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT
# Open to every user, as a home's parent is: the privacy checked is the data folder's own.
chmod 755 "$raiz"
casa=$raiz/casa copia=$raiz/ostrel
mkdir -p "$casa" "$copia"
tar -C "$fuentes" --exclude=./build --exclude=./.git -cf - . | tar -C "$copia" -xf - ||
  fallo "no se pudieron copiar las fuentes"
# The notices an older version of the script left beside the program in build/.
mkdir -p "$copia/build/ostrel/src/ostrel"
python3 -c 'import sys; sys.stdout.buffer.write((b"\x16\x00\x03\x00\xe8\x07\x05\x00\x00\x00\x00\x04Cita").ljust(262, b"\0"))' \
  >"$copia/build/ostrel/src/ostrel/Ostrel.DAT"
chmod 644 "$copia/build/ostrel/src/ostrel/Ostrel.DAT"
chown -R "$usuario:$usuario" "$casa" "$copia"

setpriv --reuid=$usuario --regid=$usuario --clear-groups \
  env -i HOME="$casa" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 CMAKE_BUILD_PARALLEL_LEVEL=4 \
  bash "$copia/scripts/ostrel.sh" >"$raiz/ostrel.log" 2>&1 </dev/null
codigo=$?
[ "$codigo" -eq 0 ] || { cat "$raiz/ostrel.log"; fallo "scripts/ostrel.sh sin pantalla terminó con $codigo"; }
[ -x "$casa/.local/bin/Ostrel" ] || { cat "$raiz/ostrel.log"; fallo "no se instaló Ostrel"; }
grep -qF "no tiene pantalla" "$raiz/ostrel.log" && grep -qF "$casa/.local/bin/ostrel" "$raiz/ostrel.log" ||
  { cat "$raiz/ostrel.log"; fallo "sin pantalla, scripts/ostrel.sh no dice cómo abrir Ostrel"; }
advertencias=$(grep -i "warning" "$raiz/ostrel.log")
[ -z "$advertencias" ] || fallo "la compilación para usar da avisos del compilador: $advertencias"

datos=$casa/.local/share/ostrel/Ostrel.DAT
cmp "$copia/build/ostrel/src/ostrel/Ostrel.DAT" "$datos" || fallo "los avisos de build/ no llegaron a $datos"
modo=$(stat -c %a "$(dirname "$datos")")
[ "$modo" = 700 ] || fallo "la carpeta de los avisos tiene modo $modo, no 700"
! setpriv --reuid=$otro --regid=$otro --clear-groups cat "$datos" >/dev/null 2>&1 ||
  fallo "otro usuario lee los avisos de $datos"
echo "ok"
