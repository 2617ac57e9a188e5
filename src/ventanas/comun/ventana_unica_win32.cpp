// Windows: no local sockets in this build's Qt, and none needed. The later launch has the
// right to take the foreground (the user just started it), so it brings the first copy's
// window there itself and ends.

#include <windows.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>
#include <cstdint>
#include <string>

#include "ventana_unica.h"

namespace ostrel {

namespace {

// The first copy may still be building its window: it is given this long.
constexpr int PlazoVentanaMs = 5000;

struct TVentanaPublicada {
  std::uint64_t Ventana;  // HWND
  DWORD Proceso;
};

QString Clave(const std::filesystem::path& datos) {
  std::error_code error;
  std::filesystem::path ruta = std::filesystem::weakly_canonical(datos, error);
  if (error) ruta = std::filesystem::absolute(datos, error);
  // Windows paths do not tell case apart.
  const QString texto = QString::fromStdWString(ruta.wstring()).toLower();
  return QString::fromLatin1(
      QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256).toHex().left(20));
}

std::wstring Nombre(const QString& base, const wchar_t* fin) { return base.toStdWString() + fin; }

struct TBusqueda {
  DWORD Proceso;
  HWND Principal;
  HWND Delante = nullptr;
};

// A box open over the window (the due alert, say) is what the user has to answer: the first
// copy's shown window that takes input while the main one does not.
BOOL CALLBACK MiraVentana(HWND ventana, LPARAM datos) {
  auto& busqueda = *reinterpret_cast<TBusqueda*>(datos);
  DWORD proceso = 0;
  GetWindowThreadProcessId(ventana, &proceso);
  if (proceso == busqueda.Proceso && ventana != busqueda.Principal && IsWindowVisible(ventana) &&
      IsWindowEnabled(ventana))
    busqueda.Delante = ventana;
  return TRUE;
}

void AdelantaVentana(HWND ventana, DWORD proceso) {
  if (IsIconic(ventana)) ShowWindow(ventana, SW_RESTORE);
  TBusqueda busqueda{proceso, ventana};
  if (!IsWindowEnabled(ventana)) EnumWindows(MiraVentana, reinterpret_cast<LPARAM>(&busqueda));
  SetForegroundWindow(ventana);
  if (busqueda.Delante) SetForegroundWindow(busqueda.Delante);
}

}  // namespace

// The later launch brings the window to the foreground itself, as the one the user started.
QByteArray TestigoDeArranque() { return {}; }

TVentanaUnica::TVentanaUnica(const std::filesystem::path& datos, QObject* parent)
    : QObject(parent) {
  // Local\: the user's own session.
  FEnchufe = QStringLiteral("Local\\ostrel-") + Clave(datos);
}

TVentanaUnica::~TVentanaUnica() {
  if (FMapa) CloseHandle(FMapa);
  if (FMutex) CloseHandle(FMutex);
}

bool TVentanaUnica::AdelantaLaOtra(const QByteArray&) {
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, Nombre(FEnchufe, L"").c_str());
  if (!mutex) return false;
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    FMutex = mutex;  // the first: held for the whole run
    return false;
  }
  CloseHandle(mutex);
  const QDeadlineTimer plazo(PlazoVentanaMs);
  while (!plazo.hasExpired()) {
    if (const HANDLE mapa =
            OpenFileMappingW(FILE_MAP_READ, FALSE, Nombre(FEnchufe, L"-ventana").c_str())) {
      TVentanaPublicada publicada{};
      if (const void* vista = MapViewOfFile(mapa, FILE_MAP_READ, 0, 0, sizeof publicada)) {
        publicada = *static_cast<const TVentanaPublicada*>(vista);
        UnmapViewOfFile(vista);
      }
      CloseHandle(mapa);
      const HWND ventana = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(publicada.Ventana));
      DWORD proceso = 0;
      if (ventana && IsWindow(ventana) && GetWindowThreadProcessId(ventana, &proceso) &&
          proceso == publicada.Proceso) {
        AdelantaVentana(ventana, proceso);
        return true;
      }
    }
    QThread::msleep(20);
  }
  return false;
}

void TVentanaUnica::PonVentana(QWidget* ventana) {
  FVentana = ventana;
  if (!FMutex || !ventana) return;
  const TVentanaPublicada publicada{static_cast<std::uint64_t>(ventana->winId()),
                                    GetCurrentProcessId()};
  FMapa = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof publicada,
                             Nombre(FEnchufe, L"-ventana").c_str());
  if (!FMapa) return;
  if (void* vista = MapViewOfFile(FMapa, FILE_MAP_WRITE, 0, 0, sizeof publicada)) {
    *static_cast<TVentanaPublicada*>(vista) = publicada;
    UnmapViewOfFile(vista);
  }
}

// The later launch does the work on Windows.
void TVentanaUnica::Escucha() {}
void TVentanaUnica::Atiende(int) {}
void TVentanaUnica::Adelanta(const QByteArray&) {}

}  // namespace ostrel
