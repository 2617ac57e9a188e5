#!/bin/sh
# Runs a Windows test program under Wine as an unprivileged user, in a Wine prefix of its own.
# Wine run by root opens read-only files for writing, so the read-only tests skip there; this
# runs them where the attribute holds. Exit 77 (skipped) when not root: they ran already.
# Usage: wine_sin_privilegios.sh WINE PROGRAM.exe [ARGUMENTS...]
set -eu
wine=$1
programa=$2
shift 2
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the ordinary run already honours the read-only attribute"
  exit 77
fi
carpeta=$(mktemp -d /tmp/ostrel-wine-XXXXXX)
trap 'rm -rf "$carpeta"' EXIT
cp "$programa" "$carpeta/"
chown -R 65534:65534 "$carpeta"
servidor=$(dirname "$wine")/wineserver
[ -x "$servidor" ] || servidor=wineserver
como_usuario() {
  setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 HOME="$carpeta" WINEPREFIX="$carpeta/wine" WINEDEBUG=-all \
    WINEDLLOVERRIDES=mscoree,mshtml= "$@"
}
resultado=0
como_usuario "$wine" "$carpeta/$(basename "$programa")" "$@" || resultado=$?
como_usuario "$servidor" -w  # the prefix goes only once its server has written it and left
exit $resultado
