#include "listado.h"

#include <algorithm>

#include "avisos/errores.h"
#include "avisos/lista_avisos.h"
#include "avisos/textos.h"

namespace ostrel {

std::string EscapaCampo(const std::string& texto) {
  std::string escapado;
  for (char c : texto) {
    switch (c) {
      case '\t':
        escapado += "\\t";
        break;
      case '\n':
        escapado += "\\n";
        break;
      case '\r':
        escapado += "\\r";
        break;
      case '\\':
        escapado += "\\\\";
        break;
      default:
        escapado += c;
    }
  }
  return escapado;
}

namespace {

const char* Estado(const TRejilla& rejilla, int fila, bool fallida) {
  if (fallida) return "fecha-invalida";
  switch (rejilla.Marca(0, fila)) {
    case MarcaCaducado:
      return "caducado";
    case MarcaEnLimite:
      return "en-limite";
    default:
      return "normal";
  }
}

}  // namespace

std::string ListadoAvisos(const std::filesystem::path& fichero, TFecha hoy) {
  TListaAvisos lista([hoy] { return hoy; });
  const TApertura apertura = lista.Abre(fichero, TModoLectura::SoloLectura);
  if (!apertura.Cargada) throw TError(apertura.Error);

  const TRejilla& rejilla = lista.Rejilla();
  const std::vector<int>& fallidas = lista.FilasIlegibles();
  std::string salida;
  for (int fila = 1; fila < rejilla.RowCount(); ++fila) {
    salida += std::to_string(fila);
    for (int col = 0; col < TRejilla::ColCount; ++col)
      salida += "\t" + EscapaCampo(rejilla.Texto(col, fila));
    const bool fallida = std::find(fallidas.begin(), fallidas.end(), fila) != fallidas.end();
    salida += std::string("\t") + Estado(rejilla, fila, fallida) + "\n";
  }
  salida += TextoTotal(lista.NumAvisos()) + "\n";
  return salida;
}

}  // namespace ostrel
