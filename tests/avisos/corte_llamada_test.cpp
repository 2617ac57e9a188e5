// A save cut short at one system call, in a process of its own: killed there as a power cut
// would, or failed there with an error. Whatever the call, the file then holds the old list
// or the new one, whole, and the next start reads it.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "aviso_prueba.h"
#include "carpeta_temporal.h"
#include "proceso.h"

namespace {

namespace fs = std::filesystem;

struct CorteLlamada : ::testing::Test {
  prueba::TCarpetaTemporal carpeta;
  fs::path fichero = carpeta / "Ostrel.DAT";
  fs::path usuario = carpeta / "usuario";

  prueba::TOrden Orden(std::vector<std::string> pasos) const {
    prueba::TOrden orden;
    orden.Argumentos = {prueba::ProgramaLista().string(), fichero.string()};
    for (auto& paso : pasos) orden.Argumentos.push_back(std::move(paso));
    orden.Entorno = {{"XDG_DATA_HOME", usuario.string()}};
    return orden;
  }
  // How many times the save makes that call (the library counts, the save goes through).
  long Cuenta(const std::string& llamada, const std::string& ruta) const {
    auto orden = Orden({"inserta:nuevo", "guarda"});
    orden.Entorno.push_back({"LD_PRELOAD", prueba::BibliotecaFalla().string()});
    orden.Entorno.push_back({"OSTREL_FALLA_LLAMADA", llamada});
    orden.Entorno.push_back({"OSTREL_FALLA_RUTA", ruta});
    orden.Entorno.push_back({"OSTREL_FALLA_CUENTA", (carpeta / "cuenta").string()});
    const auto resultado = prueba::Ejecuta(orden);
    EXPECT_EQ(resultado.Codigo, 0) << resultado.Salida << resultado.Errores;
    long n = -1;
    std::ifstream(carpeta / "cuenta") >> n;
    return n;
  }
};

TEST_F(CorteLlamada, ASaveKilledOrFailedAtAnyOfItsCallsLeavesTheOldListOrTheNewOne) {
  // The list before and after, made by the driver itself.
  ASSERT_EQ(prueba::Ejecuta(Orden({"inserta:viejo", "guarda"})).Codigo, 0);
  const std::string viejo = prueba::LeeBytes(fichero);
  ASSERT_EQ(prueba::Ejecuta(Orden({"inserta:nuevo", "guarda"})).Codigo, 0);
  const std::string nuevo = prueba::LeeBytes(fichero);
  ASSERT_EQ(nuevo.size(), 2 * viejo.size());

  // The folder itself too: its flush makes the replace durable.
  const std::string enCarpeta = carpeta.Ruta().string() + "*";
  for (const char* llamada : {"open", "write", "fsync", "renameat2", "rename", "close"}) {
    prueba::EscribeBytes(fichero, viejo);
    const long veces = Cuenta(llamada, enCarpeta);
    prueba::EscribeBytes(fichero, viejo);
    for (long vez = 1; vez <= veces; ++vez) {
      for (const bool mata : {true, false}) {
        SCOPED_TRACE(std::string(llamada) + " #" + std::to_string(vez) +
                     (mata ? " killed" : " failed"));
        auto orden = Orden({"inserta:nuevo", "guarda"});
        const auto falla = prueba::EntornoFalla({llamada, mata ? "" : "EIO", vez, enCarpeta, mata});
        orden.Entorno.insert(orden.Entorno.end(), falla.begin(), falla.end());
        const auto resultado = prueba::Ejecuta(orden);
        ASSERT_FALSE(resultado.Plazo);
        if (mata) {
          EXPECT_EQ(resultado.Senal, SIGKILL) << resultado.Salida;
        }
        const std::string queda = prueba::LeeBytes(fichero);
        EXPECT_TRUE(queda == viejo || queda == nuevo) << queda.size() << " bytes";
        // The next start reads a whole list and leaves no temporary file of the save.
        const auto despues = prueba::Ejecuta(Orden({}));
        EXPECT_EQ(despues.Codigo, 0) << despues.Salida;
        std::size_t entradas = 0;
        for (const auto& e : fs::directory_iterator(carpeta.Ruta()))
          if (e.path().filename().string().rfind("Ostrel.DAT.", 0) == 0) ++entradas;
        EXPECT_EQ(entradas, 0u);
        prueba::EscribeBytes(fichero, viejo);
      }
    }
  }
}

}  // namespace
