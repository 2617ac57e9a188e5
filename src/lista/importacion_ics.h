#pragma once
// Notices from the events and to-dos of an iCalendar calendar: what a notice can hold becomes
// one, the rest is refused item by item, before anything is added. Plain C++: the reading of
// the calendar's text is lectura_ics.h's.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "avisos/aviso.h"
#include "avisos/fecha.h"

namespace ostrel {

// An RRULE as the reader found it.
struct TReglaIcs {
  std::string Frecuencia;  // "DAILY", "WEEKLY", "MONTHLY", "YEARLY", or what else it said
  int Intervalo = 1;
  std::vector<int> DiasDelMes;           // BYMONTHDAY
  std::vector<int> Meses;                // BYMONTH
  std::vector<int> Posiciones;           // BYSETPOS
  std::vector<std::string> OtrasPartes;  // "BYDAY", "COUNT", "UNTIL", ...: none fits a notice
};

// One VALARM's TRIGGER, relative to the start.
struct TAlarmaIcs {
  long long SegundosAntes = 0;  // before the start; negative: after it
  std::string Problema;         // not empty: why it cannot be read as an advance
};

// One VEVENT or VTODO.
struct TElementoIcs {
  std::string Resumen;          // SUMMARY, UTF-8
  std::optional<TFecha> Fecha;  // the local date it falls on (a VTODO: DUE, else DTSTART)
  int SegundosDelDia = 0;       // its local time of day; 0 for a date alone
  std::optional<TReglaIcs> Regla;
  std::vector<TAlarmaIcs> Alarmas;
  std::vector<std::string> Problemas;  // what else the reader found that a notice cannot hold
};

struct TRechazoIcs {
  std::string Resumen;  // the item's SUMMARY, UTF-8
  std::string Motivo;   // why, in Spanish
};

struct TImportacionIcs {
  std::vector<TAviso> Avisos;  // in the calendar's order
  std::vector<TRechazoIcs> Rechazos;
};

// libres: how many notices the list can still take; capacidad: how many it holds in all.
TImportacionIcs DecideImportacion(const std::vector<TElementoIcs>& elementos, std::size_t libres,
                                  std::size_t capacidad = MaxAvisos);

// A one-off notice carries the interval and unit a new notice's dialog starts with.
inline constexpr std::uint8_t RepeticionSinRepetir = 7;

}  // namespace ostrel
