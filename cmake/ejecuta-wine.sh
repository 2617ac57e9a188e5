#!/bin/sh
# Runs a Windows program of the build under Wine, in the test prefix (WINEPREFIX).
# Usage: ejecuta-wine.sh WINE PROGRAM [ARGUMENTS...]
#
# Debian's Wine starts its server so that it ends the moment its last program does, and a
# program that connects just then is dropped ("wine client error:0: recvmsg: Connection reset
# by peer", exit 1, nothing run); the first starts of a new prefix at once also race on the
# server folder the prefix names ("chdir to /tmp/wine-.../server-...: No such file"). Tests and
# test discovery start programs back to back and many at once, so the prefix gets one server,
# made once under a lock and kept while programs come, with its system programs started here,
# away from the caller's output, which they would otherwise hold until the server ends.
set -eu
wine=$1
servidor=$(dirname "$wine")/wineserver
[ -x "$servidor" ] || servidor=wineserver
mkdir -p "$(dirname "$WINEPREFIX")"
# What starts under the lock must not keep it (fd 9): the server and its programs outlive it.
(
  flock 9
  if [ ! -d "$WINEPREFIX" ]; then
    "$wine" wineboot -i </dev/null >&2 9>&- || true
    "$servidor" -w 9>&- # the server that made it goes before a lasting one comes
  fi
  # Exit status 2: a server is running already.
  if "$servidor" -p30 </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.cerrojo"

# Wine hands a Windows program no QT_* variable of the Unix side (they would be Linux Qt's), but
# WINEQT_X arrives as QT_X. So a test's QT_QPA_PLATFORM=offscreen reaches the program as on
# Linux.
for variable in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
  eval "export WINE$variable=\"\$$variable\""
done
exec "$@"
