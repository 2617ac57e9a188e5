// ostrel-inicio.exe, the login entry on Windows: looks at the notices of the Ostrel.exe beside it
// and starts that program only when one is due (or the file cannot be read, so the user is told).
// A window program with no window, so nothing flashes at login; Ostrel itself reads no options.
// The installer's scheduled task runs it too, with --tarea, each morning, at unlock and at each
// wake from sleep: then it does nothing while the login entry is turned off. Either way it does
// nothing while that Ostrel.exe is open in this session.

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "avisos/fecha.h"
#include "avisos/ficheros_lista.h"
#include "avisos/hay_avisos.h"
#include "avisos/ruta_datos.h"
#include "avisos/ruta_ejecutable.h"
#include "entrada_inicio.h"
#include "ostrel_abierto.h"

namespace {

std::wstring MensajeDelSistema(DWORD codigo) {
  wchar_t* texto = nullptr;
  const DWORD largo = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
  std::wstring mensaje = largo ? std::wstring(texto, largo) : L"error " + std::to_wstring(codigo);
  LocalFree(texto);
  return mensaje;
}

// Starts the program with no arguments: its own path, quoted, is the whole command line.
bool Arranca(const std::filesystem::path& programa) {
  std::wstring linea = L"\"" + programa.wstring() + L"\"";
  STARTUPINFOW arranque{};
  arranque.cb = sizeof(arranque);
  PROCESS_INFORMATION proceso{};
  if (!CreateProcessW(programa.c_str(), linea.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      programa.parent_path().c_str(), &arranque, &proceso)) {
    const std::wstring texto =
        L"No se pudo abrir " + programa.wstring() + L":\n" + MensajeDelSistema(GetLastError());
    MessageBoxW(nullptr, texto.c_str(), L"Ostrel", MB_OK | MB_ICONERROR);
    return false;
  }
  CloseHandle(proceso.hThread);
  CloseHandle(proceso.hProcess);
  return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR argumentos, int) {
  const std::filesystem::path programa = ostrel::RutaEjecutable().parent_path() / L"Ostrel.exe";
  const bool tarea = argumentos && std::wstring_view(argumentos) == L"--tarea";
  if (tarea && !ostrel::EntradaInicioActiva()) return 0;
  if (ostrel::OstrelAbierto(programa)) return 0;
  // The same per-user folder and data file the program opens: RutaDatos of Ostrel.exe's path.
  ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
  if (!ostrel::HayQueAvisar(ostrel::RutaDatos(programa), ostrel::HoyLocal())) return 0;
  return Arranca(programa) ? 0 : 1;
}
