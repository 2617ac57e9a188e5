// What a later launch says on the one-window socket, read as the first copy reads it.

#include "avisos/peticion_adelante.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace ostrel;

namespace {

TEST(PeticionAdelante, ReadsTheRequestAndItsTokenOrNothing) {
  const std::string largo(LargoMaximoTestigo, 'a');
  const struct {
    std::string Bytes;
    std::optional<std::string> Testigo;
  } casos[] = {
      {"adelante\n", ""},
      {"adelante sway-1234_abc\n", "sway-1234_abc"},
      {"adelante " + largo + "\n", largo},
      // A token that is not one is dropped; the window still comes forward.
      {"adelante " + largo + "a\n", std::nullopt},  // longer than any request
      {"adelante a b\n", ""},
      {"adelante a\"b\n", ""},
      {"adelante a\\b\n", ""},
      {std::string("adelante a\0b\n", 13), ""},
      {"adelante \n", ""},
      // Not a request.
      {"adelante", std::nullopt},
      {"adelante x", std::nullopt},
      {"adelantex\n", std::nullopt},
      {"Adelante\n", std::nullopt},
      {"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(LeePeticionAdelante(caso.Bytes), caso.Testigo) << caso.Bytes;
}

TEST(PeticionAdelante, SaysAValidTokenAndLeavesAnInvalidOneOut) {
  EXPECT_EQ(PeticionAdelante("abc"), "adelante abc\n");
  EXPECT_EQ(PeticionAdelante(""), "adelante\n");
  EXPECT_EQ(PeticionAdelante("a b"), "adelante\n");
  EXPECT_EQ(PeticionAdelante(std::string(LargoMaximoTestigo + 1, 'a')), "adelante\n");
  EXPECT_EQ(PeticionAdelante(std::string(LargoMaximoTestigo, 'a')).size(), LargoMaximoPeticion);
}

}  // namespace
