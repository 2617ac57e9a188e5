#!/usr/bin/env bash
# Start-up benchmark under Wine: process start to the first painted frame of Ostrel with 150
# notices against a bare Qt window, both the Windows build, on Wine's own display driver under a
# private Xvfb, in one fresh prefix whose server stays up (a session already running, as on a
# user's machine). Times are taken here, when the program's "first frame" line arrives.
# Usage: arranque_wine.sh WINE QT_BIN_FOLDER arranque_ostrel.exe arranque_vacio.exe [RUNS [FACE...]]
# The FACEs (the windows' font files) go beside Ostrel, as in the deploy folder.
. "$(dirname "$0")/../../tests/windows/wine_aparte.sh" "$1"
qt_bin=$2
ostrel=$3
vacio=$4
veces=${5:-15}
prefijo_nuevo
pantalla_nueva
export WINEPATH=$qt_bin
mkdir "$CARPETA/bench"
cp "$ostrel" "$vacio" "$CARPETA/bench/"
if (($# > 5)); then cp "${@:6}" "$CARPETA/bench/"; fi
ostrel=$CARPETA/bench/$(basename "$ostrel")
vacio=$CARPETA/bench/$(basename "$vacio")
# Stripped, as the deployed Ostrel.exe is: the build's debug sections are mapped with the image
# (20 MB for Ostrel's against 1 MB for the bare window's) and would be timed with it.
strip=${STRIP:-x86_64-w64-mingw32-strip}
if command -v "$strip" >/dev/null; then "$strip" "$ostrel" "$vacio"; fi

# 150 notices around today, as the Linux benchmark writes them: due, expired, ordinary, and
# repeating ones that roll forward.
for ((i = 0; i < 150; i++)); do
  case $((i % 4)) in
    0) desplazamiento=2 repeticion=0 unidad=0 ;;
    1) desplazamiento=$((-10 - i)) repeticion=0 unidad=0 ;;
    2) desplazamiento=$((30 + i)) repeticion=0 unidad=0 ;;
    3) desplazamiento=$((-400 - i)) repeticion=1 unidad=$((i % 3)) ;;
  esac
  echo "$(date -d "$desplazamiento days" +%F) 5 $repeticion $repeticion $unidad Aviso de prueba numero $((i + 1))"
done | escribe_avisos "${ostrel%.exe}.DAT"

"$WINESERVER" -p # the server stays between runs
ms() {
  local inicio fin linea
  inicio=$(date +%s%N)
  {
    read -r linea || return 1
    fin=$(date +%s%N)
  } < <("$WINE" "$1" 2>/dev/null)
  echo $(((fin - inicio) / 1000000))
}
mediana() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ms "$ostrel" >/dev/null && ms "$vacio" >/dev/null # warm the caches once
: >"$CARPETA/ostrel.ms"
: >"$CARPETA/vacio.ms"
for ((i = 0; i < veces; i++)); do
  ms "$ostrel" >>"$CARPETA/ostrel.ms" || falla "arranque_ostrel.exe gave no first frame"
  ms "$vacio" >>"$CARPETA/vacio.ms" || falla "arranque_vacio.exe gave no first frame"
done
o=$(mediana <"$CARPETA/ostrel.ms")
v=$(mediana <"$CARPETA/vacio.ms")
echo "Wine $("$WINE" --version 2>/dev/null), windows platform on Xvfb, $veces interleaved runs each, medians"
printf '%-28s %8d ms\n' "Ostrel, 150 notices" "$o" "bare Qt window" "$v"
awk -v o="$o" -v v="$v" 'BEGIN { printf "%-28s %10.2fx\n", "ratio", o / v }'
