/*
 * Builds a notice from the dialog's values, starting from all zeros so that unused bytes are
 * stored as 0. Building does not judge the date; that is a separate check which throws.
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
  // The list counts from 0: entry 11 gives month 12, and -1 gives 0.
  aviso.Mes = static_cast<std::uint16_t>(datos.IndiceMes + 1);
  aviso.Ano = static_cast<std::uint16_t>(datos.Ano);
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

// The converted day is discarded; only the throw matters.
void CompruebaFechaLegible(const TAviso& aviso) { DiaDeFecha(aviso.Dia, aviso.Mes, aviso.Ano); }

}  // namespace ostrel
