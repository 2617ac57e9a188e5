#!/usr/bin/env bash
# Runs a command on the xcb platform against an X server of its own:
#   con_xvfb.sh WIDTHxHEIGHT command [arguments...]
# Xvfb picks a free display itself (-displayfd), so runs may go in parallel. Per-user folders
# point into a temporary folder that goes away with the server. OSTREL_XFT_DPI=144 sets the
# server's Xft.dpi resource, as an X11 desktop at 150 % does (xprop, from x11-utils).
set -euo pipefail
tamano=$1
shift
. "$(dirname "$0")/../../apoyo/apoyo.sh"
carpeta=$(carpeta_temporal)
PID_XVFB=
termina() {
  [ -n "$PID_XVFB" ] && kill "$PID_XVFB" 2>/dev/null && wait "$PID_XVFB" 2>/dev/null
  rm -rf "$carpeta"
}
trap termina EXIT
pantalla_x "$carpeta" "$tamano" -noreset
if [ -n "${OSTREL_XFT_DPI:-}" ]; then
  xprop -root -f RESOURCE_MANAGER 8s \
    -set RESOURCE_MANAGER "Xft.dpi:	$OSTREL_XFT_DPI"
fi
unset OSTREL_XFT_DPI
mkdir -p "$carpeta/casa" "$carpeta/run"
chmod 700 "$carpeta/run"
export QT_QPA_PLATFORM=xcb HOME="$carpeta/casa" \
  XDG_DATA_HOME="$carpeta/casa/.local/share" XDG_CONFIG_HOME="$carpeta/casa/.config" \
  XDG_CACHE_HOME="$carpeta/casa/.cache" XDG_RUNTIME_DIR="$carpeta/run"
"$@"
