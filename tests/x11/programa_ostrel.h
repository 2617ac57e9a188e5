#pragma once
// A private copy of the real program in a folder of its own, with its data file beside it,
// run on a fixed day on a given X server.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "avisos/aviso.h"

namespace ostrel::x11 {

// The day every case runs on: Saturday 20 March 2027.
inline constexpr const char* DiaDeLasPruebas = "2027-03-20 10:00:00";

TAviso Aviso(int dia, int mes, int ano, int antelacion, int repeticion, int unidad,
             const std::string& texto);  // repeticion 0: does not repeat
std::string Bytes(const std::vector<TAviso>& avisos);

class TProgramaOstrel {
 public:
  // `carpeta` is the case's own, a temporary one; the program goes in carpeta/programa and
  // writes its output into `registro`.
  TProgramaOstrel(const std::filesystem::path& carpeta, const std::filesystem::path& registro);
  ~TProgramaOstrel();
  TProgramaOstrel(const TProgramaOstrel&) = delete;
  TProgramaOstrel& operator=(const TProgramaOstrel&) = delete;

  void EscribeDatos(const std::string& bytes);
  // The data file's bytes, or nothing when there is no data file.
  std::optional<std::string> Datos() const;
  std::filesystem::path RutaDatos() const;

  // `extra`: more environment, such as QT_SCALE_FACTOR=1.25, in place of a default of the same
  // name; FAKETIME_TIMESTAMP_FILE in place of the fixed day.
  void Arranca(const std::string& pantalla, const std::vector<std::string>& extra = {});
  // One more copy of the program on the same data file, writing into `registro`; ended by the
  // case. With `otroUsuario`, as the unprivileged uid and gid 65534 with a home of its own in
  // the case's folder (which it can then reach: the data file too, and write it).
  pid_t ArrancaOtraCopia(const std::string& pantalla, const std::filesystem::path& registro,
                         bool otroUsuario = false, const std::vector<std::string>& extra = {});
  // The exit status once the program has ended within the deadline.
  std::optional<int> EsperaFin();
  bool Vivo();
  // Ends it as a crash would: no clean-up of its own.
  void Mata();
  // Sends it a signal, as a logout (SIGTERM) or a closed terminal (SIGHUP) does.
  void Senal(int senal);

 private:
  std::vector<std::string> Entorno(const std::string& pantalla, const std::string& casa,
                                   const std::vector<std::string>& extra) const;

  std::filesystem::path FCarpeta;
  std::filesystem::path FPrograma;
  std::filesystem::path FRegistro;
  pid_t FPid = -1;
};

}  // namespace ostrel::x11
