#pragma once
// Fixture for the file tests: a data file of two known records in a fresh folder, a store, and
// the classic code of whatever a step throws.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "avisos/errores.h"
#include "avisos/fichero_datos.h"
#include "avisos/fichero_datos_p.h"
#include "avisos/obj_avisos.h"
#include "carpeta_temporal.h"

namespace prueba {

class TPruebaFichero : public ::testing::Test {
 protected:
  TPruebaFichero() {
    // The user's own data folder, where an in-place save keeps its copy, is the test's own.
    prueba::FijaEntorno("XDG_DATA_HOME", usuario.Ruta());
    prueba::FijaEntorno("LOCALAPPDATA", usuario.Ruta());
    avisos->Inicializa(ostrel::MaxAvisos);
    antiguo = Bytes(AvisoMarcado(1)) + Bytes(AvisoMarcado(2));
    EscribeBytes(fichero, antiguo);
  }
  ~TPruebaFichero() override {
    ostrel::FijaGanchoGuardado(nullptr);
    ostrel::FijaGanchoLectura(nullptr);
  }

  // The error's code, or 0 when the operation went through.
  static int Codigo(const std::function<void()>& operacion) {
    try {
      operacion();
    } catch (const ostrel::TErrorEntradaSalida& error) {
      return error.Codigo();
    }
    return 0;
  }
  // Only the data file is left in the folder: no temporary file stays behind.
  std::size_t FicherosEnCarpeta() const { return Entradas(carpeta.Ruta()); }
  // What an in-place save left in the user's data folder: nothing, once it is over.
  std::size_t CopiasGuardadas() const { return Entradas(usuario / "ostrel"); }
  // The names in the folder, for a failure's message.
  std::string NombresEnCarpeta() const {
    std::string nombres;
    for (const auto& e : std::filesystem::directory_iterator(carpeta.Ruta()))
      nombres += e.path().filename().string() + " ";
    return nombres;
  }
  static std::size_t Entradas(const std::filesystem::path& ruta) {
    std::size_t n = 0;
    std::error_code ninguna;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(ruta, ninguna)) ++n;
    return n;
  }

  TCarpetaTemporal usuario;
  TCarpetaTemporal carpeta;
  std::filesystem::path fichero = carpeta / "Ostrel.DAT";
  std::string antiguo;
  std::unique_ptr<ostrel::TObjAvisos> avisos = std::make_unique<ostrel::TObjAvisos>();
};

}  // namespace prueba
