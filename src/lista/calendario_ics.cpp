/*
 * Turns the list of notices into iCalendar text. CalendarioIcs walks the slots in order, resolves
 * the notice's date, and then writes an event whose UID, rule, escaped text and alarm come from
 * the helpers here, with PliegaLinea folding each line on its way into the result. DTSTART takes
 * the effective date while the rule is built from the stored day, so a 31st survives a start in
 * April. The UID rests on ClaveSerie: changing that key changes the identity of events already
 * exported.
 */
#include "calendario_ics.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>

#include "avisos/errores.h"
#include "avisos/evaluacion.h"
#include "avisos/fecha.h"
#include "avisos/textos.h"
#include "avisos/version.h"

namespace ostrel {

using namespace std::chrono;

namespace {

std::string FechaIcs(TFecha fecha) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d%02u%02u", static_cast<int>(fecha.year()),
                static_cast<unsigned>(fecha.month()), static_cast<unsigned>(fecha.day()));
  return texto;
}

// A day past a shorter month's end counts as that month's last day: the last of the days
// from the 28th up to the stored one that the month has.
std::string DiasHastaFinDeMes(unsigned dia) {
  // For a stored 31 this gives 28,29,30,31 with BYSETPOS=-1: April has the first three and yields
  // the 30th, February of a common year the 28th. Callers pass a day above 28.
  std::string dias = ";BYMONTHDAY=";
  for (unsigned d = 28; d <= dia; ++d) dias += std::to_string(d) + (d < dia ? "," : "");
  return dias + ";BYSETPOS=-1";
}

// February counts as 28 so that a notice stored on the 29th takes the spelled-out list; a plain
// yearly rule from 29 February would skip the common years.
unsigned MenorLargoDeMes(unsigned mes) {
  if (mes == 2) return 28;
  return mes == 4 || mes == 6 || mes == 9 || mes == 11 ? 30 : 31;
}

// What stays the same while the program rolls the notice forward, so that a later export,
// after a save of rolled dates, gives the event the same UID.
std::string ClaveSerie(const TAviso& aviso) {
  std::string clave(TextoAviso(aviso));
  clave += '\0';
  clave += static_cast<char>(aviso.Antelacion);
  if (!RepiteDeVerdad(aviso))
    return clave + "una:" + FechaIcs(FechaEfectiva(aviso.Dia, aviso.Mes, aviso.Ano));
  // The remainders below divide by r, so a zero interval must not get past RepiteDeVerdad.
  const long long r = aviso.Repeticion;
  clave += "serie:" + std::to_string(aviso.Unidad) + ":" + std::to_string(r) + ":";
  switch (aviso.Unidad) {
    case 3:
      return clave + std::to_string(aviso.Dia) + "/" + std::to_string(aviso.Mes) + "/" +
             std::to_string(aviso.Ano % r);
    // Months are counted from year zero and reduced by the interval: every 3 months from March
    // 2024 gives 24290 % 3 = 2, and after a roll to June 24293 % 3 = 2 again.
    case 2:
      return clave + std::to_string(aviso.Dia) + "/" +
             std::to_string((aviso.Ano * 12LL + aviso.Mes - 1) % r);
    default: {
      const long long paso = aviso.Unidad == 1 ? 7 * r : r;
      const long long dia = DiaDeFecha(aviso.Dia, aviso.Mes, aviso.Ano).time_since_epoch().count();
      // Days before 1970 are negative and so is their remainder; adding paso brings it into
      // 0..paso-1. With paso 7, day -3 gives -3 and then 4, the same phase as day 4.
      return clave + std::to_string(((dia % paso) + paso) % paso);
    }
  }
}

std::string Uid(const std::string& clave, int repetida) {
  std::uint64_t h = 14695981039346656037ULL;  // FNV-1a
  for (const char c : clave) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  char texto[40];
  std::snprintf(texto, sizeof texto, "%016llx", static_cast<unsigned long long>(h));
  std::string uid = texto;
  // Notices with equal keys hash alike, so in slot order the first stays bare, the second gets -1
  // and the third -2.
  if (repetida) uid += '-' + std::to_string(repetida);
  return uid + "@ostrel";
}

}  // namespace

std::string ReglaRepeticion(const TAviso& aviso) {
  if (!RepiteDeVerdad(aviso)) return {};
  const std::string intervalo = ";INTERVAL=" + std::to_string(aviso.Repeticion);
  switch (aviso.Unidad) {
    case 0:
      return "FREQ=DAILY" + intervalo;
    case 1:
      return "FREQ=WEEKLY" + intervalo;
    case 2:
      return "FREQ=MONTHLY" + intervalo + (aviso.Dia > 28 ? DiasHastaFinDeMes(aviso.Dia) : "");
    default:
      // 29 February, or a 31st stored in a 30-day month, falls on the month's last day.
      return "FREQ=YEARLY" + intervalo +
             (aviso.Dia > MenorLargoDeMes(aviso.Mes)
                  ? ";BYMONTH=" + std::to_string(aviso.Mes) + DiasHastaFinDeMes(aviso.Dia)
                  : "");
  }
}

std::string EscapaTextoIcs(std::string_view utf8) {
  std::string escapado;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == '\\' || c == ';' || c == ',') {
      escapado += '\\';
      escapado += static_cast<char>(c);
    } else if (c == '\n') {
      escapado += "\\n";
    } else if (c == '\r') {
      // The CR of a CR LF pair is dropped and its LF writes the escape, so the pair counts as one
      // line break.
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
      escapado += "\\n";
    } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
      escapado += "\xEF\xBF\xBD";
    } else if (c == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      escapado += "\xEF\xBF\xBD";  // a C1 control, U+0080..U+009F
      ++i;
    } else {
      escapado += static_cast<char>(c);
    }
  }
  return escapado;
}

std::string PliegaLinea(std::string_view linea) {
  std::string plegada;
  std::size_t enLinea = 0;
  for (std::size_t i = 0; i < linea.size();) {
    std::size_t largo = 1;  // the octets of this UTF-8 character
    const unsigned char c = static_cast<unsigned char>(linea[i]);
    if (c >= 0xF0)
      largo = 4;
    else if (c >= 0xE0)
      largo = 3;
    else if (c >= 0xC0)
      largo = 2;
    // The 75 octets leave out the CR LF, but the space that opens a continuation line counts,
    // hence the restart at 1.
    if (enLinea + largo > 75) {
      plegada += "\r\n ";
      enLinea = 1;
    }
    plegada.append(linea.substr(i, largo));
    enLinea += largo;
    i += largo;
  }
  return plegada + "\r\n";
}

TCalendarioIcs CalendarioIcs(const TObjAvisos& avisos, std::string_view marcaTiempo) {
  TCalendarioIcs calendario;
  std::string& t = calendario.Texto;
  auto linea = [&](std::string_view texto) { t += PliegaLinea(texto); };
  linea("BEGIN:VCALENDAR");
  linea("VERSION:2.0");
  linea("PRODID:-//Ostrel//ostrel-lista " + std::string(VersionOstrel) + "//ES");
  linea("CALSCALE:GREGORIAN");
  linea("X-WR-CALNAME:Ostrel");
  std::map<std::string, int> vistas;
  for (std::uint16_t i = 1; i <= avisos.NumAvisos(); ++i) {
    const TAviso& aviso = avisos.Aviso(i);
    TFecha inicio;
    try {
      // Resolved before anything is written, so an unreadable date leaves no half event.
      // ClaveSerie may resolve it again outside this try and relies on the check.
      inicio = FechaEfectiva(aviso.Dia, aviso.Mes, aviso.Ano);
    } catch (const TErrorFecha&) {
      calendario.Ilegibles.push_back(i);
      continue;
    }
    const std::string clave = ClaveSerie(aviso);
    const std::string resumen = EscapaTextoIcs(TextoDelAviso(aviso));
    linea("BEGIN:VEVENT");
    linea("UID:" + Uid(clave, vistas[clave]++));
    linea("DTSTAMP:" + std::string(marcaTiempo));
    linea("DTSTART;VALUE=DATE:" + FechaIcs(inicio));
    // DTEND is exclusive: a notice for 20 March ends on the 21st. Going through sys_days carries
    // over the ends of months and years.
    linea("DTEND;VALUE=DATE:" + FechaIcs(TFecha{sys_days{inicio} + days{1}}));
    if (const std::string regla = ReglaRepeticion(aviso); !regla.empty()) linea("RRULE:" + regla);
    linea("SUMMARY:" + resumen);
    linea("TRANSP:TRANSPARENT");
    // Inside the window from (advance - 1) days before: no advance, never.
    if (aviso.Antelacion > 0) {
      linea("BEGIN:VALARM");
      linea("ACTION:DISPLAY");
      linea("DESCRIPTION:" + resumen);
      // Advance 1 gives -P0D, the day itself; advance 3 gives -P2D.
      linea("TRIGGER:-P" + std::to_string(aviso.Antelacion - 1) + "D");
      linea("END:VALARM");
    }
    linea("END:VEVENT");
  }
  linea("END:VCALENDAR");
  return calendario;
}

}  // namespace ostrel
