#!/usr/bin/env bash
# The main window's WM_CLASS on a real X server is the desktop entry's StartupWMClass, so the
# desktop ties the running window to its menu entry and icon. Run under con_xvfb.sh.
# Usage: clase_ventana.sh <Ostrel> <ostrel.desktop.in>
set -uo pipefail
command -v xdotool >/dev/null && command -v xprop >/dev/null ||
  { echo "xdotool or xprop not installed (Debian: xdotool, x11-utils)"; exit 77; }
esperada=$(sed -n 's/^StartupWMClass=//p' "$2")
[ -n "$esperada" ] || { echo "FALLO: la entrada de escritorio no tiene StartupWMClass"; exit 1; }
carpeta=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null; rm -rf "$carpeta"' EXIT
cp "$1" "$carpeta/Ostrel"
"$carpeta/Ostrel" >"$carpeta/log" 2>&1 &
pid=$!
ventana=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name "Ostrel" | head -n 1)
[ -n "$ventana" ] || { echo "FALLO: no apareció ninguna ventana en 30 s"; cat "$carpeta/log"; exit 1; }
clase=$(xprop -id "$ventana" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "\(.*\)", "\(.*\)"$/\2/p')
[ "$clase" = "$esperada" ] || { echo "FALLO: WM_CLASS \"$clase\", StartupWMClass \"$esperada\""; exit 1; }
echo "ok: $clase"
