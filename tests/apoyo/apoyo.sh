# What the shell tests and scripts share, sourced by them (bash). Nothing here sets a trap or
# ends the caller: each function says how it went by its status, and the caller cleans up
# what it started (PID_XVFB) in its own exit trap.
#
#   faketime_biblioteca          prints libfaketime's path: $OSTREL_FAKETIME, which the build
#                                found, else the first one installed; status 1 when none is
#   carpeta_temporal [NOMBRE]    prints a new private folder under $TMPDIR (or /tmp)
#   pantalla_x CARPETA ANCHOxALTO [XVFB_ARGS...]
#                                an X server of its own on a free display (Xvfb -displayfd):
#                                sets PID_XVFB and exports DISPLAY; its log is CARPETA/xvfb.log,
#                                told on stderr when it did not start (status 1)
#   espera_hasta PLAZO ORDEN...  runs ORDEN in this shell every 0.1 s until it succeeds: status 0,
#                                or 1 once PLAZO seconds have passed without it
#   escribe_avisos [--anade] FICHERO AVISO...
#                                a data file through the core's own record writer
#                                ($OSTREL_ESCRIBE_AVISOS; a Windows build's runs under "$WINE",
#                                and its Wine server has ended when this returns).
#                                AVISO: AAAA-MM-DD ANTELACION REPETIR INTERVALO UNIDAD TEXTO
# On the X server of $DISPLAY, through the caller's falla MESSAGE (which ends the test):
#   espera_ventana TITULO [S]    prints the id of the shown window with that title (deadline S,
#                                60 s); fails at once when the process $PROGRAMA (if set) ended
#   espera_sin_ventana TITULO [S]
#   ventanas_mostradas           the titles of the shown windows, for a failure's message

faketime_biblioteca() {
  local candidata
  for candidata in ${OSTREL_FAKETIME:-} /usr/lib/*/faketime/libfaketime.so.1 \
    /usr/lib/faketime/libfaketime.so.1; do
    [ -e "$candidata" ] && { echo "$candidata"; return 0; }
  done
  return 1
}

carpeta_temporal() {
  mktemp -d "${TMPDIR:-/tmp}/${1:-ostrel}-XXXXXX"
}

pantalla_x() {
  local carpeta=$1 tamano=$2 numero
  shift 2
  rm -f "$carpeta/pantalla"
  mkfifo "$carpeta/pantalla"
  Xvfb -displayfd 3 -screen 0 "${tamano}x24" -nolisten tcp "$@" 3>"$carpeta/pantalla" \
    >"$carpeta/xvfb.log" 2>&1 &
  PID_XVFB=$!
  if ! read -r -t 30 numero <"$carpeta/pantalla"; then
    echo "Xvfb did not start: $(cat "$carpeta/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=:$numero
}

espera_hasta() {
  local limite=$((SECONDS + $1))
  shift
  while [ $SECONDS -le $limite ]; do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

escribe_avisos() {
  local escritor=${OSTREL_ESCRIBE_AVISOS:?the record writer (escribe_avisos) is not given}
  if [ "${escritor%.exe}" != "$escritor" ]; then
    # A Windows program reads its path from the current folder's drive; run it there.
    local anade=()
    [ "$1" = --anade ] && { anade=(--anade); shift; }
    local fichero=$1
    shift
    local estado=0
    (cd "$(dirname "$fichero")" && "${WINE:?}" "$escritor" "${anade[@]}" "$(basename "$fichero")" "$@") ||
      estado=$?
    # Its Wine server goes before the next start, which may want one with a display.
    "${WINESERVER:-wineserver}" -w
    return "$estado"
  else
    "$escritor" "$@"
  fi
}

ventana_mostrada() {
  local ventana
  ventana=$(xdotool search --onlyvisible --name "^${1}\$" 2>/dev/null | head -n1) || true
  if [ -n "$ventana" ]; then
    echo "$ventana"
    return 0
  fi
  if [ -n "${PROGRAMA:-}" ] && ! kill -0 "$PROGRAMA" 2>/dev/null; then
    falla "the program ended before showing \"$1\""
  fi
  return 1
}

espera_ventana() {
  local titulo=$1 plazo=${2:-60}
  espera_hasta "$plazo" ventana_mostrada "$titulo" ||
    falla "no window \"$titulo\" within ${plazo} s; shown: $(ventanas_mostradas)"
}

sin_ventana() { ! xdotool search --onlyvisible --name "^${1}\$" >/dev/null 2>&1; }

espera_sin_ventana() {
  local titulo=$1 plazo=${2:-60}
  espera_hasta "$plazo" sin_ventana "$titulo" || falla "window \"$titulo\" still shown after ${plazo} s"
}

ventanas_mostradas() {
  local v
  for v in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    printf '"%s" ' "$(xdotool getwindowname "$v" 2>/dev/null)"
  done
}
