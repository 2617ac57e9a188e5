#!/usr/bin/env bash
# The per-user installer as a user runs it, silently (/S), in a fresh Wine prefix: the program
# lands in %LOCALAPPDATA%\Programs\Ostrel with a Start menu entry, a login entry and an
# uninstall entry under HKCU; at login (a new Wine session) the login check ostrel-inicio.exe
# reads the notices and starts the program, which opens with the alert, only when one is due
# or one was missed while the computer was off;
# the scheduled task that runs the same check each morning, at unlock and at wake is written and
# registered for this user, and its check follows the login entry's switch;
# the uninstaller removes all of that, leaves the data file as it was and names it (run
# silently, in a line in %TEMP%). Wine runs no task's triggers: that they fire is not tested.
# Usage: instalador_test.sh WINE INSTALLER.exe
. "$(dirname "$0")/wine_aparte.sh" "$1"
instalador=$2
prefijo_nuevo
pantalla_nueva

unix() { "$WINE" winepath -u "$1" 2>/dev/null; }
variable() { "$WINE" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
local_appdata=$(unix "$(variable LOCALAPPDATA)")
programas=$(unix "$(variable APPDATA)")/Microsoft/Windows/Start\ Menu/Programs
destino=$local_appdata/Programs/Ostrel
clave='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostrel'
inicio='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# A new session: Wine's wineboot, run bare, starts the user's login entries as Windows does.
inicia_sesion() {
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w
  "$WINE" wineboot >/dev/null 2>&1
}

"$WINE" "$instalador" /S
"$WINESERVER" -w
for fichero in Ostrel.exe ostrel-lista.exe ostrel-inicio.exe Qt6Core.dll Qt6Gui.dll \
  Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll translations/qtbase_es.qm \
  Desinstalar.exe; do
  [ -f "$destino/$fichero" ] || falla "not installed: $destino/$fichero"
done
[ -f "$programas/Ostrel.lnk" ] || falla "no Start menu entry in $programas"
# The login entry is the quoted login check alone: Ostrel.exe itself reads no options.
entrada=$("$WINE" reg query "$inicio" /v Ostrel 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *Ostrel *REG_SZ *//p') || true
esperada="\"$(variable LOCALAPPDATA)\\Programs\\Ostrel\\ostrel-inicio.exe\""
[ "$entrada" = "$esperada" ] || falla "login entry under $inicio: '$entrada', not '$esperada'"
grep -q 'Desinstalar.exe' <<<"$("$WINE" reg query "$clave" /v UninstallString 2>/dev/null)" ||
  falla "no uninstall entry under $clave"

# The scheduled task: its XML beside the program, valid, with its three triggers and this
# user's unelevated login check; registered in Wine's task store.
tarea=$destino/ostrel-tarea.xml
[ -s "$tarea" ] || falla "no scheduled task file $tarea"
xmllint --noout "$tarea" || falla "the task file is not well-formed XML"
xml=$(iconv -f UTF-16 -t UTF-8 "$tarea" | tr -d '\r')
for texto in '<StartBoundary>2024-01-01T08:00:00</StartBoundary>' '<DaysInterval>1</DaysInterval>' \
  '<StartWhenAvailable>true</StartWhenAvailable>' '<StateChange>SessionUnlock</StateChange>' \
  "Provider[@Name='Microsoft-Windows-Power-Troubleshooter'] and EventID=1" \
  '<LogonType>InteractiveToken</LogonType>' '<RunLevel>LeastPrivilege</RunLevel>' \
  "<Command>\"$(variable LOCALAPPDATA)\Programs\Ostrel\ostrel-inicio.exe\"</Command>" \
  '<Arguments>--tarea</Arguments>' "<UserId>$(variable USERDOMAIN)\\$(variable USERNAME)</UserId>"; do
  grep -qF -- "$texto" <<<"$xml" || falla "the task file does not say $texto: $xml"
done
registrada="$WINEPREFIX/drive_c/windows/system32/tasks/Ostrel ($(variable USERNAME))"
[ -s "$registrada" ] || falla "the task is not registered: $(ls "$WINEPREFIX/drive_c/windows/system32/tasks" 2>&1)"
# As Wine keeps it: the task the file describes. Wine's store keeps its description and
# settings but drops the triggers and the action's command, and its schtasks /Query says
# nothing, so those are read in the file given to schtasks above.
for texto in 'Abre Ostrel cada mañana' '<StartWhenAvailable>true</StartWhenAvailable>'; do
  grep -qaF -- "$texto" "$registrada" || falla "the registered task does not say $texto"
done

# The data file the installed program uses, with nothing due yet.
datos=$destino/Ostrel.DAT
mkdir -p "$(dirname "$datos")"
escribe_avisos "$datos" "2049-01-01 3 0 0 0 Lejano"

# Login with nothing due: no window, and the session empties by itself.
inicia_sesion
timeout 60 "$WINESERVER" -w &
sesion=$!
while kill -0 "$sesion" 2>/dev/null; do
  xdotool search --onlyvisible --name 'Ostrel' >/dev/null 2>&1 &&
    falla "the login check opened a window with nothing due: $(ventanas_mostradas)"
  sleep 0.1
done
wait "$sesion" || falla "the login check with nothing due did not end within 60 s"

# A notice due in two days: at login the check starts the program, which opens with the alert.
escribe_avisos "$datos" "2049-01-01 3 0 0 0 Lejano" "$(date -d '+2 days' +%F) 5 0 0 0 Pronto"
cp "$datos" "$CARPETA/datos-antes"
inicia_sesion
caja=$(espera_ventana 'Ostrel' 90)
espera_ventana 'Programa: "Ostrel"' 30 >/dev/null
# The user reads the alert: only then is the list judged for them (a start ended with the alert
# unread tells it again, and what it would have told, at the next one).
xdotool windowfocus --sync "$caja" key Return
espera_sin_ventana 'Ostrel' 30
"$WINESERVER" -k
"$WINESERVER" -w

# Five days later, nothing due, but a notice's one day of advance (in three days) passed while
# the computer was off: at login the check starts the program for it, which says so.
faketime=$(faketime_biblioteca) || falla "no libfaketime"
escribe_avisos "$datos" "2049-01-01 3 0 0 0 Lejano" "$(date -d '+3 days' +%F) 1 0 0 0 Perdido"
cp "$datos" "$CARPETA/datos-antes"
export LD_PRELOAD=$faketime FAKETIME=+5d FAKETIME_DONT_FAKE_MONOTONIC=1
inicia_sesion
espera_ventana 'Ostrel' 90 >/dev/null
espera_ventana 'Programa: "Ostrel"' 30 >/dev/null
"$WINESERVER" -k
"$WINESERVER" -w
unset LD_PRELOAD FAKETIME FAKETIME_DONT_FAKE_MONOTONIC

# The task's check with a notice due: with the login entry turned off (as Task Manager
# writes it) it opens nothing; turned on again, it opens the program.
escribe_avisos "$datos" "2049-01-01 3 0 0 0 Lejano" "$(date -d '+2 days' +%F) 5 0 0 0 Pronto"
cp "$datos" "$CARPETA/datos-antes"
aprobados='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run'
"$WINE" reg add "$aprobados" /v Ostrel /t REG_BINARY /d 030000000000000000000000 /f >/dev/null 2>&1 ||
  falla "could not turn the login entry off"
"$WINESERVER" -w
"$WINE" "$destino/ostrel-inicio.exe" --tarea &
timeout 60 "$WINESERVER" -w &
sesion=$!
while kill -0 "$sesion" 2>/dev/null; do
  xdotool search --onlyvisible --name 'Ostrel' >/dev/null 2>&1 &&
    falla "the task's check opened a window with the login entry turned off: $(ventanas_mostradas)"
  sleep 0.1
done
wait "$sesion" || falla "the task's check with the login entry off did not end within 60 s"
"$WINE" reg add "$aprobados" /v Ostrel /t REG_BINARY /d 020000000000000000000000 /f >/dev/null 2>&1 ||
  falla "could not turn the login entry on"
"$WINESERVER" -w
"$WINE" "$destino/ostrel-inicio.exe" --tarea &
espera_ventana 'Programa: "Ostrel"' 90 >/dev/null
"$WINESERVER" -k
"$WINESERVER" -w
"$WINE" reg delete "$aprobados" /v Ostrel /f >/dev/null 2>&1
"$WINESERVER" -w

# The per-user folder where a copy locks its lists, and the last day it judged this one, beside
# it in the install folder the user may write, as the runs above left them: the uninstaller
# removes what the program keeps about its lists, and then the per-user folder; notices kept
# there would stay, and the folder with them.
carpeta_usuario=$local_appdata/Ostrel
ls "$destino"/.Ostrel.DAT.juzgado-* >/dev/null 2>&1 || falla "no last judged day beside $datos"
if ls "$carpeta_usuario"/*.DAT >/dev/null 2>&1; then
  mkdir -p "$CARPETA/aparte"
  mv -t "$CARPETA/aparte" "$carpeta_usuario"/*.DAT
fi

"$WINE" "$destino/Desinstalar.exe" /S
"$WINESERVER" -w
[ ! -e "$carpeta_usuario" ] || falla "the uninstaller left $carpeta_usuario: $(ls -A "$carpeta_usuario")"
! ls "$destino"/.Ostrel.DAT.juzgado-* >/dev/null 2>&1 || falla "the uninstaller left the last judged day beside $datos"
for fichero in Ostrel.exe ostrel-inicio.exe Qt6Core.dll platforms styles translations Desinstalar.exe; do
  [ ! -e "$destino/$fichero" ] || falla "left behind by the uninstaller: $destino/$fichero"
done
[ ! -e "$programas/Ostrel.lnk" ] || falla "Start menu entry left behind"
! "$WINE" reg query "$inicio" /v Ostrel >/dev/null 2>&1 || falla "login entry left behind"
[ ! -e "$registrada" ] || falla "the scheduled task is still registered: $registrada"
[ ! -e "$tarea" ] || falla "the task file is left behind: $tarea"
! "$WINE" reg query "$clave" >/dev/null 2>&1 || falla "uninstall entry left behind"
cmp "$CARPETA/datos-antes" "$datos" || falla "the data file $datos did not survive the uninstaller"
nota=$(unix "$(variable TEMP)")/Ostrel-desinstalacion.txt
[ -s "$nota" ] || falla "the silent uninstaller kept $datos and said so nowhere ($nota)"
dicho=$(iconv -f UTF-16 -t UTF-8 "$nota" | tr -d '\r')
guardado="$(variable LOCALAPPDATA)\Programs\Ostrel\Ostrel.DAT"
grep -qF "siguen en $guardado." <<<"$dicho" ||
  falla "the uninstaller's word on the notices it kept does not name $guardado: $dicho"
echo "installed, started, uninstalled; the data file survived"
