/*
 * Turns the values of the notice dialog into a stored record, and finds and words a date that
 * cannot be read. CampoFechaIlegible judges the full ints, while AvisoNuevo narrows them
 * unchecked, so a bad year can look good once stored: 67560 is refused by the first but becomes
 * 2024 in the second. CompruebaFechaLegible sees only the narrowed record.
 */
#include "aviso_nuevo.h"

#include <string>

#include "cp1252.h"
#include "errores.h"
#include "fecha.h"

namespace ostrel {

TAviso AvisoNuevo(const TDatosAviso& datos) {
  TAviso aviso{};
  aviso.Dia = static_cast<std::uint16_t>(datos.Dia);
  // The list counts from 0 and the record from 1: entry 11 is stored as 12.
  aviso.Mes = static_cast<std::uint16_t>(datos.IndiceMes + 1);
  aviso.Ano = static_cast<std::uint16_t>(datos.Ano);
  // The cast keeps the low 8 bits, so 300 would be stored as 44.
  aviso.Antelacion = static_cast<std::uint8_t>(datos.Antelacion);
  aviso.Repetir = datos.Repetir ? 1 : 0;
  aviso.Repeticion = static_cast<std::uint8_t>(datos.Repeticion);
  aviso.Unidad = static_cast<std::uint8_t>(datos.IndiceUnidad);
  const auto texto = Utf8ACp1252(datos.Texto);
  // The dialog refuses such characters; never store a text other than the one typed.
  if (!texto) throw TError(std::string(TextoCaracteresNoGuardables));
  PonTextoAviso(aviso, *texto);
  return aviso;
}

TCampoFecha CampoFechaIlegible(const TDatosAviso& datos) {
  // Day 31 passes here whatever the month.
  if (datos.Dia < 1 || datos.Dia > 31) return TCampoFecha::Dia;
  if (datos.IndiceMes < 0 || datos.IndiceMes > 11) return TCampoFecha::Mes;
  if (datos.Ano < 1 || datos.Ano > 9999) return TCampoFecha::Ano;
  return TCampoFecha::Ninguno;
}

std::string TextoCampoFechaIlegible(TCampoFecha campo, std::string_view tecleado) {
  // Built by appending: GCC 12 takes "literal" + temporary at -O3 for an overlapping copy.
  std::string texto;
  switch (campo) {
    case TCampoFecha::Dia:
      texto = "El día del aviso no es válido: elija un día en el calendario.";
      break;
    case TCampoFecha::Mes:
      // With nothing typed or chosen there is no text to quote, hence a separate sentence.
      if (tecleado.empty()) {
        texto = "Falta el mes del aviso: elija uno de la lista, de Enero a Diciembre.";
        break;
      }
      texto = "El mes del aviso, \"";
      texto += tecleado;
      texto += "\", no es ningún mes: elija uno de la lista, de Enero a Diciembre.";
      break;
    case TCampoFecha::Ano:
      texto = "El año del aviso, \"";
      texto += tecleado;
      texto += "\", no es válido.";
      break;
    case TCampoFecha::Ninguno:
      break;
  }
  return texto;
}

// The day number is dropped; the conversion is run only for the exception it throws.
void CompruebaFechaLegible(const TAviso& aviso) { DiaDeFecha(aviso.Dia, aviso.Mes, aviso.Ano); }

}  // namespace ostrel
