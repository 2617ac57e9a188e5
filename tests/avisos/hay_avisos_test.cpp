/*
 * Writes data files of packed notices and checks HayQueAvisar's answer for them on a fixed day.
 * Each case in the table gets a temporary folder of its own, so no file is left from the case
 * before. A missing file must answer as an empty one does.
 */
#include "avisos/hay_avisos.h"

#include <gtest/gtest.h>

#include <string>

#include "carpeta_temporal.h"

using namespace std::chrono;
using prueba::Aviso;
using prueba::Bytes;

namespace {

constexpr ostrel::TFecha Hoy{year{2027} / 3 / 20};

}  // namespace

TEST(HayQueAvisar, OnlyADueNoticeOrAnUnreadableFileOpensTheProgram) {
  const std::string aTiempo = Bytes(Aviso(1, 6, 2027, 5));     // far off
  const std::string enLimite = Bytes(Aviso(22, 3, 2027, 5));   // within its 5 days
  const std::string caducado = Bytes(Aviso(1, 3, 2027, 5));    // past
  const std::string fechaMala = Bytes(Aviso(5, 13, 2027, 5));  // no such month
  std::string demasiados;
  // Runs one time more than MaxAvisos, with notices that are far off, so the count alone must give
  // true.
  for (int i = 0; i <= ostrel::MaxAvisos; ++i) demasiados += aTiempo;
  struct {
    const char* caso;
    std::string bytes;
    bool esperado;
  } casos[] = {
      {"empty file", "", false},
      {"nothing due", aTiempo + caducado, false},
      {"one due among others", aTiempo + enLimite + caducado, true},
      {"a date that cannot be read", aTiempo + fechaMala, true},
      {"more notices than the program holds", demasiados, true},
  };
  for (const auto& c : casos) {
    prueba::TCarpetaTemporal carpeta;
    prueba::EscribeBytes(carpeta / "Ostrel.DAT", c.bytes);
    EXPECT_EQ(ostrel::HayQueAvisar(carpeta / "Ostrel.DAT", Hoy), c.esperado) << c.caso;
  }
}

TEST(HayQueAvisar, NoDataFileIsNothingDue) {
  prueba::TCarpetaTemporal carpeta;
  EXPECT_FALSE(ostrel::HayQueAvisar(carpeta / "Ostrel.DAT", Hoy));
}
