#!/usr/bin/env bash
# Takes docs/ventana.png: the main window over due, expired and ordinary notices, on a virtual
# X display (Xvfb). Usage: scripts/captura-ventana.sh [path of the built Ostrel]
# Needs xvfb, xauth and imagemagick.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
programa=$(realpath "${1:-$raiz/build/ostrel/src/ostrel/Ostrel}")
salida=$raiz/docs/ventana.png

carpeta=$(mktemp -d)
trap 'rm -rf "$carpeta"' EXIT
cp "$programa" "$carpeta/Ostrel"

# One 262-byte record: day, month, year (16-bit little-endian), advance, repeat, interval, unit,
# the text's length and its Windows-1252 bytes padded to 100, then 151 reserved bytes.
byte() { printf "\\x$(printf %02x "$1")"; }
le16() { byte $(($1 & 255)); byte $(($1 >> 8)); }
registro() {  # date (anything `date -d` reads), advance, interval (0: no repeat), unit, text
  local fecha=$1 antelacion=$2 intervalo=$3 unidad=$4 texto=$5
  le16 $((10#$(date -d "$fecha" +%d))); le16 $((10#$(date -d "$fecha" +%m))); le16 "$(date -d "$fecha" +%Y)"
  byte "$antelacion"; byte $((intervalo > 0)); byte "$intervalo"; byte "$unidad"
  local bytes; bytes=$(printf '%s' "$texto" | iconv -f UTF-8 -t CP1252 | wc -c)
  byte "$bytes"; printf '%s' "$texto" | iconv -f UTF-8 -t CP1252
  head -c $((100 - bytes + 151)) /dev/zero
}
{
  registro "today + 2 days" 5 0 0 "Renovar el seguro del coche"
  registro "today - 19 days" 3 1 1 "Reunión semanal del equipo"
  registro "today - 12 days" 7 0 0 "Entregar la declaración trimestral"
  registro "today + 40 days" 10 1 3 "Cumpleaños de Marta"
  registro "today - 45 days" 2 0 0 "Llamar al fontanero"
  registro "today + 75 days" 15 1 3 "Revisión de la caldera"
  registro "today + 9 days" 3 10 0 "Regar las plantas del despacho"
  registro "today + 120 days" 30 6 2 "Cambiar el aceite"
} >"$carpeta/Ostrel.DAT"

# A wide screen keeps the alert, centred on it, clear of the window at 245, 204.
export QT_QPA_PLATFORM=xcb
xvfb-run --auto-servernum --server-args="-screen 0 2600x1600x24" bash -c '
  "$1/Ostrel" & pid=$!
  sleep 3
  import -window root -crop 742x473+245+204 +repage "$2"
  kill "$pid"
' captura "$carpeta" "$salida"
echo "$salida"
