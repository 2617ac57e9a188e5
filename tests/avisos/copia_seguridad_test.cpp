// The safety copy's proof and the states it may be applied over.

#include "avisos/copia_seguridad.h"

#include <gtest/gtest.h>

#include <string>

#include "avisos/aviso.h"
#include "avisos/fichero_datos.h"

namespace {

// The copy's own proof: any byte lost or changed and it does not count.
TEST(CopiaProbada, ACopyCountsOnlyWholeAndUnchanged) {
  const ostrel::TCopiaSeguridad copia{std::string(524, 'n'), std::string(262, 'v'), {7, 9}};
  const std::string bytes = ostrel::EmpaquetaCopia(copia);
  ASSERT_TRUE(ostrel::DesempaquetaCopia(bytes));
  for (const std::size_t largo : {std::size_t{0}, std::size_t{8}, std::size_t{47}, std::size_t{48},
                                  bytes.size() - 263, bytes.size() - 1})
    EXPECT_FALSE(ostrel::DesempaquetaCopia(bytes.substr(0, largo))) << largo;
  for (const std::size_t sitio : {std::size_t{0}, std::size_t{9}, std::size_t{45}, std::size_t{48},
                                  std::size_t{600}, bytes.size() - 1}) {
    std::string cambiada = bytes;
    cambiada[sitio] = static_cast<char>(cambiada[sitio] ^ 1);
    EXPECT_FALSE(ostrel::DesempaquetaCopia(cambiada)) << sitio;
  }
  EXPECT_FALSE(ostrel::DesempaquetaCopia(bytes + "x"));
}

// A proven copy names the file it was made for, and its new list is one this program could have
// written: whole records, no more than the store holds (an empty list is one).
TEST(CopiaProbada, ItNamesItsFileAndHoldsOnlyAListTheProgramCouldWrite) {
  const auto registros = [](std::size_t n) { return std::string(n * ostrel::TamanoAviso, 'r'); };
  const auto leida = ostrel::DesempaquetaCopia(ostrel::EmpaquetaCopia({registros(2), "v", {3, 4}}));
  ASSERT_TRUE(leida);
  EXPECT_EQ(leida->Fichero, (ostrel::TIdentidadFichero{3, 4}));
  const struct {
    std::string nuevo;
    bool cuenta;
  } casos[] = {{"", true},
               {registros(ostrel::MaxAvisos), true},
               {registros(ostrel::MaxAvisos + 1), false},
               {registros(1) + "x", false}};
  for (const auto& caso : casos)
    EXPECT_EQ(ostrel::DesempaquetaCopia(ostrel::EmpaquetaCopia({caso.nuevo, "", {}})).has_value(),
              caso.cuenta)
        << caso.nuevo.size();
}

// An earlier version's copy: the checksummed one without the file's identity, or the list
// itself before that, gives its list; never anything with a header in front of the records.
TEST(CopiaProbada, AnEarlierVersionsCopyGivesOnlyItsList) {
  const std::string lista(2 * ostrel::TamanoAviso, 'r');
  std::string anterior = ostrel::EmpaquetaCopia({lista, "vv", {}});
  // Back to the earlier header: its mark, and no identity between the hashes and its own.
  anterior.replace(0, 8, "OstrelC1");
  anterior.erase(8 + 4 * 8, 3 * 8);
  std::uint64_t suma = ostrel::SumaBytes(anterior.data(), 8 + 4 * 8);
  std::string sello;
  for (int i = 0; i < 8; ++i) sello += static_cast<char>((suma >> (8 * i)) & 0xFF);
  anterior.insert(8 + 4 * 8, sello);
  EXPECT_EQ(ostrel::ListaDeCopiaAnterior(anterior), lista);
  EXPECT_EQ(ostrel::ListaDeCopiaAnterior(lista), lista);
  EXPECT_FALSE(ostrel::ListaDeCopiaAnterior(ostrel::EmpaquetaCopia({lista, "vv", {}})));
  EXPECT_FALSE(ostrel::ListaDeCopiaAnterior(lista + "x"));
  anterior[anterior.size() - 1] ^= 1;
  EXPECT_FALSE(ostrel::ListaDeCopiaAnterior(anterior));
}

// What the interrupted save can leave is old and new bytes, never anything else.
TEST(CopiaProbada, ItIsAppliedOnlyOverWhatTheSaveCouldHaveLeft) {
  const ostrel::TCopiaSeguridad copia{"NNNNNN", "VVVV", {}};
  const struct {
    const char* fichero;
    bool suya;
  } casos[] = {{"VVVV", true},   {"NVVV", true},    {"NNNN", true},    {"NNNNN", true},
               {"NNNNNN", true}, {"", false},       {"VVV", false},    {"NNNNV", false},
               {"XVVV", false},  {"NNNNNX", false}, {"NNNNNNN", false}};
  for (const auto& caso : casos)
    EXPECT_EQ(ostrel::EsEstadoDeLaCopia(caso.fichero, copia), caso.suya) << caso.fichero;
}

}  // namespace
