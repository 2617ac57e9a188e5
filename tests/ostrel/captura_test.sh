#!/usr/bin/env bash
# The README's picture (docs/ventana.png) is what scripts/captura-ventana.sh makes of the window
# today, made again on the day the picture says: pixel for pixel, nothing but the day allowed.
# A change to the window wants the picture made again: scripts/captura-ventana.sh.
# Usage: captura_test.sh <source folder> <Ostrel> <output folder>
set -uo pipefail
fuentes=$1
programa=$2
salida=$3
for orden in Xvfb xdotool import compare identify; do
  command -v "$orden" >/dev/null || { echo "$orden not installed (Debian: xvfb, xdotool, imagemagick)"; exit 77; }
done
fallo() {
  echo "FALLO: $*" >&2
  exit 1
}
imagen=$fuentes/docs/ventana.png
dia=$(identify -format '%c' "$imagen" | sed -n 's/^dia=//p')
[ -n "$dia" ] || fallo "$imagen no dice de qué día es: hágala con scripts/captura-ventana.sh"
mkdir -p "$salida"
nueva=$salida/ventana.png
"$fuentes/scripts/captura-ventana.sh" --dia "$dia" --salida "$nueva" "$programa" >/dev/null ||
  fallo "scripts/captura-ventana.sh falló"
[ "$(identify -format '%wx%h' "$imagen")" = "$(identify -format '%wx%h' "$nueva")" ] ||
  fallo "$imagen mide $(identify -format '%wx%h' "$imagen"); la ventana de hoy, $(identify -format '%wx%h' "$nueva") ($nueva)"
distintos=$(compare -metric AE "$imagen" "$nueva" null: 2>&1)
[ "$distintos" = 0 ] ||
  fallo "$imagen no es la ventana de hoy: $distintos píxeles distintos de $nueva; hágala de nuevo con scripts/captura-ventana.sh"
echo "ok: the window of $dia, pixel for pixel"
