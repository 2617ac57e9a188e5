#!/bin/sh
# Runs a Windows program under Wine in the prefix WINEPREFIX, making the prefix first if it is
# not there. Every Windows program the tests start comes through here: the build's tests and
# test discovery (cmake/wine.cmake), and the tests with a prefix of their own
# (tests/windows/wine_aparte.sh).
# Usage: ejecuta-wine.sh [--espera S] WINE PROGRAM [ARGUMENTS...]
#   --espera S  how long the prefix's server waits for the next program once the last one has
#               ended (default 30). The build's prefix keeps it; a test that waits for
#               "everything ended" (wineserver -w) wants a short one.
#
# Debian's Wine starts its server so that it ends the moment its last program does, and a
# program that connects just then is dropped ("wine client error:0: recvmsg: Connection reset
# by peer", exit 1, nothing run); the first starts of a new prefix at once also race on the
# server folder the prefix names ("chdir to /tmp/wine-.../server-...: No such file"). Tests and
# test discovery start programs back to back and many at once, so the prefix gets one server,
# made once under a lock and kept while programs come, with its system programs started here,
# away from the caller's output, which they would otherwise hold until the server ends.
set -eu
espera=30
if [ "$1" = --espera ]; then
  espera=$2
  shift 2
fi
wine=$1
servidor=$(dirname "$wine")/wineserver
[ -x "$servidor" ] || servidor=wineserver
mkdir -p "$(dirname "$WINEPREFIX")"
# What starts under the lock must not keep it (fd 9): the server and its programs outlive it.
(
  flock 9
  if [ ! -d "$WINEPREFIX" ]; then
    # Wine's own words on stderr; a prefix half made is not left for the next start.
    if ! "$wine" wineboot -i </dev/null >&2 9>&-; then
      echo "ejecuta-wine.sh: wineboot -i could not make the Wine prefix $WINEPREFIX" >&2
      "$servidor" -k 9>&- 2>/dev/null || true
      rm -rf "$WINEPREFIX"
      exit 1
    fi
    "$servidor" -w 9>&- # the server that made it goes before a lasting one comes
  fi
  # Exit status 2: a server is running already.
  if "$servidor" -p"$espera" </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.cerrojo"
shift

# Wine hands a Windows program no QT_* variable of the Unix side (they would be Linux Qt's), but
# WINEQT_X arrives as QT_X. So a test's QT_QPA_PLATFORM=offscreen reaches the program as on
# Linux.
for variable in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
  eval "export WINE$variable=\"\$$variable\""
done
exec "$wine" "$@"
