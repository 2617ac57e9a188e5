/*
 * Reads today's date and turns separate day, month and year numbers into calendar dates.
 * DiaDeFecha, and FechaEfectiva through it, accept a day up to 31 and pull it back into its month,
 * while FechaExacta refuses it.
 */
#include "fecha.h"

#include <ctime>

#include "errores.h"
#include "fecha_sistema.h"

namespace ostrel {

using namespace std::chrono;

TFecha HoyLocal() {
  const std::time_t ahora = std::time(nullptr);
  const std::tm local = sistema::HoraLocal(ahora);
  // tm counts years from 1900 and months from 0.
  return year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
         day{static_cast<unsigned>(local.tm_mday)};
}

sys_days DiaDeFecha(std::uint16_t dia, std::uint16_t mes, std::uint16_t ano) {
  if (dia < 1 || dia > 31 || mes < 1 || mes > 12 || ano < 1 || ano > 9999) throw TErrorFecha();
  const year_month ym = year{ano} / month{mes};
  const year_month_day_last ultimo = ym / last;
  const day d{dia};
  // 31 April becomes 30 April; a day the month has is kept.
  return sys_days{d > ultimo.day() ? year_month_day{ultimo} : year_month_day{ym / d}};
}

TFecha FechaEfectiva(std::uint16_t dia, std::uint16_t mes, std::uint16_t ano) {
  return TFecha{DiaDeFecha(dia, mes, ano)};
}

TFecha FechaExacta(int dia, int mes, int ano) {
  // Zero and negative numbers are refused before the casts to unsigned; ok() then catches days the
  // month lacks, such as 30 February.
  if (dia < 1 || mes < 1 || ano < 1 || ano > 9999) throw TErrorFecha();
  const TFecha fecha =
      year{ano} / month{static_cast<unsigned>(mes)} / day{static_cast<unsigned>(dia)};
  if (!fecha.ok()) throw TErrorFecha();
  return fecha;
}

}  // namespace ostrel
