#pragma once
// The desktop's own services, each started by the case on private addresses and ended by it:
// a session bus, a notification server on the case's X server, a sound server with a null
// sink whose monitor is recorded.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "proceso.h"

namespace ostrel::x11 {

// Runs `orden` to its end (within the deadline) and gives its output, or nothing when it failed.
std::optional<std::string> Salida(const std::vector<std::string>& orden,
                                  const std::vector<std::string>& entorno,
                                  const std::filesystem::path& registro);

// Each takes a short folder for its sockets (a socket's path has room for about a hundred
// bytes) and a folder for its logs.
class TBusSesion {
 public:
  TBusSesion(const std::filesystem::path& enchufes, const std::filesystem::path& registros);
  ~TBusSesion();
  TBusSesion(const TBusSesion&) = delete;
  TBusSesion& operator=(const TBusSesion&) = delete;

  const std::string& Direccion() const { return FDireccion; }  // unix:path=...
  bool TieneDueno(const std::string& nombre) const;            // the name is on the bus

 private:
  std::filesystem::path FEnchufe;
  std::filesystem::path FCarpeta;
  std::string FDireccion;
  pid_t FPid = -1;
};

// What the server made of one notification, as it hands it to its own scripts.
struct TNotificacionRecibida {
  std::string Aplicacion, Resumen, Cuerpo, Icono, Urgencia, Entrada;
};

class TServidorNotificaciones {
 public:
  // `iconos`: a folder of the program's icon under its desktop name, where the server looks.
  TServidorNotificaciones(const TBusSesion& bus, const std::string& pantalla,
                          const std::filesystem::path& iconos,
                          const std::filesystem::path& carpeta);
  ~TServidorNotificaciones();
  TServidorNotificaciones(const TServidorNotificaciones&) = delete;
  TServidorNotificaciones& operator=(const TServidorNotificaciones&) = delete;

  // Every notification shown so far, in order.
  std::vector<TNotificacionRecibida> Recibidas() const;
  // The notifications on show now (nothing when the server cannot say).
  std::optional<int> Mostradas() const;
  // The user invokes the default action of the notification on top.
  void InvocaAccion();
  // The action of that label, chosen from the server's menu of the notification's actions.
  void InvocaAccion(const std::string& etiqueta);
  // The server hangs (it holds its name and answers nothing), and goes on again.
  void Detiene();
  void Continua();

 private:
  std::vector<std::string> Entorno() const;

  const TBusSesion& FBus;
  std::string FPantalla;
  std::filesystem::path FCarpeta;
  pid_t FPid = -1;
};

// A stretch of sound in a recording: start and length in seconds.
struct TRafaga {
  double Inicio = 0;
  double Duracion = 0;
};

class TServidorSonido {
 public:
  TServidorSonido(const std::filesystem::path& enchufes, const std::filesystem::path& registros);
  ~TServidorSonido();
  TServidorSonido(const TServidorSonido&) = delete;
  TServidorSonido& operator=(const TServidorSonido&) = delete;

  std::string Direccion() const;  // for PULSE_SERVER
  // The sounds in the null sink's monitor since the server started: stretches of non-silent
  // samples, those less than a second apart taken as one sound. `fin`: the recording's length.
  std::vector<TRafaga> Rafagas(double* fin = nullptr) const;
  // The server hangs: it takes connections and answers nothing.
  void Detiene();

 private:
  std::vector<std::string> Entorno() const;

  std::filesystem::path FEnchufe;
  std::filesystem::path FCarpeta;
  pid_t FPid = -1;
  pid_t FGrabador = -1;
};

}  // namespace ostrel::x11
