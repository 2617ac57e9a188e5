/*
 * Tells whether the given program is already running in the caller's own session, by walking a
 * snapshot of the processes. If the session or the snapshot cannot be had, the answer is false, as
 * when nothing is found.
 */
#include "ostrel_abierto.h"

#include <windows.h>
// After windows.h.
#include <tlhelp32.h>

#include <string>

namespace ostrel {

namespace {

// Compares ordinally and ignores case, so "OSTREL.EXE" equals "Ostrel.exe" under any locale.
bool MismaRuta(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool OstrelAbierto(const std::filesystem::path& programa) {
  DWORD sesion = 0;
  if (!ProcessIdToSessionId(GetCurrentProcessId(), &sesion)) return false;
  HANDLE foto = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (foto == INVALID_HANDLE_VALUE) return false;
  const std::wstring buscado = programa.wstring();
  const std::wstring nombre = programa.filename().wstring();
  bool abierto = false;
  PROCESSENTRY32W proceso{};
  // Process32FirstW fails unless the size is set beforehand.
  proceso.dwSize = sizeof proceso;
  for (BOOL hay = Process32FirstW(foto, &proceso); hay && !abierto;
       hay = Process32NextW(foto, &proceso)) {
    DWORD suya = 0;
    // Name and session are tested first, so only likely processes get opened.
    if (!MismaRuta(proceso.szExeFile, nombre) ||
        !ProcessIdToSessionId(proceso.th32ProcessID, &suya) || suya != sesion)
      continue;
    HANDLE asa = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, proceso.th32ProcessID);
    if (!asa) continue;
    wchar_t ruta[MAX_PATH * 4];
    // Capacity going in, length without the null coming out, so it is set afresh for each process.
    DWORD largo = MAX_PATH * 4;
    if (QueryFullProcessImageNameW(asa, 0, ruta, &largo))
      abierto = MismaRuta(std::wstring(ruta, largo), buscado);
    CloseHandle(asa);
  }
  CloseHandle(foto);
  return abierto;
}

}  // namespace ostrel
