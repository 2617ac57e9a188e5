#pragma once
// What ostrel-lista prints: the rows of a data file as the window would show them on a day.

#include <filesystem>
#include <memory>
#include <string>

#include "avisos/fecha.h"
#include "avisos/lista_avisos.h"

namespace ostrel {

// Throws TError when there is no data file at the path (a typo must not look like an empty
// list): "no existe el fichero de datos", or a folder's "es una carpeta, no un fichero".
void CompruebaFicheroDatos(const std::filesystem::path& fichero);

// The list opened read-only and judged against hoy; throws the core's errors.
std::unique_ptr<TListaAvisos> AbreLista(const std::filesystem::path& fichero, TFecha hoy);

// Throws the core's errors; never opens the file for writing.
std::string ListadoAvisos(const std::filesystem::path& fichero, TFecha hoy);

// Text that cannot harm a terminal: tab, line breaks and backslash as \t, \n, \r and \\;
// every other C0 control and DEL as \xHH, the C1 controls (U+0080..U+009F) as \uHHHH.
std::string EscapaCampo(const std::string& texto);

}  // namespace ostrel
