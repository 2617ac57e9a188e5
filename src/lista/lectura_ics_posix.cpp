// The calendar read by libical: its parser, its recurrence rules, durations and time zones.

#include <libical/ical.h>

#include <ctime>
#include <memory>
#include <string>

#include "avisos/errores.h"
#include "lectura_ics.h"

namespace ostrel {

namespace {

struct TLiberaComponente {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using TComponente = std::unique_ptr<icalcomponent, TLiberaComponente>;

TFecha FechaDe(int ano, int mes, int dia) {
  return TFecha{std::chrono::year{ano}, std::chrono::month{static_cast<unsigned>(mes)},
                std::chrono::day{static_cast<unsigned>(dia)}};
}

template <std::size_t N>
std::vector<int> Valores(const short (&lista)[N]) {
  std::vector<int> valores;
  for (std::size_t i = 0; i < N && lista[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
    valores.push_back(lista[i]);
  return valores;
}

template <std::size_t N>
bool Tiene(const short (&lista)[N]) {
  return lista[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

TReglaIcs Regla(const icalrecurrencetype& r) {
  TReglaIcs regla;
  switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
      regla.Frecuencia = "DAILY";
      break;
    case ICAL_WEEKLY_RECURRENCE:
      regla.Frecuencia = "WEEKLY";
      break;
    case ICAL_MONTHLY_RECURRENCE:
      regla.Frecuencia = "MONTHLY";
      break;
    case ICAL_YEARLY_RECURRENCE:
      regla.Frecuencia = "YEARLY";
      break;
    default:
      regla.Frecuencia = icalrecur_freq_to_string(r.freq) ? icalrecur_freq_to_string(r.freq) : "?";
  }
  regla.Intervalo = r.interval;
  regla.DiasDelMes = Valores(r.by_month_day);
  regla.Posiciones = Valores(r.by_set_pos);
  for (const int mes : Valores(r.by_month)) {
    if (icalrecurrencetype_month_is_leap(static_cast<short>(mes)))
      regla.OtrasPartes.emplace_back("un mes bisiesto");
    regla.Meses.push_back(icalrecurrencetype_month_month(static_cast<short>(mes)));
  }
  auto otra = [&](bool tiene, const char* nombre) {
    if (tiene) regla.OtrasPartes.emplace_back(nombre);
  };
  otra(r.count != 0, "COUNT");
  otra(!icaltime_is_null_time(r.until), "UNTIL");
  otra(Tiene(r.by_day), "BYDAY");
  otra(Tiene(r.by_year_day), "BYYEARDAY");
  otra(Tiene(r.by_week_no), "BYWEEKNO");
  otra(Tiene(r.by_hour), "BYHOUR");
  otra(Tiene(r.by_minute), "BYMINUTE");
  otra(Tiene(r.by_second), "BYSECOND");
  otra(r.rscale != nullptr, "RSCALE");
  return regla;
}

// The date, and the time of day, where the user is. A time in UTC or in a named zone counts
// by the day it falls on here; when that is not the day it names, a notice would be a day off.
void PonFecha(icalcomponent* calendario, icalproperty* propiedad, icaltimetype t,
              TElementoIcs& elemento) {
  if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return;
  if (icaltime_is_date(t)) {
    elemento.Fecha = FechaDe(t.year, t.month, t.day);
    return;
  }
  const icaltimezone* zona = icaltime_is_utc(t) ? icaltimezone_get_utc_timezone() : nullptr;
  if (icalparameter* tzid = icalproperty_get_first_parameter(propiedad, ICAL_TZID_PARAMETER)) {
    const char* nombre = icalparameter_get_tzid(tzid);
    zona = icalcomponent_get_timezone(calendario, nombre);
    if (!zona) zona = icaltimezone_get_builtin_timezone(nombre);
    if (!zona) zona = icaltimezone_get_builtin_timezone_from_tzid(nombre);
    if (!zona) {
      elemento.Problemas.push_back(std::string("su zona horaria ") + (nombre ? nombre : "") +
                                   " no se conoce");
      return;
    }
  }
  if (!zona) {  // a floating time: the day it names, wherever the user is
    elemento.Fecha = FechaDe(t.year, t.month, t.day);
    elemento.SegundosDelDia = t.hour * 3600 + t.minute * 60 + t.second;
    return;
  }
  const std::time_t momento = icaltime_as_timet_with_zone(t, zona);
  std::tm local{};
  if (!localtime_r(&momento, &local)) {
    elemento.Problemas.emplace_back("su fecha no se puede guardar");
    return;
  }
  const TFecha aqui = FechaDe(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  if (aqui != FechaDe(t.year, t.month, t.day)) {
    elemento.Problemas.emplace_back("su zona horaria lo pasa a otro día aquí");
    return;
  }
  elemento.Fecha = aqui;
  elemento.SegundosDelDia = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

TAlarmaIcs Alarma(icalcomponent* valarm) {
  TAlarmaIcs alarma;
  icalproperty* disparo = icalcomponent_get_first_property(valarm, ICAL_TRIGGER_PROPERTY);
  if (!disparo) {
    alarma.Problema = "tiene una alarma sin TRIGGER";
    return alarma;
  }
  if (icalparameter* relativo = icalproperty_get_first_parameter(disparo, ICAL_RELATED_PARAMETER);
      relativo && icalparameter_get_related(relativo) == ICAL_RELATED_END) {
    alarma.Problema = "tiene una alarma contada desde el final";
    return alarma;
  }
  const icaltriggertype t = icalproperty_get_trigger(disparo);
  if (!icaltime_is_null_time(t.time)) {
    alarma.Problema = "tiene una alarma en un momento fijo, no antes del comienzo";
    return alarma;
  }
  if (icaldurationtype_is_bad_duration(t.duration)) {
    alarma.Problema = "tiene una alarma que no se entiende";
    return alarma;
  }
  // Counted here, wide: the library's own sum is an int.
  const icaldurationtype d = t.duration;
  const long long segundos =
      ((d.weeks * 7LL + d.days) * 24 + d.hours) * 3600LL + d.minutes * 60LL + d.seconds;
  alarma.SegundosAntes = d.is_neg ? segundos : -segundos;
  return alarma;
}

TElementoIcs Elemento(icalcomponent* calendario, icalcomponent* c) {
  TElementoIcs elemento;
  if (icalproperty* resumen = icalcomponent_get_first_property(c, ICAL_SUMMARY_PROPERTY))
    if (const char* texto = icalproperty_get_summary(resumen)) elemento.Resumen = texto;
  icalproperty* fecha = nullptr;
  if (icalcomponent_isa(c) == ICAL_VTODO_COMPONENT)
    fecha = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY);
  if (fecha)
    PonFecha(calendario, fecha, icalproperty_get_due(fecha), elemento);
  else if ((fecha = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY)))
    PonFecha(calendario, fecha, icalproperty_get_dtstart(fecha), elemento);
  if (icalcomponent_count_properties(c, ICAL_RRULE_PROPERTY) > 1)
    elemento.Problemas.emplace_back("tiene más de una regla de repetición");
  if (icalproperty* regla = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
    const icalrecurrencetype r = icalproperty_get_rrule(regla);
    if (r.freq == ICAL_NO_RECURRENCE)
      elemento.Problemas.emplace_back("su regla de repetición no se entiende");
    else
      elemento.Regla = Regla(r);
  }
  for (const auto& [propiedad, nombre] :
       {std::pair{ICAL_EXDATE_PROPERTY, "EXDATE"}, std::pair{ICAL_RDATE_PROPERTY, "RDATE"},
        std::pair{ICAL_EXRULE_PROPERTY, "EXRULE"},
        std::pair{ICAL_RECURRENCEID_PROPERTY, "RECURRENCE-ID"}})
    if (icalcomponent_get_first_property(c, propiedad))
      elemento.Problemas.push_back(std::string("su repetición lleva ") + nombre +
                                   ", que un aviso no puede guardar");
  for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
       a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT))
    elemento.Alarmas.push_back(Alarma(a));
  return elemento;
}

void LeeComponentes(icalcomponent* calendario, std::vector<TElementoIcs>& elementos) {
  for (icalcomponent* c = icalcomponent_get_first_component(calendario, ICAL_ANY_COMPONENT); c;
       c = icalcomponent_get_next_component(calendario, ICAL_ANY_COMPONENT)) {
    const icalcomponent_kind clase = icalcomponent_isa(c);
    if (clase == ICAL_VEVENT_COMPONENT || clase == ICAL_VTODO_COMPONENT)
      elementos.push_back(Elemento(calendario, c));
  }
}

}  // namespace

bool LecturaIcsDisponible() { return true; }

std::vector<TElementoIcs> LeeCalendarioIcs(std::string_view texto) {
  icalerror_set_errors_are_fatal(0);  // a bad calendar is the user's file, not a crash
  const std::string conFin(texto);    // the parser reads up to a NUL
  TComponente raiz(icalparser_parse_string(conFin.c_str()));
  if (!raiz) throw TError(std::string(TextoNoEsCalendario));
  std::vector<TElementoIcs> elementos;
  const icalcomponent_kind clase = icalcomponent_isa(raiz.get());
  if (clase == ICAL_VCALENDAR_COMPONENT) {
    LeeComponentes(raiz.get(), elementos);
  } else if (clase == ICAL_XROOT_COMPONENT) {  // several calendars in one file
    bool alguno = false;
    for (icalcomponent* c = icalcomponent_get_first_component(raiz.get(), ICAL_VCALENDAR_COMPONENT);
         c; c = icalcomponent_get_next_component(raiz.get(), ICAL_VCALENDAR_COMPONENT)) {
      alguno = true;
      LeeComponentes(c, elementos);
    }
    if (!alguno) throw TError(std::string(TextoNoEsCalendario));
  } else {
    throw TError(std::string(TextoNoEsCalendario));
  }
  return elementos;
}

}  // namespace ostrel
