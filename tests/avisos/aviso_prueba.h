#pragma once
// The one builder of notices for every test: a record in one line.

#include <string_view>

#include "avisos/aviso.h"

namespace prueba {

// The text is UTF-8 and stored in Windows-1252 (a text outside it throws).
ostrel::TAviso Aviso(int dia, int mes, int ano, int antelacion = 0, bool repetir = false,
                     int repeticion = 0, int unidad = 0, std::string_view texto = "");
// A text in fifth place would silently read as the repeat flag: refused at compile time.
ostrel::TAviso Aviso(int dia, int mes, int ano, int antelacion, const char* texto,
                     int repeticion = 0, int unidad = 0) = delete;

}  // namespace prueba
