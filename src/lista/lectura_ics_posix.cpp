// The calendar read by libical: its parser, its recurrence rules, durations and time zones.

#include <dlfcn.h>
#include <libical/ical.h>

#include <ctime>
#include <memory>
#include <string>

#include "avisos/errores.h"
#include "lectura_ics.h"

namespace ostrel {

namespace {

// libical and the ICU it brings, loaded by the first calendar read: the login check and the
// window's start, which read none, never map them. Missing, the import says it is not there.
#define OSTREL_FUNCIONES_ICAL                    \
  X(icalcomponent_count_properties)              \
  X(icalcomponent_free)                          \
  X(icalcomponent_get_first_component)           \
  X(icalcomponent_get_first_property)            \
  X(icalcomponent_get_next_component)            \
  X(icalcomponent_get_timezone)                  \
  X(icalcomponent_isa)                           \
  X(icaldurationtype_is_bad_duration)            \
  X(icalerror_set_errors_are_fatal)              \
  X(icalparameter_get_related)                   \
  X(icalparameter_get_tzid)                      \
  X(icalparser_parse_string)                     \
  X(icalproperty_get_dtstart)                    \
  X(icalproperty_get_due)                        \
  X(icalproperty_get_first_parameter)            \
  X(icalproperty_get_rrule)                      \
  X(icalproperty_get_summary)                    \
  X(icalproperty_get_trigger)                    \
  X(icalrecur_freq_to_string)                    \
  X(icalrecurrencetype_month_is_leap)            \
  X(icalrecurrencetype_month_month)              \
  X(icaltime_as_timet_with_zone)                 \
  X(icaltime_is_date)                            \
  X(icaltime_is_null_time)                       \
  X(icaltime_is_utc)                             \
  X(icaltime_is_valid_time)                      \
  X(icaltimezone_get_builtin_timezone)           \
  X(icaltimezone_get_builtin_timezone_from_tzid) \
  X(icaltimezone_get_utc_timezone)

// One pointer for each name in the list above, typed from libical's own header. decltype does not
// evaluate its operand, so naming the functions here creates no link dependency on the library. A
// new libical call needs its name in that list first.
struct TLibical {
#define X(f) decltype(&::f) f = nullptr;  // NOLINT(bugprone-macro-parentheses): a name
  OSTREL_FUNCIONES_ICAL
#undef X
  bool Cargada = false;
};

// Loads the library on the first call and hands out the same table afterwards; initialising a
// local static is thread-safe. A failed load is remembered too, so installing libical takes effect
// at the next start of the program.
const TLibical& Ical() {
  static const TLibical libical = [] {
    TLibical l;
    // The version in the name matters: structs such as icaltimetype cross this boundary by value,
    // so the library's layout has to match the headers used for the build. RTLD_LOCAL keeps its
    // symbols from resolving references in libraries loaded later.
    void* biblioteca = ::dlopen("libical.so.3", RTLD_NOW | RTLD_LOCAL);  // never closed
    if (!biblioteca) return l;
    // Starts true and turns false at the first name dlsym does not find, so a single missing
    // function makes the whole import unavailable. Code past the check in LeeCalendarioIcs can
    // then call through the pointers without testing them.
    l.Cargada = true;
#define X(f)                                                       \
  l.f = reinterpret_cast<decltype(&::f)>(::dlsym(biblioteca, #f)); \
  l.Cargada = l.Cargada && l.f;
    OSTREL_FUNCIONES_ICAL
#undef X
    return l;
  }();
  return libical;
}

// Frees through the loaded table, so a TComponente can exist only once the library is there.
// Freeing the root frees the components inside it, which is why the rest of the code holds plain
// pointers.
struct TLiberaComponente {
  void operator()(icalcomponent* c) const { Ical().icalcomponent_free(c); }
};
using TComponente = std::unique_ptr<icalcomponent, TLiberaComponente>;

// Does not validate: an impossible day or month gives a date that is not ok(), which Decide
// refuses.
TFecha FechaDe(int ano, int mes, int dia) {
  return TFecha{std::chrono::year{ano}, std::chrono::month{static_cast<unsigned>(mes)},
                std::chrono::day{static_cast<unsigned>(dia)}};
}

template <std::size_t N>
std::vector<int> Valores(const short (&lista)[N]) {
  // libical marks the end of a BY list with ICAL_RECURRENCE_ARRAY_MAX; the bound N covers a list
  // that fills its array.
  std::vector<int> valores;
  for (std::size_t i = 0; i < N && lista[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
    valores.push_back(lista[i]);
  return valores;
}

template <std::size_t N>
bool Tiene(const short (&lista)[N]) {
  return lista[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// Sorts the rule into what PonRegla can weigh (frequency, interval, month days, months, positions)
// and the names of the parts that no notice can hold. A single entry in OtrasPartes is enough to
// have the item refused, so a part is named here rather than dropped: without COUNT, a series of
// five would become an endless one.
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
      // Hourly and finer frequencies keep their name for the refusal message; the null test
      // matters because a std::string cannot be built from a null pointer.
      regla.Frecuencia =
          Ical().icalrecur_freq_to_string(r.freq) ? Ical().icalrecur_freq_to_string(r.freq) : "?";
  }
  regla.Intervalo = r.interval;
  regla.DiasDelMes = Valores(r.by_month_day);
  regla.Posiciones = Valores(r.by_set_pos);
  // libical packs a leap-month flag into the month number. The flag goes to OtrasPartes and the
  // bare month to Meses.
  for (const int mes : Valores(r.by_month)) {
    if (Ical().icalrecurrencetype_month_is_leap(static_cast<short>(mes)))
      regla.OtrasPartes.emplace_back("un mes bisiesto");
    regla.Meses.push_back(Ical().icalrecurrencetype_month_month(static_cast<short>(mes)));
  }
  auto otra = [&](bool tiene, const char* nombre) {
    if (tiene) regla.OtrasPartes.emplace_back(nombre);
  };
  // In libical a count of 0 and a null UNTIL mean that the part is absent.
  otra(r.count != 0, "COUNT");
  otra(!Ical().icaltime_is_null_time(r.until), "UNTIL");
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
  // Leaves Fecha empty, which Decide later reports as an item without a date.
  if (Ical().icaltime_is_null_time(t) || !Ical().icaltime_is_valid_time(t)) return;
  // A date alone names no moment, so no zone is applied and SegundosDelDia stays 0.
  if (Ical().icaltime_is_date(t)) {
    elemento.Fecha = FechaDe(t.year, t.month, t.day);
    return;
  }
  const icaltimezone* zona =
      Ical().icaltime_is_utc(t) ? Ical().icaltimezone_get_utc_timezone() : nullptr;
  if (icalparameter* tzid =
          Ical().icalproperty_get_first_parameter(propiedad, ICAL_TZID_PARAMETER)) {
    const char* nombre = Ical().icalparameter_get_tzid(tzid);
    // The calendar's own definition of the zone goes first, since a file may give a name its own
    // rules; then the built-in zones by place name, and then by libical's own identifiers. An
    // unknown zone refuses the item, because reading its time as floating could put it on the
    // wrong day.
    zona = Ical().icalcomponent_get_timezone(calendario, nombre);
    if (!zona) zona = Ical().icaltimezone_get_builtin_timezone(nombre);
    if (!zona) zona = Ical().icaltimezone_get_builtin_timezone_from_tzid(nombre);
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
  const std::time_t momento = Ical().icaltime_as_timet_with_zone(t, zona);
  std::tm local{};
  // localtime_r returns null when the year does not fit in std::tm.
  if (!localtime_r(&momento, &local)) {
    elemento.Problemas.emplace_back("su fecha no se puede guardar");
    return;
  }
  const TFecha aqui = FechaDe(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // With the user one hour ahead of UTC, 23:30 UTC on 20 March is 00:30 on the 21st here: the two
  // dates differ and the item is refused. At 12:00 UTC both say the 20th and the event is kept,
  // with 13:00 as its time.
  if (aqui != FechaDe(t.year, t.month, t.day)) {
    elemento.Problemas.emplace_back("su zona horaria lo pasa a otro día aquí");
    return;
  }
  elemento.Fecha = aqui;
  // Taken from the local clock, not from t, because PonAntelacion counts the alarm's day from
  // local midnight.
  elemento.SegundosDelDia = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// Reads a trigger as seconds before the start. What cannot be expressed that way sets Problema,
// and PonAntelacion then refuses the whole item rather than importing it with a different warning.
TAlarmaIcs Alarma(icalcomponent* valarm) {
  TAlarmaIcs alarma;
  icalproperty* disparo = Ical().icalcomponent_get_first_property(valarm, ICAL_TRIGGER_PROPERTY);
  if (!disparo) {
    alarma.Problema = "tiene una alarma sin TRIGGER";
    return alarma;
  }
  if (icalparameter* relativo =
          Ical().icalproperty_get_first_parameter(disparo, ICAL_RELATED_PARAMETER);
      relativo && Ical().icalparameter_get_related(relativo) == ICAL_RELATED_END) {
    alarma.Problema = "tiene una alarma contada desde el final";
    return alarma;
  }
  const icaltriggertype t = Ical().icalproperty_get_trigger(disparo);
  // A trigger holds either a fixed moment or a duration; a null time means that the duration
  // applies.
  if (!Ical().icaltime_is_null_time(t.time)) {
    alarma.Problema = "tiene una alarma en un momento fijo, no antes del comienzo";
    return alarma;
  }
  if (Ical().icaldurationtype_is_bad_duration(t.duration)) {
    alarma.Problema = "tiene una alarma que no se entiende";
    return alarma;
  }
  // Counted here, wide: the library's own sum is an int.
  const icaldurationtype d = t.duration;
  // The long long factors widen the sum before it can overflow. -P1DT2H gives (1 * 24 + 2) * 3600
  // = 93600, and as is_neg means before the start, SegundosAntes is +93600; a trigger of PT1H
  // gives -3600.
  const long long segundos =
      ((d.weeks * 7LL + d.days) * 24 + d.hours) * 3600LL + d.minutes * 60LL + d.seconds;
  alarma.SegundosAntes = d.is_neg ? segundos : -segundos;
  return alarma;
}

// Collects what the item says without judging it: problems pile up in Problemas, and Decide
// reports the first. The order of the checks here therefore picks the message the user sees, with
// date problems ahead of those about repetition.
TElementoIcs Elemento(icalcomponent* calendario, icalcomponent* c) {
  TElementoIcs elemento;
  if (icalproperty* resumen = Ical().icalcomponent_get_first_property(c, ICAL_SUMMARY_PROPERTY))
    if (const char* texto = Ical().icalproperty_get_summary(resumen)) elemento.Resumen = texto;
  icalproperty* fecha = nullptr;
  if (Ical().icalcomponent_isa(c) == ICAL_VTODO_COMPONENT)
    fecha = Ical().icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY);
  // DTSTART is the fallback for a to-do without DUE. A DUE that is present but cannot be read does
  // not fall back, so the item ends up without a date.
  if (fecha)
    PonFecha(calendario, fecha, Ical().icalproperty_get_due(fecha), elemento);
  else if ((fecha = Ical().icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY)))
    PonFecha(calendario, fecha, Ical().icalproperty_get_dtstart(fecha), elemento);
  if (Ical().icalcomponent_count_properties(c, ICAL_RRULE_PROPERTY) > 1)
    elemento.Problemas.emplace_back("tiene más de una regla de repetición");
  if (icalproperty* regla = Ical().icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
    // With several rules this reads the first; the problem noted above already has the item
    // refused.
    const icalrecurrencetype r = Ical().icalproperty_get_rrule(regla);
    if (r.freq == ICAL_NO_RECURRENCE)
      elemento.Problemas.emplace_back("su regla de repetición no se entiende");
    else
      elemento.Regla = Regla(r);
  }
  // These properties add, remove or replace single days of a series, which one date and one
  // interval cannot express. The mere presence of one is enough, whatever its value.
  for (const auto& [propiedad, nombre] :
       {std::pair{ICAL_EXDATE_PROPERTY, "EXDATE"}, std::pair{ICAL_RDATE_PROPERTY, "RDATE"},
        std::pair{ICAL_EXRULE_PROPERTY, "EXRULE"},
        std::pair{ICAL_RECURRENCEID_PROPERTY, "RECURRENCE-ID"}})
    if (Ical().icalcomponent_get_first_property(c, propiedad))
      elemento.Problemas.push_back(std::string("su repetición lleva ") + nombre +
                                   ", que un aviso no puede guardar");
  // libical keeps the position of this walk inside c itself, so nothing in the loop may start
  // another walk over c's components; Alarma reads just the properties of the alarm.
  for (icalcomponent* a = Ical().icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
       a = Ical().icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT))
    elemento.Alarmas.push_back(Alarma(a));
  return elemento;
}

// Appends to elementos, so the items of several calendars end up in one list in file order. Time
// zones, journals and other components are passed over.
void LeeComponentes(icalcomponent* calendario, std::vector<TElementoIcs>& elementos) {
  for (icalcomponent* c = Ical().icalcomponent_get_first_component(calendario, ICAL_ANY_COMPONENT);
       c; c = Ical().icalcomponent_get_next_component(calendario, ICAL_ANY_COMPONENT)) {
    const icalcomponent_kind clase = Ical().icalcomponent_isa(c);
    if (clase == ICAL_VEVENT_COMPONENT || clase == ICAL_VTODO_COMPONENT)
      elementos.push_back(Elemento(calendario, c));
  }
}

}  // namespace

bool LecturaIcsDisponible() { return Ical().Cargada; }

// The availability check comes first because the table's pointers may be null without it. raiz
// owns the parsed tree until the return or a throw; the elements hold copies of their strings and
// outlive it.
std::vector<TElementoIcs> LeeCalendarioIcs(std::string_view texto) {
  if (!LecturaIcsDisponible()) throw TError(std::string(TextoIcsNoDisponible));
  Ical().icalerror_set_errors_are_fatal(0);  // a bad calendar is the user's file, not a crash
  const std::string conFin(texto);           // the parser reads up to a NUL
  TComponente raiz(Ical().icalparser_parse_string(conFin.c_str()));
  if (!raiz) throw TError(std::string(TextoNoEsCalendario));
  std::vector<TElementoIcs> elementos;
  const icalcomponent_kind clase = Ical().icalcomponent_isa(raiz.get());
  if (clase == ICAL_VCALENDAR_COMPONENT) {
    LeeComponentes(raiz.get(), elementos);
  } else if (clase == ICAL_XROOT_COMPONENT) {  // several calendars in one file
    // Tells a file with no calendar in it, which is an error, from a calendar without events,
    // which gives an empty list.
    bool alguno = false;
    for (icalcomponent* c =
             Ical().icalcomponent_get_first_component(raiz.get(), ICAL_VCALENDAR_COMPONENT);
         c; c = Ical().icalcomponent_get_next_component(raiz.get(), ICAL_VCALENDAR_COMPONENT)) {
      alguno = true;
      LeeComponentes(c, elementos);
    }
    if (!alguno) throw TError(std::string(TextoNoEsCalendario));
  } else {
    // A lone VEVENT outside a VCALENDAR also ends here.
    throw TError(std::string(TextoNoEsCalendario));
  }
  return elementos;
}

}  // namespace ostrel
