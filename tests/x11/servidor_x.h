#pragma once
// An X server of the case's own: Xvfb on a display it picks itself, and, when asked, a small
// window manager on it.

#include <sys/types.h>

#include <filesystem>
#include <string>

typedef struct _XDisplay Display;

namespace ostrel::x11 {

class TServidorX {
 public:
  // `carpeta` receives the servers' logs and the window manager's home.
  TServidorX(int ancho, int alto, bool conGestor, const std::filesystem::path& carpeta);
  ~TServidorX();
  TServidorX(const TServidorX&) = delete;
  TServidorX& operator=(const TServidorX&) = delete;

  const std::string& Nombre() const { return FNombre; }  // ":N"
  Display* Conexion() const { return FConexion; }
  bool ConGestor() const { return FGestor > 0; }
  // The server goes away as a crashed desktop's does (SIGKILL), its clients cut off; the case's
  // own connection is closed first.
  void Cae();

 private:
  void ArrancaXvfb(int ancho, int alto, const std::filesystem::path& carpeta);
  void ArrancaGestor(const std::filesystem::path& carpeta);

  pid_t FXvfb = -1;
  pid_t FGestor = -1;
  std::string FNombre;
  Display* FConexion = nullptr;
};

}  // namespace ostrel::x11
