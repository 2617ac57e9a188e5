#pragma once
// Test fixtures: a fresh temporary folder, notices built in one line, files as bytes.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "avisos/aviso.h"

namespace prueba {

class TCarpetaTemporal {
 public:
  TCarpetaTemporal();
  ~TCarpetaTemporal();
  TCarpetaTemporal(const TCarpetaTemporal&) = delete;
  TCarpetaTemporal& operator=(const TCarpetaTemporal&) = delete;
  const std::filesystem::path& Ruta() const { return FRuta; }
  std::filesystem::path operator/(std::string_view nombre) const { return FRuta / nombre; }

 private:
  std::filesystem::path FRuta;
};

// The text is UTF-8 and stored in Windows-1252.
ostrel::TAviso Aviso(int dia, int mes, int ano, int antelacion = 0, bool repetir = false,
                     int repeticion = 0, int unidad = 0, std::string_view texto = "");

// A record whose every byte says where it came from, so moves and round trips show.
ostrel::TAviso AvisoMarcado(unsigned char semilla);

std::string LeeBytes(const std::filesystem::path& ruta);
void EscribeBytes(const std::filesystem::path& ruta, std::string_view bytes);
std::string Bytes(const ostrel::TAviso& aviso);

// Runs `cuerpo` in a child process; as root the child first drops to an unprivileged user
// (root passes permission checks that a user of the program would not). The child's exit
// code is returned; -1 when it died.
int EnProcesoSinPrivilegios(const std::function<int()>& cuerpo);

}  // namespace prueba
