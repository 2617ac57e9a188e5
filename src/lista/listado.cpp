#include "listado.h"

#include <cstdio>
#include <system_error>

#include "avisos/errores.h"
#include "avisos/lista_avisos.h"
#include "avisos/textos.h"

namespace ostrel {

std::string EscapaCampo(const std::string& texto) {
  std::string escapado;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const auto c = static_cast<unsigned char>(texto[i]);
    char hex[8];
    if (c == '\t') {
      escapado += "\\t";
    } else if (c == '\n') {
      escapado += "\\n";
    } else if (c == '\r') {
      escapado += "\\r";
    } else if (c == '\\') {
      escapado += "\\\\";
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      escapado += hex;
    } else if (c == 0xC2 && i + 1 < texto.size() &&
               static_cast<unsigned char>(texto[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(texto[i + 1]) <= 0x9F) {
      // A C1 control, two bytes in UTF-8: a terminal may take 0x90 as DCS and 0x9D as OSC.
      std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(texto[++i]));
      escapado += hex;
    } else {
      escapado += static_cast<char>(c);
    }
  }
  return escapado;
}

void CompruebaFicheroDatos(const std::filesystem::path& fichero) {
  std::error_code ec;
  const auto estado = std::filesystem::status(fichero, ec);
  if (std::filesystem::is_directory(estado)) throw TError("es una carpeta, no un fichero de datos");
  // Only a file that is not there "does not exist": a path the system cannot follow (a loop of
  // links, a folder that may not be entered) is the load's to report, as the window does.
  if (estado.type() == std::filesystem::file_type::not_found)
    throw TError("no existe el fichero de datos");
}

std::unique_ptr<TListaAvisos> AbreLista(const std::filesystem::path& fichero, TFecha hoy) {
  auto lista = std::make_unique<TListaAvisos>([hoy] { return hoy; });
  const TApertura apertura = lista->Abre(fichero, TModoLectura::SoloLectura);
  if (!apertura.Cargada) throw TError(apertura.Error);
  return lista;
}

std::string ListadoAvisos(const std::filesystem::path& fichero, TFecha hoy) {
  const auto lista = AbreLista(fichero, hoy);
  const TRejilla& rejilla = lista->Rejilla();
  std::string salida;
  for (int fila = 1; fila < rejilla.RowCount(); ++fila) {
    salida += std::to_string(fila);
    for (int col = 0; col < TRejilla::ColCount; ++col) {
      salida += '\t';
      salida += EscapaCampo(rejilla.Texto(col, fila));
    }
    salida += '\t';
    salida += Rasgos(rejilla.Estado(fila)).Palabra;
    salida += '\n';
  }
  salida += TextoTotal(lista->NumAvisos()) + "\n";
  return salida;
}

}  // namespace ostrel
