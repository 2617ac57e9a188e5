#pragma once
// A new notice from what the notice dialog's controls hold after "Aceptar".

#include <string>
#include <string_view>

#include "aviso.h"

namespace ostrel {

struct TDatosAviso {
  int Dia;                 // the calendar's day
  int IndiceMes;           // the month list's entry, -1 when none is selected
  int Ano;                 // the year field
  int Antelacion;          // the advance field
  bool Repetir;            // the repeat box
  int Repeticion;          // the interval field, taken even when the box is clear
  int IndiceUnidad;        // the unit list's entry, taken even when the box is clear
  std::string_view Texto;  // UTF-8
};

// Each value at the width of its field; the text in Windows-1252, cut to 100 characters; every
// other byte 0. The date is not checked here: month 0 comes out of an unselected month list.
TAviso AvisoNuevo(const TDatosAviso& datos);

// The date field of the dialog that holds what no date has, the first of day, month and year;
// Ninguno when they can be read as a date (a day its month lacks reads as the month's last).
enum class TCampoFecha { Ninguno, Dia, Mes, Ano };
TCampoFecha CampoFechaIlegible(const TDatosAviso& datos);

// What the dialog tells the user about that field, in Spanish; `tecleado` is what the field
// shows (UTF-8).
std::string TextoCampoFechaIlegible(TCampoFecha campo, std::string_view tecleado);

// Throws TErrorFecha unless the notice's day, month and year can be read as a date.
void CompruebaFechaLegible(const TAviso& aviso);

inline constexpr std::string_view TextoCaracteresNoGuardables =
    "El texto del aviso tiene caracteres que no se pueden guardar";

}  // namespace ostrel
