; The scheduled task that runs the login check again without a new login: each morning at 8:00
; (or as soon as the computer is on after that: StartWhenAvailable), at each unlock of this
; user's session and at each wake from sleep (event 1 of Power-Troubleshooter in the System log).
; At login the Run entry already runs it; the task runs it as "ostrel-inicio.exe --tarea", which
; does nothing while that entry is turned off. This user's only, with no elevation.
; Written beside the program as ostrel-tarea.xml and registered with schtasks /Create /XML.

!define TAREA_FICHERO "ostrel-tarea.xml"

; The task's name, one per user on the machine: "Ostrel (user)".
!macro OstrelNombreTarea RESULTADO
  ReadEnvStr ${RESULTADO} USERNAME
  StrCpy ${RESULTADO} "Ostrel (${RESULTADO})"
!macroend

!macro OstrelCreaTarea
  ; The user as DOMAIN\user (the machine's name for a local account).
  ReadEnvStr $1 USERNAME
  StrCpy $2 "$1"
  ReadEnvStr $4 USERDOMAIN
  StrCmp $4 "" +2
    StrCpy $2 "$4\$1"
  FileOpen $0 "$INSTDIR\${TAREA_FICHERO}" w
  FileWriteUTF16LE /BOM $0 `<?xml version="1.0" encoding="UTF-16"?>$\r$\n`
  FileWriteUTF16LE $0 `<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">$\r$\n`
  FileWriteUTF16LE $0 `  <RegistrationInfo>$\r$\n`
  FileWriteUTF16LE $0 `    <Description>Abre Ostrel cada mañana, al desbloquear la sesión y al volver del reposo cuando algún aviso está en su plazo de antelación o pasó sin verse.</Description>$\r$\n`
  FileWriteUTF16LE $0 `  </RegistrationInfo>$\r$\n`
  FileWriteUTF16LE $0 `  <Triggers>$\r$\n`
  FileWriteUTF16LE $0 `    <CalendarTrigger>$\r$\n`
  FileWriteUTF16LE $0 `      <StartBoundary>2024-01-01T08:00:00</StartBoundary>$\r$\n`
  FileWriteUTF16LE $0 `      <ScheduleByDay><DaysInterval>1</DaysInterval></ScheduleByDay>$\r$\n`
  FileWriteUTF16LE $0 `    </CalendarTrigger>$\r$\n`
  FileWriteUTF16LE $0 `    <SessionStateChangeTrigger>$\r$\n`
  FileWriteUTF16LE $0 `      <StateChange>SessionUnlock</StateChange>$\r$\n`
  FileWriteUTF16LE $0 `      <UserId>$2</UserId>$\r$\n`
  FileWriteUTF16LE $0 `    </SessionStateChangeTrigger>$\r$\n`
  FileWriteUTF16LE $0 `    <EventTrigger>$\r$\n`
  FileWriteUTF16LE $0 `      <Subscription>&lt;QueryList&gt;&lt;Query Id="0" Path="System"&gt;&lt;Select Path="System"&gt;*[System[Provider[@Name='Microsoft-Windows-Power-Troubleshooter'] and EventID=1]]&lt;/Select&gt;&lt;/Query&gt;&lt;/QueryList&gt;</Subscription>$\r$\n`
  FileWriteUTF16LE $0 `    </EventTrigger>$\r$\n`
  FileWriteUTF16LE $0 `  </Triggers>$\r$\n`
  FileWriteUTF16LE $0 `  <Principals>$\r$\n`
  FileWriteUTF16LE $0 `    <Principal id="Usuario">$\r$\n`
  FileWriteUTF16LE $0 `      <UserId>$2</UserId>$\r$\n`
  FileWriteUTF16LE $0 `      <LogonType>InteractiveToken</LogonType>$\r$\n`
  FileWriteUTF16LE $0 `      <RunLevel>LeastPrivilege</RunLevel>$\r$\n`
  FileWriteUTF16LE $0 `    </Principal>$\r$\n`
  FileWriteUTF16LE $0 `  </Principals>$\r$\n`
  FileWriteUTF16LE $0 `  <Settings>$\r$\n`
  FileWriteUTF16LE $0 `    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>$\r$\n`
  FileWriteUTF16LE $0 `    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>$\r$\n`
  FileWriteUTF16LE $0 `    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>$\r$\n`
  FileWriteUTF16LE $0 `    <StartWhenAvailable>true</StartWhenAvailable>$\r$\n`
  FileWriteUTF16LE $0 `    <ExecutionTimeLimit>PT10M</ExecutionTimeLimit>$\r$\n`
  FileWriteUTF16LE $0 `    <Enabled>true</Enabled>$\r$\n`
  FileWriteUTF16LE $0 `  </Settings>$\r$\n`
  FileWriteUTF16LE $0 `  <Actions Context="Usuario">$\r$\n`
  FileWriteUTF16LE $0 `    <Exec>$\r$\n`
  FileWriteUTF16LE $0 `      <Command>"$INSTDIR\ostrel-inicio.exe"</Command>$\r$\n`
  FileWriteUTF16LE $0 `      <Arguments>--tarea</Arguments>$\r$\n`
  FileWriteUTF16LE $0 `      <WorkingDirectory>$INSTDIR</WorkingDirectory>$\r$\n`
  FileWriteUTF16LE $0 `    </Exec>$\r$\n`
  FileWriteUTF16LE $0 `  </Actions>$\r$\n`
  FileWriteUTF16LE $0 `</Task>$\r$\n`
  FileClose $0
  !insertmacro OstrelNombreTarea $3
  nsExec::ExecToLog `schtasks /Create /TN "$3" /XML "$INSTDIR\${TAREA_FICHERO}" /F`
  Pop $0
  StrCmp $0 0 +2
    DetailPrint "No se pudo programar la comprobación diaria de los avisos (schtasks: $0)."
!macroend

!macro OstrelQuitaTarea
  !insertmacro OstrelNombreTarea $3
  nsExec::ExecToLog `schtasks /Delete /TN "$3" /F`
  Pop $0
  Delete "$INSTDIR\${TAREA_FICHERO}"
!macroend
