/*
 * Checks the conversion between cp1252 bytes and UTF-8 in both directions: each of the 256 byte
 * values survives the round trip, and text that has no cp1252 form or is malformed UTF-8 is
 * refused with nullopt.
 */
#include "avisos/cp1252.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

TEST(Cp1252, EveryByteRoundTrips) {
  std::string todos;
  for (int b = 0; b < 256; ++b) todos += static_cast<char>(b);
  const auto vuelta = Utf8ACp1252(Cp1252AUtf8(todos));
  ASSERT_TRUE(vuelta.has_value());
  EXPECT_EQ(*vuelta, todos);
}

TEST(Cp1252, KnownCharactersAndRefusals) {
  EXPECT_EQ(Cp1252AUtf8("\x80\x9F\xE1\xF1\xBF\xA1"), "€Ÿáñ¿¡");
  EXPECT_EQ(Utf8ACp1252("€ Ÿ – ‘"), std::optional<std::string>("\x80 \x9F \x96 \x91"));
  EXPECT_EQ(Utf8ACp1252("→"), std::nullopt);  // not in the code page
  EXPECT_EQ(Utf8ACp1252("😀"), std::nullopt);
  EXPECT_EQ(Utf8ACp1252("\xC3"), std::nullopt);          // cut sequence
  EXPECT_EQ(Utf8ACp1252("\xC0\xAF"), std::nullopt);      // overlong
  EXPECT_EQ(Utf8ACp1252("\xED\xA0\x80"), std::nullopt);  // surrogate
  EXPECT_TRUE(CabeEnCp1252(U'ñ'));
  // Byte 0x81 has no printable character in the code page, but its control character must still
  // fit.
  EXPECT_TRUE(CabeEnCp1252(U'\u0081'));
  EXPECT_FALSE(CabeEnCp1252(U'\u0100'));
}

}  // namespace
