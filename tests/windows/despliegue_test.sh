#!/usr/bin/env bash
# The deploy folder alone, in a fresh Wine prefix with nothing else on its path: Ostrel.exe must
# reach its main window, and every DLL and plugin it loads that is not part of Windows must come
# from the folder, the style plugin among them. A DLL left out of the deploy step fails here.
# Usage: despliegue_test.sh WINE DEPLOY_FOLDER
. "$(dirname "$0")/wine_aparte.sh" "$1"
despliegue=$2
[ -f "$despliegue/Ostrel.exe" ] || falla "no Ostrel.exe in $despliegue"
prefijo_nuevo
pantalla_nueva
cp -r "$despliegue" "$CARPETA/Ostrel"

WINEDEBUG=+loaddll "$WINE" "$CARPETA/Ostrel/Ostrel.exe" >"$CARPETA/salida.log" 2>"$CARPETA/carga.log" &
PROGRAMA=$!
espera_ventana 'Programa: "Ostrel"' 90 >/dev/null
"$WINESERVER" -k 2>/dev/null || true
wait "$PROGRAMA" || true

# Lines such as: Loaded L"Z:\\tmp\\...\\Ostrel\\Qt6Core.dll" at ...: native
nativas=$(grep -o 'Loaded L"[^"]*" at [^:]*: native' "$CARPETA/carga.log" | sed 's/^Loaded L"//; s/" at .*//' |
  tr '\\' '/' | sed 's|//|/|g' | sort -u)
ruta_wine="Z:$CARPETA/Ostrel/"
for esperada in Ostrel.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
  styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  # Not `echo | grep -q`: echo writes line by line, and a grep that has matched and gone makes
  # the next write fail the pipeline (pipefail).
  grep -qixF "$ruta_wine$esperada" <<<"$nativas" ||
    falla "$esperada was not loaded from the deploy folder; native modules loaded: $nativas"
done
ajenas=$(echo "$nativas" | grep -viF "$ruta_wine" | grep -vi '^C:/windows/' || true)
[ -z "$ajenas" ] || falla "native modules from outside the deploy folder: $ajenas"
[ -f "$CARPETA/Ostrel/translations/qtbase_es.qm" ] || falla "no translations/qtbase_es.qm"
echo "Ostrel.exe started from the deploy folder alone; modules: $(echo "$nativas" | wc -l)"
