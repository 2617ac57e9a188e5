/*
 * Decides which calendar items can become notices and why the others cannot. DecideImportacion
 * hands each item to Decide, which fills a cleared TAviso in steps: date, rule, advance, text. A
 * step answers with an empty string for success or with a Spanish reason, and the first reason
 * ends the item. PonRegla works on the date already stored in the notice, so the date must come
 * first. The day lists it accepts are the ones the calendar export writes.
 */
#include "importacion_ics.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "avisos/aviso_nuevo.h"
#include "avisos/cp1252.h"
#include "avisos/errores.h"

namespace ostrel {

using namespace std::chrono;

namespace {

constexpr long long SegundosDia = 86400;

// Plain division rounds towards zero; this one rounds down for a positive b, so -3600 over 86400
// gives -1, the day before, and not 0.
long long DivideHaciaAbajo(long long a, long long b) { return a / b - (a % b != 0 && a < 0); }

unsigned MenorLargoDeMes(unsigned mes) {
  if (mes == 2) return 28;
  return mes == 4 || mes == 6 || mes == 9 || mes == 11 ? 30 : 31;
}

// The export writes a day past a shorter month's end as BYMONTHDAY=28,...,D;BYSETPOS=-1: the
// stored day D, or nothing when the rule says anything else.
std::optional<unsigned> DiaHastaFinDeMes(const TReglaIcs& regla) {
  if (regla.DiasDelMes.empty() || regla.Posiciones != std::vector<int>{-1}) return std::nullopt;
  const int ultimo = regla.DiasDelMes.back();
  // A list from 28 to D without gaps has D - 27 entries: two for 29, four for 31. The same days in
  // another order are refused by the loop below.
  if (ultimo < 29 || ultimo > 31 || regla.DiasDelMes.size() != unsigned(ultimo - 27))
    return std::nullopt;
  for (std::size_t i = 0; i < regla.DiasDelMes.size(); ++i)
    if (regla.DiasDelMes[i] != 28 + static_cast<int>(i)) return std::nullopt;
  return static_cast<unsigned>(ultimo);
}

// What the rule makes of the notice, or why it cannot.
std::string PonRegla(const TReglaIcs& regla, TFecha fecha, TAviso& aviso) {
  if (!regla.OtrasPartes.empty()) {
    std::string partes;
    for (const std::string& parte : regla.OtrasPartes)
      partes += (partes.empty() ? "" : ", ") + parte;
    return "la regla de repetición lleva " + partes + ", que un aviso no puede guardar";
  }
  // The position in this array becomes Unidad, the same 0 to 3 that ReglaRepeticion switches on,
  // so the order must not change.
  static constexpr const char* Frecuencias[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
  const auto frecuencia =
      std::find(std::begin(Frecuencias), std::end(Frecuencias), regla.Frecuencia);
  if (frecuencia == std::end(Frecuencias))
    return "la repetición " + regla.Frecuencia + " no es por días, semanas, meses ni años";
  if (regla.Intervalo < 1 || regla.Intervalo > 255)
    return "la repetición es cada " + std::to_string(regla.Intervalo) +
           " unidades; un aviso repite cada 1 a 255";
  const auto unidad = static_cast<std::uint8_t>(frecuencia - std::begin(Frecuencias));
  aviso.Repetir = 1;
  aviso.Repeticion = static_cast<std::uint8_t>(regla.Intervalo);
  aviso.Unidad = unidad;
  const bool conDias = !regla.DiasDelMes.empty() || !regla.Posiciones.empty();
  const bool conMes = !regla.Meses.empty();
  if (!conDias && !conMes) return {};
  const std::optional<unsigned> dia = DiaHastaFinDeMes(regla);
  const unsigned mes = static_cast<unsigned>(fecha.month());
  // A day list fits a monthly rule without BYMONTH, or a yearly one whose single month is the
  // date's own and can be shorter than the day: 29 in February, 31 in April. Daily and weekly
  // rules with such parts are refused.
  bool cabe = dia && (unidad == 2 ? !conMes
                                  : unidad == 3 && regla.Meses == std::vector<int>{int(mes)} &&
                                        *dia > MenorLargoDeMes(mes));
  // The rule's last day must be the date's own: the month's end, or the stored day itself.
  if (cabe) {
    aviso.Dia = static_cast<std::uint16_t>(*dia);
    // A 31 stored with April resolves to the 30th, so an event dated 30 April passes and one dated
    // 15 April does not.
    cabe = FechaEfectiva(aviso.Dia, aviso.Mes, aviso.Ano) == fecha;
  }
  if (!cabe) return "la regla de repetición elige días del mes que un aviso no puede guardar";
  return {};
}

// The first day the notice counts as due, as the export writes its alarm: advance 1 alarms on
// the day itself, each day more one day earlier; no alarm, no advance.
std::string PonAntelacion(const TElementoIcs& elemento, TAviso& aviso) {
  long long antelacion = 0;
  for (const TAlarmaIcs& alarma : elemento.Alarmas) {
    if (!alarma.Problema.empty()) return alarma.Problema;
    // Seconds from midnight of the event's day. At 09:00 with an alarm 15 minutes before, 32400 -
    // 900 = 31500 is day 0 and gives advance 1; an all-day event with an alarm one hour before
    // gives -3600, day -1 and advance 2.
    const long long momento = elemento.SegundosDelDia - alarma.SegundosAntes;
    const long long diasAntes = -DivideHaciaAbajo(momento, SegundosDia);
    if (diasAntes < 0) return "la alarma suena después del día del aviso";
    // With several alarms, the one on the earliest day sets the advance.
    antelacion = std::max(antelacion, diasAntes + 1);
  }
  if (antelacion > 255)
    return "la alarma suena " + std::to_string(antelacion - 1) +
           " días antes; un aviso avisa como mucho 254 días antes";
  aviso.Antelacion = static_cast<std::uint8_t>(antelacion);
  return {};
}

std::string PonTexto(const std::string& resumen, TAviso& aviso) {
  const std::optional<std::string> texto = Utf8ACp1252(resumen);
  if (!texto || std::any_of(texto->begin(), texto->end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return "el texto tiene caracteres que un aviso no puede guardar";
  // Measured after the conversion, where a character is one byte; in UTF-8 an accented letter
  // would count twice.
  if (texto->size() > LongitudMaximaTexto)
    return "el texto tiene " + std::to_string(texto->size()) + " caracteres; un aviso, " +
           std::to_string(LongitudMaximaTexto) + " como mucho";
  PonTextoAviso(aviso, *texto);
  return {};
}

// The notice, or why it cannot be one.
std::string Decide(const TElementoIcs& elemento, TAviso& aviso) {
  if (!elemento.Problemas.empty()) return elemento.Problemas.front();
  if (!elemento.Fecha) return "no tiene fecha";
  const TFecha fecha = *elemento.Fecha;
  if (!fecha.ok() || fecha.year() < year{1} || fecha.year() > year{9999})
    return "su fecha no se puede guardar";
  // Clears the fields that no step below sets; Repetir stays 0 unless PonRegla runs.
  std::memset(&aviso, 0, sizeof aviso);
  aviso.Dia = static_cast<std::uint16_t>(static_cast<unsigned>(fecha.day()));
  aviso.Mes = static_cast<std::uint16_t>(static_cast<unsigned>(fecha.month()));
  aviso.Ano = static_cast<std::uint16_t>(static_cast<int>(fecha.year()));
  aviso.Repeticion = RepeticionSinRepetir;
  if (elemento.Regla)
    if (std::string porque = PonRegla(*elemento.Regla, fecha, aviso); !porque.empty())
      return porque;
  if (std::string porque = PonAntelacion(elemento, aviso); !porque.empty()) return porque;
  if (std::string porque = PonTexto(elemento.Resumen, aviso); !porque.empty()) return porque;
  // Runs after the rule because PonRegla may have replaced the day.
  try {
    CompruebaFechaLegible(aviso);
  } catch (const TErrorFecha&) {
    return "su fecha no se puede guardar";
  }
  return {};
}

}  // namespace

TImportacionIcs DecideImportacion(const std::vector<TElementoIcs>& elementos, std::size_t libres,
                                  std::size_t capacidad) {
  TImportacionIcs importacion;
  for (const TElementoIcs& elemento : elementos) {
    // Decide can return before it fills aviso, so its contents count only when porque is empty.
    TAviso aviso;
    std::string porque = Decide(elemento, aviso);
    // Room is checked after Decide, so an item that cannot be a notice keeps its own reason, and
    // refused items use up no room.
    if (porque.empty() && importacion.Avisos.size() >= libres)
      porque = "no cabe: una lista guarda " + std::to_string(capacidad) + " avisos como mucho";
    if (porque.empty())
      importacion.Avisos.push_back(aviso);
    else
      importacion.Rechazos.push_back({elemento.Resumen, std::move(porque)});
  }
  return importacion;
}

}  // namespace ostrel
