#pragma once
// What assistive technology reads of the calendar: a list of the shown month's days, each named
// by its whole date ("20 de marzo de 2027"), the chosen day selected and, while the calendar has
// the keyboard focus, focused.

#include <QString>

#include "avisos/fecha.h"

namespace ostrel {

class TCalendario;

// Makes Qt ask us for the calendar's accessible interface; once is enough, more is harmless.
void InstalaCalendarioAccesible();

// Tells assistive technology that the calendar's day changed.
void AvisaDiaElegido(TCalendario& calendario);

// "20 de marzo de 2027".
QString NombreAccesibleDia(TFecha fecha);

}  // namespace ostrel
