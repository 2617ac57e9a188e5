/*
 * Turns plain numbers and a UTF-8 text into a notice record, narrowing each number to its field's
 * width and converting the text before it is stored.
 */
#include "aviso_prueba.h"

#include <cstdint>
#include <stdexcept>

#include "avisos/cp1252.h"

namespace prueba {

ostrel::TAviso Aviso(int dia, int mes, int ano, int antelacion, bool repetir, int repeticion,
                     int unidad, std::string_view texto) {
  // Zeroed first, since tests compare whole records byte by byte.
  ostrel::TAviso aviso{};
  aviso.Dia = static_cast<std::uint16_t>(dia);
  aviso.Mes = static_cast<std::uint16_t>(mes);
  aviso.Ano = static_cast<std::uint16_t>(ano);
  aviso.Antelacion = static_cast<std::uint8_t>(antelacion);
  aviso.Repetir = repetir ? 1 : 0;
  aviso.Repeticion = static_cast<std::uint8_t>(repeticion);
  aviso.Unidad = static_cast<std::uint8_t>(unidad);
  const auto cp1252 = ostrel::Utf8ACp1252(texto);
  if (!cp1252) throw std::invalid_argument("text outside Windows-1252");
  ostrel::PonTextoAviso(aviso, *cp1252);
  return aviso;
}

}  // namespace prueba
