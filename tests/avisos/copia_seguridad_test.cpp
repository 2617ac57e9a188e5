// The safety copy's proof and the states it may be applied over.

#include "avisos/copia_seguridad.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The copy's own proof: any byte lost or changed and it does not count.
TEST(CopiaProbada, ACopyCountsOnlyWholeAndUnchanged) {
  const ostrel::TCopiaSeguridad copia{std::string(524, 'n'), std::string(262, 'v')};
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

// What the interrupted save can leave is old and new bytes, never anything else.
TEST(CopiaProbada, ItIsAppliedOnlyOverWhatTheSaveCouldHaveLeft) {
  const ostrel::TCopiaSeguridad copia{"NNNNNN", "VVVV"};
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
