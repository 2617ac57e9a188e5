#!/usr/bin/env bash
# The caption tests of the Windows build under Wine, on its own windows platform, at each
# Windows DPI setting given (the LogPixels a user's display settings write: 96, 120, 144,
# 192), with the faces the deploy folder carries beside the test as beside Ostrel.exe. One
# prefix and one X server for every setting: each run starts a new Wine server, which reads it.
# Usage: rotulos_test.sh WINE QT_BIN TEST.exe FONT... -- DPI...
. "$(dirname "$0")/wine_aparte.sh" "$1"
qt_bin=$2
prueba=$3
shift 3
fuentes=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  fuentes+=("$1")
  shift
done
shift
prefijo_nuevo
pantalla_nueva
mkdir "$CARPETA/prueba"
cp "$prueba" "${fuentes[@]}" "$CARPETA/prueba/"
export WINEPATH=$qt_bin
fallos=
for dpi in "$@"; do
  for clave in 'HKCU\Control Panel\Desktop' \
    'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    "$WINE" reg add "$clave" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
      falla "cannot set LogPixels to $dpi"
  done
  "$WINESERVER" -w
  echo "== LogPixels $dpi"
  if ! timeout 300 "$WINE" "$CARPETA/prueba/$(basename "$prueba")" 2>&1 | tr -d '\r'; then
    fallos="$fallos $dpi"
  fi
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w
done
[ -z "$fallos" ] || falla "the caption tests failed at LogPixels$fallos"
