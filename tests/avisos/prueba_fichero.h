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
#include "avisos/obj_avisos.h"
#include "carpeta_temporal.h"

namespace prueba {

class TPruebaFichero : public ::testing::Test {
 protected:
  TPruebaFichero() {
    avisos->Inicializa(ostrel::MaxAvisos);
    antiguo = Bytes(AvisoMarcado(1)) + Bytes(AvisoMarcado(2));
    EscribeBytes(fichero, antiguo);
  }
  ~TPruebaFichero() override { ostrel::FijaGanchoGuardado(nullptr); }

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
  std::size_t FicherosEnCarpeta() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(carpeta.Ruta())) ++n;
    return n;
  }

  TCarpetaTemporal carpeta;
  std::filesystem::path fichero = carpeta / "Ostrel.DAT";
  std::string antiguo;
  std::unique_ptr<ostrel::TObjAvisos> avisos = std::make_unique<ostrel::TObjAvisos>();
};

}  // namespace prueba
