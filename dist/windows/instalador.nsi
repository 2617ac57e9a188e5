; Per-user installer of Ostrel: no administrator rights, into the user's own programs folder
; (%LOCALAPPDATA%\Programs\Ostrel), with a Start menu entry, a login entry (HKCU Run) that opens
; Ostrel only when a notice is due, a scheduled task that runs the same check each morning, at
; unlock and at wake (tarea.nsh), and an uninstaller that leaves the notices where they are.
;
; makensis -DVERSION=1.0.0.0 -DDESPLIEGUE=<deploy folder> -DFICHEROS=<list.nsh>
;          -DICONO=<ostrel.ico> -DSALIDA=<installer.exe> instalador.nsi
; FICHEROS defines the macros OstrelInstala and OstrelDesinstala, one line per deployed file,
; so the uninstaller removes exactly what was installed.

; The program is 64-bit; so is its installer (and Wine without 32-bit support runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "${FICHEROS}"
!include "${__FILEDIR__}\tarea.nsh"

!define CLAVE_INICIO "Software\Microsoft\Windows\CurrentVersion\Run"
!define CLAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostrel"

Name "Ostrel"
OutFile "${SALIDA}"
InstallDir "$LOCALAPPDATA\Programs\Ostrel"
InstallDirRegKey HKCU "Software\Ostrel" "Carpeta"
BrandingText "Ostrel ${VERSION}"

!define MUI_ICON "${ICONO}"
!define MUI_UNICON "${ICONO}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Ostrel.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "Ostrel"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "Ostrel"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "Ostrel"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalación de Ostrel"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !insertmacro OstrelInstala
  WriteUninstaller "$INSTDIR\Desinstalar.exe"

  CreateDirectory "$SMPROGRAMS"
  CreateShortCut "$SMPROGRAMS\Ostrel.lnk" "$INSTDIR\Ostrel.exe"
  ; At login ostrel-inicio.exe looks at the notices and starts Ostrel.exe only when one is due
  ; (a window program with no window: no console shows).
  WriteRegStr HKCU "${CLAVE_INICIO}" "Ostrel" '"$INSTDIR\ostrel-inicio.exe"'
  !insertmacro OstrelCreaTarea

  WriteRegStr HKCU "Software\Ostrel" "Carpeta" "$INSTDIR"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayName" "Ostrel"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "Publisher" "Ostrel"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayIcon" "$INSTDIR\Ostrel.exe"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "UninstallString" '"$INSTDIR\Desinstalar.exe"'
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "QuietUninstallString" '"$INSTDIR\Desinstalar.exe" /S'
  WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "NoModify" 1
  WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "NoRepair" 1
SectionEnd

; The notices the uninstaller keeps (the program's data file beside it, or in the per-user
; folder), named where the user reads it: a box, or in silent mode a line in
; %TEMP%\Ostrel-desinstalacion.txt, and in the details either way.
Var Avisos
Function un.DiceQueQuedanLosAvisos
  StrCpy $Avisos ""
  IfFileExists "$INSTDIR\Ostrel.DAT" 0 usuario
    StrCpy $Avisos "$INSTDIR\Ostrel.DAT"
  usuario:
  IfFileExists "$LOCALAPPDATA\Ostrel\Ostrel.DAT" 0 dicho
    StrCmp $Avisos "" 0 los_dos
      StrCpy $Avisos "$LOCALAPPDATA\Ostrel\Ostrel.DAT"
      Goto dicho
    los_dos:
    StrCpy $Avisos "$Avisos y en $LOCALAPPDATA\Ostrel\Ostrel.DAT"
  dicho:
  StrCmp $Avisos "" fin
  StrCpy $0 "Los avisos de Ostrel no se han borrado: siguen en $Avisos. Si ya no los quiere, puede borrarlos a mano."
  DetailPrint "$0"
  IfSilent 0 caja
    FileOpen $1 "$TEMP\Ostrel-desinstalacion.txt" w
    FileWriteUTF16LE /BOM $1 "$0$\r$\n"
    FileClose $1
    Goto fin
  caja:
  MessageBox MB_OK|MB_ICONINFORMATION "$0"
  fin:
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Ostrel.lnk"
  DeleteRegValue HKCU "${CLAVE_INICIO}" "Ostrel"
  !insertmacro OstrelQuitaTarea
  !insertmacro OstrelDesinstala
  Delete "$INSTDIR\Desinstalar.exe"
  ; What a copy keeps beside a list in this folder for each user (the last day it judged it, the
  ; notices marked done) goes; unsaved changes kept for recovery stay with the notices.
  Delete "$INSTDIR\.Ostrel.DAT.juzgado-*"
  Delete "$INSTDIR\.Ostrel.DAT.marcas-*"
  ; Not /r: a data file the user keeps here stays, and so does its folder.
  RMDir "$INSTDIR"
  ; The per-user folder where a copy keeps its lock and, for a list there, the last day it judged
  ; it and its marks (and its notices, when its own folder could not be written): what the
  ; program keeps there about its lists goes, the notices stay, and the folder goes when nothing
  ; else is left in it.
  Delete "$LOCALAPPDATA\Ostrel\*.juzgado"
  Delete "$LOCALAPPDATA\Ostrel\*.marcas"
  Delete "$LOCALAPPDATA\Ostrel\*.copias-vistas"
  Delete "$LOCALAPPDATA\Ostrel\*.cerrojo"
  RMDir "$LOCALAPPDATA\Ostrel"
  DeleteRegKey HKCU "${CLAVE_DESINSTALAR}"
  DeleteRegKey HKCU "Software\Ostrel"
  Call un.DiceQueQuedanLosAvisos
SectionEnd
