#pragma once
// What finding the data file asks of each system (ruta_datos_posix.cpp, ruta_datos_win32.cpp);
// ruta_datos.cpp decides with it and words the messages.

#include <filesystem>
#include <system_error>

namespace ostrel::sistema {

// Why this system gives no per-user data folder, for a message.
extern const char* const PorQueNoHayCarpetaUsuario;

// A folder just made is made its owner's alone, where the system has owners.
void SoloParaSuDueno(const std::filesystem::path& carpeta);

// The classic code of a folder that could not be made.
int CodigoClasico(const std::error_code& error);

// What stops the data file from being reached by its path, told apart from its absence.
struct TObstaculo {
  enum TClase { Ninguno, Bucle, SinEntrada } Clase = Ninguno;
  std::filesystem::path Carpeta;  // with SinEntrada: the first folder that may not be entered
};
TObstaculo ObstaculoEnElCamino(const std::filesystem::path& ruta);

}  // namespace ostrel::sistema
